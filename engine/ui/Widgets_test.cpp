// Sliders, tween sequences, raw images, layout groups, text gradients, and controls pressed through the input.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/testing/PointerCanvasTest.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerInputModule.h"
#include "engine/ui/Screen.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextGradient.h"
#include "engine/ui/TweenSequence.h"

namespace engine::ui {
namespace {

// Each test gets a world of its own, but Time and CanvasUpdateRegistry keep static state, so the
// fixture resets one before a test and clears the other after it.
class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    // gtest runs TearDown before it destroys the fixture, so the registry is emptied while world
    // and its objects still exist.
    void TearDown() override { CanvasUpdateRegistry::Clear(); }
    RectTransform* Rect(const char* name, Vector2 size, Transform* parent = nullptr) {
        GameObject* go = world.CreateGameObject(name, parent);
        RectTransform* rt = EnsureRectTransform(*go);
        rt->SetSizeDelta(size);
        return rt;
    }
    // The clock moves first, so what Tick updates sees this frame's dt.
    void Frame(float dt) {
        Time::BeginFrame(dt);
        world.Tick();
    }
    World world;
};

TEST_F(WidgetsTest, SliderClampsAndMovesItsFillAnchor) {
    RectTransform* bar = Rect("bar", {400.f, 40.f});
    RectTransform* fill = Rect("fill", {0.f, 0.f}, bar);
    auto* slider = bar->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    std::vector<float> changes;
    auto c = slider->onValueChanged.Connect([&](float v) { changes.push_back(v); });
    // Pairs of the value set and the value expected in a range of 0 to 1: 1.5 stops at 1 and -2
    // stops at 0. Each pair differs from the one before, so each makes an event.
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {1.5f, 1.f}, {-2.f, 0.f}, {0.5f, 0.5f}};
    for (auto [set, want] : cases) {
        slider->SetValue(set);
        EXPECT_FLOAT_EQ(slider->value(), want);
        EXPECT_FLOAT_EQ(fill->anchorMax().x, want);
        EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.f);
    }
    // The event carries the clamped value, so setting 1.5 reports 1.
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 1.f, 0.f, 0.5f}));
    // This moves the value without an event; the SetValue after it then finds 0.75 already in
    // place, and the count stays at the four from the loop.
    slider->SetValueWithoutNotify(0.75f);
    slider->SetValue(0.75f);  // no change, no event
    EXPECT_EQ(changes.size(), 4u);
    slider->direction = Slider::Direction::BottomToTop;
    // The value stays 0.75 while the range grows to 0 to 2, so the fill covers 0.75 / 2 = 0.375 of
    // the bar, now along y because of the direction.
    slider->SetMaxValue(2.f);
    EXPECT_FLOAT_EQ(fill->anchorMax().y, 0.375f);
}

