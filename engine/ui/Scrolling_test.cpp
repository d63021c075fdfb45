// Drags through the pointer module, switching input off, scroll views with snapping, recycled lists, masked
// hit tests and toggle animators.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/testing/PointerCanvasTest.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInputModule.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleAnimator.h"

namespace engine::ui {
namespace {

// Records the drag events it gets.
class DragProbe : public Cloneable<DragProbe>, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    std::vector<std::string> log;
    Vector2 lastDelta;
    void OnBeginDrag(PointerEventData& e) override { log.push_back(e.dragging ? "begin-dragging" : "begin"); }
    void OnDrag(PointerEventData& e) override {
        lastDelta = e.delta;
        log.push_back("drag");
    }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
};

class ScrollingTest : public testing::PointerCanvasTest {
protected:
    // A 600 x 1000 viewport in the middle of the screen with a top-anchored content, masked.
    ScrollRect* VerticalScroll() {
        RectTransform* view = Rect("view", {600.f, 1000.f}, root->transform());
        view->gameObject()->AddComponent<Image>();
        view->gameObject()->AddComponent<RectMask2D>();
        content = Rect("content", {600.f, 1000.f}, view);
        content->SetAnchorMin({0.f, 1.f});
        content->SetAnchorMax({0.f, 1.f});
        content->SetPivot({0.f, 1.f});
        content->SetAnchoredPosition({0.f, 0.f});
        auto* s = view->gameObject()->AddComponent<ScrollRect>();
        s->content = content;
        s->horizontal = false;
        return s;
    }
    RectTransform* content = nullptr;
    const Vector2 centre{540.f, 960.f};
};

TEST_F(ScrollingTest, VisibleRangeCoversEveryCellThatTouchesTheWindow) {
    struct Case {
        float scroll, view, cell, spacing, pad;
        int count;
        std::pair<int, int> want;
    };
    const Case cases[] = {
        {0.f, 1000.f, 200.f, 10.f, 40.f, 20, {0, 5}},     // item 4 starts at 880, item 5 at 1090
        {250.f, 1000.f, 200.f, 10.f, 40.f, 20, {1, 6}},   // item 0 ends at 240, above the window
        {239.f, 1000.f, 200.f, 10.f, 40.f, 20, {0, 6}},   // one unit of item 0 still shows
        {0.f, 1000.f, 200.f, 10.f, 40.f, 3, {0, 3}},      // fewer items than fit
        {5000.f, 1000.f, 200.f, 10.f, 40.f, 20, {20, 20}},  // scrolled past the end
        {-300.f, 1000.f, 200.f, 10.f, 40.f, 20, {0, 4}},  // pulled down past the top
        {0.f, 1000.f, 200.f, 10.f, 40.f, 0, {0, 0}},
        {0.f, 0.f, 200.f, 10.f, 40.f, 20, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecycledList::VisibleRange(c.scroll, c.view, c.cell, c.spacing, c.pad, c.count), c.want)
            << c.scroll << " " << c.count;
}

TEST_F(ScrollingTest, RecycledListReusesTheCellsThatLeftTheWindow) {
    ScrollRect* scroll = VerticalScroll();
    GameObject* tpl = world.CreateTemplate("cell");
    EnsureRectTransform(*tpl)->SetSizeDelta({600.f, 10.f});
    auto* list = scroll->gameObject()->AddComponent<RecycledList>();
    list->cellTemplate = Ref<GameObject>(tpl);
    list->cellSize = 200.f;
    list->spacing = 10.f;
    list->paddingStart = list->paddingEnd = 40.f;
    std::vector<std::pair<RectTransform*, int>> binds;
    list->bind = [&](RectTransform& cell, int index) { binds.emplace_back(&cell, index); };
    Frame(0.f);
    list->SetItemCount(20);
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 40.f * 2 + 20 * 200.f + 19 * 10.f);
    EXPECT_EQ(list->visibleRange(), (std::pair{0, 5}));
    EXPECT_EQ(list->cellCount(), 5u);
    RectTransform* first = list->CellFor(0);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->anchoredPosition().y, -40.f);
    EXPECT_FLOAT_EQ(first->sizeDelta().y, 200.f);

    struct Step {
        int jumpTo;
        std::pair<int, int> range;
        std::size_t made;
    };
    const Step steps[] = {{2, {2, 7}, 5}, {3, {3, 8}, 5}, {19, {15, 20}, 5}, {0, {0, 5}, 5}};
    for (const Step& s : steps) {
        binds.clear();
        std::map<int, RectTransform*> before;
        for (int i = list->visibleRange().first; i < list->visibleRange().second; ++i) before[i] = list->CellFor(i);
        list->JumpTo(s.jumpTo);
        EXPECT_EQ(list->visibleRange(), s.range) << s.jumpTo;
        EXPECT_EQ(list->cellCount(), s.made) << s.jumpTo;
        // Items shown before and after keep their cell and are not bound again; the others got a cell each.
        for (int i = s.range.first; i < s.range.second; ++i) {
            ASSERT_NE(list->CellFor(i), nullptr);
            EXPECT_TRUE(list->CellFor(i)->gameObject()->activeSelf());
            EXPECT_EQ(list->IndexOf(list->CellFor(i)), i);
            EXPECT_FLOAT_EQ(list->CellFor(i)->anchoredPosition().y, -list->ItemOffset(i));
            const bool kept = before.count(i) > 0;
            if (kept) {
                EXPECT_EQ(list->CellFor(i), before[i]) << i;
            }
            const bool bound = std::any_of(binds.begin(), binds.end(), [&](auto& b) { return b.second == i; });
            EXPECT_EQ(bound, !kept) << s.jumpTo << " item " << i;
        }
    }
    // The last item's jump could not put it at the top: the content stops at its end.
    list->JumpTo(19);
    EXPECT_FLOAT_EQ(scroll->contentPosition().y, list->ContentLength() - 1000.f);
    // A shorter list pulls the content back and pools the cells it no longer needs.
    list->SetItemCount(3);
    EXPECT_FLOAT_EQ(scroll->contentPosition().y, 0.f);
    EXPECT_EQ(list->visibleRange(), (std::pair{0, 3}));
    int active = 0;
    for (Transform* c : content->children()) active += c->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(active, 3);
    EXPECT_EQ(list->CellFor(3), nullptr);
}

TEST_F(ScrollingTest, DragsStartPastTheThresholdAndThenClickNothing) {
    ScrollRect* scroll = VerticalScroll();
    content->SetSizeDelta({600.f, 3000.f});
    RectTransform* btn = Rect("button", {600.f, 300.f}, content);
    btn->SetAnchorMin({0.f, 1.f});
    btn->SetAnchorMax({0.f, 1.f});
    btn->SetPivot({0.f, 1.f});
    btn->SetAnchoredPosition({0.f, -350.f});  // covers the screen's centre
    btn->gameObject()->AddComponent<Image>();
    auto* button = btn->gameObject()->AddComponent<Button>();
    int clicks = 0;
    auto c = button->onClick.Connect([&] { ++clicks; });
    Frame(0.f);
    struct Case {
        float move;
        bool drags;
    };
    for (const Case k : {Case{9.f, false}, Case{10.f, true}, Case{-40.f, true}}) {
        clicks = 0;
        scroll->SetContentPosition({0.f, 500.f});
        scroll->StopMovement();
        btn->SetAnchoredPosition({0.f, -850.f});
        Touch(PointerPhase::Down, centre);
        EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
        Touch(PointerPhase::Move, centre + Vector2{0.f, k.move});
        EXPECT_EQ(scroll->dragging(), k.drags) << k.move;
        // The list takes the touch: the button lets go.
        EXPECT_EQ(button->currentSelectionState() == Selectable::SelectionState::Pressed, !k.drags) << k.move;
        if (k.drags) {
            EXPECT_FLOAT_EQ(scroll->contentPosition().y, 500.f + k.move);
        }
        Touch(PointerPhase::Up, centre + Vector2{0.f, k.move});
        EXPECT_EQ(clicks, k.drags ? 0 : 1) << k.move;
        EXPECT_FALSE(scroll->dragging());
        EXPECT_EQ(module->heldCount(), 0u);
    }
}