TEST_F(WidgetsTest, TweenSequenceRunsAppendedJoinedAndInsertedSteps) {
    std::vector<std::string> journal;
    float a = -1.f, b = -1.f, c = -1.f;
    auto seq = TweenSequence::Create();
    // Append runs from 0 to 1 s, Join starts together with it and ends at 0.5 s, and Insert starts
    // at 0.5 s and lasts 1 s. The inserted step ends last, which makes the duration 1.5 s.
    seq->Append(1.f, [&](float p) { a = p; })
        .Join(0.5f, [&](float p) { b = p; })
        .Insert(0.5f, 1.f, [&](float p) { c = p; }, [](float p) { return p * p; })
        .AppendCallback([&] { journal.push_back("callback"); })
        .OnStart([&] { journal.push_back("start"); })
        .OnComplete([&] { journal.push_back("complete"); });
    EXPECT_FLOAT_EQ(seq->Duration(), 1.5f);
    seq->Play();
    EXPECT_FLOAT_EQ(a, 0.f);  // steps starting at 0 apply at once
    // The inserted step has not begun, so its setter has not run and c keeps its first value.
    EXPECT_FLOAT_EQ(c, -1.f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Frame(0.5f);  // 0.75 s
    EXPECT_FLOAT_EQ(b, 1.f);
    // At 0.75 s the inserted step is 0.25 s into its 1 s, and its easing squares that: 0.25 * 0.25
    // = 0.0625.
    EXPECT_FLOAT_EQ(c, 0.0625f);
    Frame(1.f);  // past the end: everything ends exactly on its last value
    EXPECT_FLOAT_EQ(a, 1.f);
    EXPECT_FLOAT_EQ(c, 1.f);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "callback", "complete"}));
    // A sequence is killed on completion unless told otherwise, so the frame after this adds
    // nothing to the journal.
    EXPECT_TRUE(seq->IsKilled());
    Frame(0.1f);
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(WidgetsTest, KeptSequenceRestartsAndAKilledOneStaysQuiet) {
    int completions = 0;
    float v = 0.f;
    auto seq = TweenSequence::Create();
    // Without SetAutoKill(false) the sequence would be killed at its end and could not be
    // restarted below.
    seq->Append(0.5f, [&](float p) { v = p; }).SetAutoKill(false).OnComplete([&] { ++completions; });
    seq->Play();
    Frame(0.6f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(seq->IsComplete());
    seq->Restart();
    // Restart applies the first value at once, before another frame runs.
    EXPECT_FLOAT_EQ(v, 0.f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    // The next frame is long enough to finish the step. That v stays at 0.5 and completions at 1
    // shows that Kill neither jumps to the end nor reports completion.
    seq->Kill();
    Frame(1.f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_EQ(completions, 1);
    // Real time goes on while the game is paused.
    float r = 0.f;
    auto real = TweenSequence::Create();
    real->Append(1.f, [&](float p) { r = p; }).SetIgnoreTimeScale(true).Play();
    // With a scale of 0 the game clock stands still, so only a sequence that ignores the scale can
    // get 0.5 s into its 1 s step.
    Time::SetTimeScale(0.f);
    Frame(0.5f);
    Time::SetTimeScale(1.f);
    EXPECT_FLOAT_EQ(r, 0.5f);
}

TEST_F(WidgetsTest, RawImageShowsTheWholeTextureOrItsUvRect) {
    auto* image = Rect("cover", {100.f, 100.f})->gameObject()->AddComponent<RawImage>();
    EXPECT_EQ(image->sprite(), nullptr);
    auto texture = std::make_shared<Texture2D>(64, 32);
    image->SetTexture(texture);
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->texture, texture.get());
    EXPECT_EQ(image->sprite()->rect, (engine::Rect{0.f, 0.f, 64.f, 32.f}));
    // The UV rect is x, y, width and height as fractions of the texture: 0.5 of 64 gives x = 32
    // and width 32, and the full height stays 32.
    image->SetUvRect({0.5f, 0.f, 0.5f, 1.f});
    EXPECT_EQ(image->sprite()->rect, (engine::Rect{32.f, 0.f, 32.f, 32.f}));
    image->SetTexture(nullptr);
    EXPECT_EQ(image->sprite(), nullptr);
}

TEST_F(WidgetsTest, LayoutGroupsPlaceChildrenInARowOrAColumn) {
    RectTransform* row = Rect("row", {500.f, 100.f});
    auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // The first two numbers pad the sides and the last two the top and bottom, so 500 - 20 = 480
    // is left for the children.
    h->padding = {10, 10, 5, 5};
    h->spacing = 20.f;
    h->childAlignment = TextAnchor::MiddleCenter;
    RectTransform* a = Rect("a", {100.f, 40.f}, row);
    RectTransform* b = Rect("b", {150.f, 60.f}, row);
    RectTransform* hidden = Rect("hidden", {999.f, 10.f}, row);
    // An inactive child takes no room; its 999 of width would otherwise spoil the positions and
    // the preferred width below.
    hidden->gameObject()->SetActive(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    // 270 wide in 480 of room: 105 free on each side, 10 of padding first.
    auto centreX = [](RectTransform* r) { return r->localPosition().x; };
    // Positions count from the middle of the row, whose left edge is at -250. Adding the padding,
    // the free room and half of a's width puts its centre at -85.
    EXPECT_FLOAT_EQ(centreX(a), -250.f + 10.f + 105.f + 50.f);
    // Past a's full width and the spacing comes half of b's width, so b is centred at 60.
    EXPECT_FLOAT_EQ(centreX(b), -250.f + 10.f + 105.f + 100.f + 20.f + 75.f);
    EXPECT_FLOAT_EQ(a->localPosition().y, 0.f);
    EXPECT_FLOAT_EQ(h->preferredWidth(), 10.f + 100.f + 20.f + 150.f + 10.f);

    // A column that gives its children the full width, sized by a fitter.
    RectTransform* column = Rect("column", {300.f, 10.f});
    auto* v = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    // Control lets the group set the children's widths and force expand hands them the spare room,
    // so a child 10 wide becomes 300 wide.
    v->childControlWidth = v->childForceExpandWidth = true;
    v->spacing = 4.f;
    column->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    RectTransform* one = Rect("one", {10.f, 30.f}, column);
    RectTransform* two = Rect("two", {10.f, 50.f}, column);
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    // The fitter replaces the height of 10 with the preferred one: 30 + 4 + 50 = 84.
    EXPECT_FLOAT_EQ(column->rect().height, 84.f);
    EXPECT_FLOAT_EQ(one->rect().width, 300.f);
    // The top edge is at 84 / 2 = 42; going down past the first child, the spacing and half of the
    // second gives -17.
    EXPECT_FLOAT_EQ(two->localPosition().y, 42.f - 30.f - 4.f - 25.f);
}

TEST_F(WidgetsTest, TextChangeInsideAFittedGroupLaysOutTheGroup) {
    RectTransform* body = Rect("body", {10.f, 10.f});
    auto* v = body->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->childControlWidth = v->childControlHeight = true;
    v->padding = {20, 20, 10, 10};
    auto* fit = body->gameObject()->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    RectTransform* label = Rect("label", {10.f, 10.f}, body);
    auto* text = label->gameObject()->AddComponent<Text>();
    text->SetFontSize(40);
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->SetText("Hello");
    // Only queued work runs here. The test never asks for a rebuild itself, so the components and
    // the text change must have queued the group's layout.
    CanvasUpdateRegistry::PerformUpdate();
    const Vector2 measured = TextMeasure::Estimate(*text, 0.f);
    // The fitted size is the measured text plus padding on both sides: 20 + 20 across and 10 + 10
    // down.
    EXPECT_FLOAT_EQ(body->rect().width, measured.x + 40.f);
    EXPECT_FLOAT_EQ(body->rect().height, measured.y + 20.f);
    text->SetText("Hello<br>two lines");
    CanvasUpdateRegistry::PerformUpdate();
    // The tag breaks the line, so the text must be nearly twice as high; 1.9 leaves some slack,
    // and the padding counts once.
    EXPECT_GT(body->rect().height, measured.y * 1.9f + 20.f);
}

TEST_F(WidgetsTest, TextGradientColoursEachGlyphCorner) {
    auto* text = Rect("t", {100.f, 100.f})->gameObject()->AddComponent<Text>();
    auto* gradient = text->gameObject()->AddComponent<TextGradient>();
    VertexHelper vh;
    const Color32 white{255, 255, 255, 255};
    for (int q = 0; q < 2; ++q) {
        // Corners go bottom left, top left, top right, bottom right; the expected colours below
        // follow the same order.
        UIVertex quad[4] = {{{0, 0, 0}, white, {}}, {{0, 1, 0}, white, {}}, {{1, 1, 0}, white, {}}, {{1, 0, 0}, white, {}}};
        vh.AddUIVertexQuad(quad);
    }
    // Just the top corners are set; the bottom ones keep their default, which leaves the white
    // vertices white.
    VertexGradient g;
    g.topLeft = {1.f, 0.f, 0.f, 1.f};
    g.topRight = {0.f, 1.f, 0.f, 1.f};
    int before = text->rebuildCount();
    text->Rebuild();
    // Taken after a rebuild, so that a higher count later can come only from the gradient's
    // change.
    before = text->rebuildCount();
    gradient->SetColorGradient(g);
    EXPECT_TRUE(text->verticesDirty());
    text->Rebuild();
    EXPECT_GT(text->rebuildCount(), before);
    gradient->ModifyMesh(vh);
    UIVertex v;
    // The colours repeat every four vertices, so the gradient spans each glyph, not the whole
    // text: vertex 5 is the second quad's top left and is red like vertex 1.
    const Color32 want[4] = {white, {255, 0, 0, 255}, {0, 255, 0, 255}, white};
    for (int i = 0; i < 8; ++i) {
        vh.PopulateUIVertex(v, i);
        EXPECT_EQ(v.color, want[i % 4]) << i;
    }
}

// Widgets under a finger, on a 1080 × 1920 screen.
class WidgetTouchTest : public testing::PointerCanvasTest {
protected:
    void SetUp() override {
        PointerCanvasTest::SetUp();
        Screen::SetResolution(1080, 1920);
    }
};

TEST_F(WidgetTouchTest, ATouchThatEndsWhereItBeganTapsTheButtonUnderIt) {
    int clicks = 0;
    CountingButton(clicks);
    Frame(0.f);
    const Vector2 centre{540.f, 960.f};
    Touch(PointerPhase::Down, centre);
    // A finger that slips 5 pixels still taps, while the 80 pixels further down make a drag, so
    // the drag threshold lies between them.
    Touch(PointerPhase::Up, centre + Vector2{5.f, 0.f});
    EXPECT_EQ(clicks, 1);
    Touch(PointerPhase::Down, centre);  // a drag is no tap
    Touch(PointerPhase::Move, centre + Vector2{80.f, 0.f});
    Touch(PointerPhase::Up, centre + Vector2{80.f, 0.f});
    Touch(PointerPhase::Down, {10.f, 10.f});  // beside the button
    Touch(PointerPhase::Up, {10.f, 10.f});
    EXPECT_EQ(clicks, 1);
}

// A control that shows its state through its animator: each state's trigger takes the animator to that state,
// whatever set it (a touch, the interactable flag, a canvas group above, being hidden while held).
TEST_F(WidgetTouchTest, AnAnimatedButtonTakesItsAnimatorThroughItsStates) {
    // The group sits on the root above the button, so its flag can disable the button while the
    // button's own flag stays true.
    auto* group = root->AddComponent<CanvasGroup>();
    RectTransform* btn = Rect("button", {200.f, 100.f}, root->transform());
    btn->gameObject()->AddComponent<Image>();
    auto* button = btn->gameObject()->AddComponent<Button>();
    button->transition = Selectable::Transition::Animation;
    auto* animator = btn->gameObject()->AddComponent<Animator>();
    nlohmann::json states = nlohmann::json::array(), transitions = nlohmann::json::array(), parameters = nlohmann::json::array();
    for (const char* s : {"Loop", "Highlighted", "Pressed", "Selected", "Disabled"}) states.push_back({{"name", s}});
    // The "Normal" trigger leads to a state with another name, "Loop", so the test sees that the
    // trigger picks the state through the transition, not by its own name.
    for (auto [trigger, to] : {std::pair{"Normal", "Loop"}, {"Highlighted", "Highlighted"}, {"Pressed", "Pressed"}, {"Selected", "Selected"},
                               {"Disabled", "Disabled"}}) {
        parameters.push_back({{"name", trigger}, {"type", "Trigger"}});
        // No source state is given: the transition has to work from whichever state the animator
        // is in.
        transitions.push_back({{"to", to}, {"conditions", {{{"parameter", trigger}}}}});
    }
    animator->SetController(AnimatorController::FromJson({{"parameters", parameters}, {"layers", {{{"states", states}, {"transitions", transitions}}}}}));
    std::vector<std::string> entered;
    auto c = animator->stateEntered.Connect([&](Animator&, const AnimatorStateInfo& i, int) { entered.push_back(i.name); });
    // Feeds the pointer, if a phase is given, before the frame runs, so that the same frame
    // handles it, then returns the state the animator is in. The point is the middle of the
    // screen, where the button is.
    auto frame = [&](std::optional<PointerPhase> phase = std::nullopt) {
        if (phase) Input::FeedPointer(1, *phase, {540.f, 960.f});
        Frame();
        return animator->GetCurrentAnimatorStateInfo(0).name;
    };
    EXPECT_EQ(frame(), "Loop");
    EXPECT_EQ(frame(PointerPhase::Down), "Pressed");
    EXPECT_EQ(frame(), "Pressed");  // held
    EXPECT_EQ(frame(PointerPhase::Up), "Selected");  // a press selects the control
    // After the release the button stays selected, and clearing the selection is what brings it
    // back to rest.
    EventSystem::current()->SetSelectedGameObject(nullptr);
    EXPECT_EQ(frame(), "Loop");
    button->SetInteractable(false);
    EXPECT_EQ(frame(), "Disabled");
    EXPECT_EQ(frame(PointerPhase::Down), "Disabled");  // no press shows on a disabled control
    EXPECT_EQ(frame(PointerPhase::Up), "Disabled");
    button->SetInteractable(true);
    EXPECT_EQ(frame(), "Loop");
    group->interactable = false;
    EXPECT_EQ(frame(), "Disabled");
    group->interactable = true;
    EXPECT_EQ(frame(), "Loop");
    // Hidden while held, it comes back at rest.
    EXPECT_EQ(frame(PointerPhase::Down), "Pressed");
    // Both calls come before the next frame, yet hiding must drop the press. The finger's later
    // release then leaves the button in "Loop" instead of selecting it.
    btn->gameObject()->SetActive(false);
    btn->gameObject()->SetActive(true);
    EXPECT_EQ(frame(), "Loop");
    EXPECT_EQ(frame(PointerPhase::Up), "Loop");
    // States are listed when entered, not once a frame: holding adds no second "Pressed", and
    // three frames in a row as "Disabled" add one entry.
    EXPECT_EQ(entered, (std::vector<std::string>{"Pressed", "Selected", "Loop", "Disabled", "Loop", "Disabled", "Loop", "Pressed", "Loop"}));

    // Without the animation transition the control leaves its animator alone.
    button->transition = Selectable::Transition::None;
    // The list is emptied so that an entry found below could come only from this press and
    // release.
    entered.clear();
    frame(PointerPhase::Down);
    frame(PointerPhase::Up);
    EXPECT_TRUE(entered.empty());
}

}  // namespace
}  // namespace engine::ui