TEST_F(ScrollingTest, ATapIsAShortPressOrOneThatEndsInTheNextFrameHoweverLongThatTook) {
    int clicks = 0;
    CountingButton(clicks);
    Frame(0.f);
    struct Case {
        const char* name;
        std::vector<float> held;  // the frames after the one the press began in
        float release;            // the frame that reads the release
        int clicks;
    };
    const Case cases[] = {
        {"a quick tap", {}, 0.05f, 1},
        {"a tap read after one slow frame", {}, 2.f, 1},
        {"a short press over a few frames", {0.2f}, 0.2f, 1},
        {"held over several short frames", {0.2f, 0.2f, 0.2f}, 0.2f, 0},
        {"held over two slow frames", {1.f}, 1.f, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        clicks = 0;
        Input::FeedPointer(1, PointerPhase::Down, centre);
        Frame(0.05f);
        for (float dt : k.held) Frame(dt);
        Input::FeedPointer(1, PointerPhase::Up, centre);
        Frame(k.release);
        EXPECT_EQ(clicks, k.clicks);
    }
}

TEST_F(ScrollingTest, DragEventsCarryPressPositionAndDelta) {
    RectTransform* area = Rect("area", {1080.f, 1920.f}, root->transform());
    area->gameObject()->AddComponent<Image>();
    auto* probe = area->gameObject()->AddComponent<DragProbe>();
    Frame(0.f);
    Touch(PointerPhase::Down, centre);
    Touch(PointerPhase::Move, centre + Vector2{30.f, 4.f});
    EXPECT_EQ(probe->log, (std::vector<std::string>{"begin-dragging", "drag"}));
    EXPECT_EQ(probe->lastDelta, (Vector2{30.f, 4.f}));
    Touch(PointerPhase::Move, centre + Vector2{50.f, 4.f});
    EXPECT_EQ(probe->lastDelta, (Vector2{20.f, 0.f}));
    Touch(PointerPhase::Up, centre + Vector2{60.f, 4.f});  // the last stretch arrives with the release
    EXPECT_EQ(probe->log, (std::vector<std::string>{"begin-dragging", "drag", "drag", "drag", "end"}));
}

TEST_F(ScrollingTest, InputSwitchedOffDropsHeldPressesAndSendsNothing) {
    int clicks = 0;
    auto* button = CountingButton(clicks);
    Frame(0.f);
    // Held across a switch off and on (with or without a frame between): no click, and the press lets go.
    for (bool frameBetween : {true, false}) {
        Touch(PointerPhase::Down, centre);
        events->SetInputEnabled(false);
        if (frameBetween) Frame();
        events->SetInputEnabled(true);
        Frame();
        EXPECT_NE(button->currentSelectionState(), Selectable::SelectionState::Pressed) << frameBetween;
        Touch(PointerPhase::Up, centre);
        EXPECT_EQ(clicks, 0) << frameBetween;
    }
    events->SetInputEnabled(false);
    Touch(PointerPhase::Down, centre);
    Touch(PointerPhase::Up, centre);
    EXPECT_FALSE(events->Tap(centre));
    EXPECT_EQ(clicks, 0);
    events->SetInputEnabled(true);
    Touch(PointerPhase::Down, centre);
    Touch(PointerPhase::Up, centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollingTest, SnappingRestsOnTheNearestCell) {
    ScrollRect* scroll = VerticalScroll();
    content->SetSizeDelta({600.f, 3000.f});
    scroll->snapPitch = {0.f, 250.f};
    struct Case {
        float at;
        int cell;
        float rest;
    };
    const Case cases[] = {{0.f, 0, 0.f},       {124.f, 0, 0.f},        {126.f, 1, 250.f},   {610.f, 2, 500.f},
                          {1990.f, 8, 2000.f}, {1999.f, 8, 2000.f},    {-80.f, 0, 0.f}};  // 2000 is the end
    for (const Case& c : cases) {
        EXPECT_EQ(scroll->NearestCell({0.f, c.at}), c.cell) << c.at;
        EXPECT_FLOAT_EQ(scroll->CellPosition(c.cell).y, c.rest) << c.at;
    }
    EXPECT_FLOAT_EQ(scroll->CellPosition(20).y, 2000.f);  // beyond the end: clamped
    // Released mid-way with no speed: it glides to the nearest cell and says so once.
    std::vector<int> snapped;
    auto s = scroll->onSnapped.Connect([&](int i) { snapped.push_back(i); });
    scroll->inertia = false;
    scroll->SetContentPosition({0.f, 400.f});
    PointerEventData e;
    scroll->OnBeginDrag(e);
    e.position = {0.f, 10.f};
    scroll->OnDrag(e);
    scroll->OnEndDrag(e);
    for (int i = 0; i < 20; ++i) scroll->Step(0.05f);
    EXPECT_FLOAT_EQ(scroll->contentPosition().y, 500.f);
    EXPECT_EQ(snapped, (std::vector<int>{2}));
    scroll->ScrollToCell(5, 0.f);
    EXPECT_FLOAT_EQ(scroll->contentPosition().y, 1250.f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f - 1250.f / 2000.f);
}

TEST_F(ScrollingTest, ReleasedContentCoastsAndSpringsBackInsideItsBounds) {
    ScrollRect* scroll = VerticalScroll();
    content->SetSizeDelta({600.f, 3000.f});
    std::vector<Vector2> moves;
    auto c = scroll->onValueChanged.Connect([&](Vector2 n) { moves.push_back(n); });
    // Coasting slows down and stays inside.
    scroll->SetContentPosition({0.f, 1000.f});
    scroll->SetVelocity({0.f, 1500.f});
    for (int i = 0; i < 200; ++i) scroll->Step(0.02f);
    EXPECT_EQ(scroll->velocity(), Vector2::Zero());
    const float coasted = scroll->contentPosition().y;
    EXPECT_GT(coasted, 1600.f);
    EXPECT_LT(coasted, 2000.f);
    // Flung at the end it overshoots, then comes back to the edge.
    scroll->SetVelocity({0.f, 4000.f});
    float furthest = 0.f;
    for (int i = 0; i < 200; ++i) {
        scroll->Step(0.02f);
        furthest = std::max(furthest, scroll->contentPosition().y);
    }
    EXPECT_GT(furthest, 2000.f);
    EXPECT_NEAR(scroll->contentPosition().y, 2000.f, 0.5f);
    // Pulled past the top, the drag gives less than the finger and the edge springs back.
    scroll->SetContentPosition({0.f, 0.f});
    PointerEventData e;
    scroll->OnBeginDrag(e);
    e.position = {0.f, -400.f};
    scroll->OnDrag(e);
    const float pulled = scroll->contentPosition().y;
    EXPECT_LT(pulled, 0.f);
    EXPECT_GT(pulled, -400.f);
    scroll->OnEndDrag(e);
    for (int i = 0; i < 100; ++i) scroll->Step(0.02f);
    EXPECT_NEAR(scroll->contentPosition().y, 0.f, 0.5f);
    EXPECT_FALSE(moves.empty());
    // Clamped content never leaves its bounds.
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->OnBeginDrag(e);
    e.position = {0.f, -800.f};
    scroll->OnDrag(e);
    EXPECT_NEAR(scroll->contentPosition().y, 0.f, 0.01f);
}

TEST_F(ScrollingTest, MasksAndSwitchedOffCanvasesCutHitTests) {
    ScrollRect* scroll = VerticalScroll();
    content->SetSizeDelta({600.f, 3000.f});
    RectTransform* btn = Rect("button", {600.f, 300.f}, content);
    btn->SetAnchorMin({0.f, 1.f});
    btn->SetAnchorMax({0.f, 1.f});
    btn->SetPivot({0.f, 1.f});
    btn->SetAnchoredPosition({0.f, -1000.f});  // from 160 to 460, the viewport's bottom edge
    btn->gameObject()->AddComponent<Image>();
    btn->gameObject()->AddComponent<Button>();
    Frame(0.f);
    auto topIs = [&](Vector2 at) {
        auto hits = events->RaycastAll(at);
        return !hits.empty() && hits.front().gameObject == btn->gameObject();
    };
    const Vector2 inside{540.f, 500.f}, outside{540.f, 400.f};
    EXPECT_FALSE(topIs(inside));
    EXPECT_FALSE(topIs(outside));  // on the button, but cut away by the mask
    scroll->SetContentPosition({0.f, 200.f});
    EXPECT_TRUE(topIs(inside));
    EXPECT_FALSE(topIs(outside));
    scroll->GetComponent<RectMask2D>()->SetEnabled(false);
    EXPECT_TRUE(topIs(outside));
    root->GetComponent<Canvas>()->SetEnabled(false);  // a switched-off canvas takes no taps
    EXPECT_FALSE(topIs(outside));
}

TEST_F(ScrollingTest, ToggleAnimatorsFollowTheirGroup) {
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"ToggleIsOn", AnimatorControllerParameterType::Bool}};
    auto* group = root->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<Animator*> animators;
    for (int i = 0; i < 3; ++i) {
        GameObject* go = world.CreateGameObject("tab", root->transform());
        EnsureRectTransform(*go);
        auto* t = go->AddComponent<Toggle>();
        auto* a = go->AddComponent<Animator>();
        a->SetController(controller);
        t->SetIsOn(i == 0);
        t->SetGroup(group);
        go->AddComponent<ToggleAnimator>();
        toggles.push_back(t);
        animators.push_back(a);
    }
    Frame(0.f);
    auto bools = [&] {
        std::vector<bool> out;
        for (Animator* a : animators) out.push_back(a->GetBool("ToggleIsOn"));
        return out;
    };
    EXPECT_EQ(bools(), (std::vector<bool>{true, false, false}));
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(bools(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(group->ActiveToggle(), toggles[2]);
    group->SetAllTogglesOff();
    EXPECT_EQ(bools(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(group->toggles().size(), 3u);
}

}  // namespace
}  // namespace engine::ui

namespace engine::ui {
namespace {

TEST_F(ScrollingTest, TheWheelScrollsWhatLiesUnderTheMouseAsADragWould) {
    ScrollRect* scroll = VerticalScroll();
    content->SetSizeDelta({600.f, 3000.f});
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Frame(0.f);
    struct Turn {
        Vector2 at;
        float notches;
        float contentY;  // after the turn
    };
    const Turn turns[] = {
        {centre, -1.f, 120.f},              // towards the player: on down the list
        {centre, -2.f, 360.f},
        {centre, 1.f, 240.f},               // away: back up
        {{10.f, 10.f}, -1.f, 240.f},        // outside the list: nothing moves
        {centre, 10.f, 0.f},                // never past the top
    };
    for (const Turn& t : turns) {
        Input::FeedMouseWheel({0.f, t.notches}, t.at);
        Frame();
        EXPECT_NEAR(scroll->contentPosition().y, t.contentY, 0.5f) << t.notches;
    }
}

// Canvases of one sorting order draw in hierarchy order: a press goes to what is drawn on top, however deep
// the element below it sits in its own canvas; a modal box's dimming takes every press outside the box.
TEST_F(ScrollingTest, APressGoesToTheTopmostElementAcrossCanvases) {
    auto canvasOf = [&](const char* name, int order) {
        RectTransform* r = Rect(name, {1080.f, 1920.f}, root->transform());
        auto* c = r->gameObject()->AddComponent<Canvas>();
        c->overrideSorting = true;
        c->sortingOrder = order;
        return r;
    };
    int rowClicks = 0, boxClicks = 0;
    // The list: a full-screen row button nested deep in the first canvas.
    RectTransform* list = canvasOf("list", 0);
    Transform* parent = list;
    for (int i = 0; i < 8; ++i) parent = Rect("level", {1080.f, 1920.f}, parent);
    RectTransform* row = Rect("row", {1080.f, 1920.f}, parent);
    row->gameObject()->AddComponent<Image>();
    row->gameObject()->AddComponent<Button>()->onClick.Connect([&] { ++rowClicks; }).Release();
    // The bar over it, in a later canvas of the same order: a picture without a handler.
    RectTransform* bar = canvasOf("bar", 0);
    RectTransform* barBack = Rect("back", {1080.f, 200.f}, bar);
    barBack->SetAnchoredPosition({0.f, -860.f});
    barBack->gameObject()->AddComponent<Image>();
    Frame(0.f);
    const Vector2 onBar{540.f, 100.f}, aboveBar{540.f, 1500.f};
    auto tap = [&](Vector2 at) {
        Touch(PointerPhase::Down, at);
        Touch(PointerPhase::Up, at);
    };
    tap(onBar);
    EXPECT_EQ(rowClicks, 0) << "the bar drawn over the row takes the press";
    tap(aboveBar);
    EXPECT_EQ(rowClicks, 1);
    EXPECT_EQ(events->PressPointOf(*row->gameObject()).has_value(), true);

    // A modal box over both: its dimming covers the screen, its button sits in the middle.
    RectTransform* modal = canvasOf("modal", 10);
    modal->gameObject()->AddComponent<Image>();
    RectTransform* box = Rect("box", {400.f, 200.f}, modal);
    box->gameObject()->AddComponent<Image>();
    box->gameObject()->AddComponent<Button>()->onClick.Connect([&] { ++boxClicks; }).Release();
    Frame(0.f);
    tap(aboveBar);
    tap(onBar);
    EXPECT_EQ(rowClicks, 1) << "the dimming takes presses outside the box";
    EXPECT_FALSE(events->PressPointOf(*row->gameObject()).has_value());
    tap(centre);
    EXPECT_EQ(boxClicks, 1);
    // A lower order draws under, whatever its place in the hierarchy.
    modal->GetComponent<Canvas>()->sortingOrder = -1;
    tap(aboveBar);
    EXPECT_EQ(rowClicks, 2);
}

}  // namespace
}  // namespace engine::ui
