/*
 * Checks elements, groups, pools, event bindings, safe padding and the routine runner. The element
 * tests share a fixture that takes live clones from the runtime pool and advances time by hand
 * through Frame, so delays can be counted in frames. They call the objects directly and then read
 * back their state, the log or the journal. The runner test needs no world and steps its routines
 * itself.
 */
#include "viewsystem/ViewElement.h"

#include <gtest/gtest.h>

#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "viewsystem/MicroRoutineRunner.h"
#include "viewsystem/SafePadding.h"
#include "viewsystem/ViewElementPools.h"
#include "viewsystem/ViewRuntimeOverride.h"
#include "viewsystem/ViewSystemLog.h"
#include "viewsystem/testing/ViewSystemFixture.h"

namespace ZelkorGames::ViewSystem {
namespace {

using engine::LogLevel;
using testing::ViewSystemFixture;

class ViewElementTest : public ViewSystemFixture {
protected:
    void SetUp() override {
        ViewSystemFixture::SetUp();
        vc = Controller();
        // The parent hangs under the controller's root canvas, so vc has to be set before it.
        parent = world.CreateGameObject("Parent", vc->rootCanvasTransform.get());
        engine::ui::EnsureRectTransform(*parent);
    }
    // Returns a pooled clone and not the template, so a test may alter it without touching the
    // source. RequestViewElement does not show it; the test has to.
    ViewElement* Live(const std::string& name) {
        ViewElement* t = Template(name);
        return ViewController::runtimePool->RequestViewElement(t);
    }
    ViewController* vc = nullptr;
    engine::GameObject* parent = nullptr;
};

TEST_F(ViewElementTest, DelayedShowAndLeaveWithoutPool) {
    ViewElement* ve = Live("Card");
    ve->ChangePage(true, parent->transform(), nullptr, 0, 0.4f, 0.3f);
    // The 0.3 s delay is still running: three frames of 0.1 s use it up and the fourth shows the
    // element.
    EXPECT_FALSE(ve->IsShowed());
    int frames = 0;
    // The limit of 10 ends the loop if the element never shows, so the test fails instead of
    // hanging.
    while (!ve->IsShowed() && frames < 10) {
        Frame(0.1f);
        ++frames;
    }
    EXPECT_EQ(frames, 4);  // the frame after the one whose accumulated time reaches 0.3 s
    EXPECT_EQ(ve->transform()->parent(), parent->transform());
    EXPECT_TRUE(ve->gameObject()->activeSelf());

    // Without pooling, the element is switched off where it is: it keeps its parent and the
    // recovery queue stays empty.
    ve->OnLeave(false, true);  // at once, not pooled
    EXPECT_FALSE(ve->IsShowed());
    EXPECT_FALSE(ve->gameObject()->activeSelf());
    EXPECT_EQ(ve->transform()->parent(), parent->transform());
    EXPECT_EQ(ViewController::runtimePool->QueuedCount(), 0u);
}

TEST_F(ViewElementTest, AnimatorDurationsFollowTheClipsAndSkipOut) {
    ViewElement* ve = Live("Anim");
    ve->transition = ViewElement::TransitionType::Animator;
    auto* a = ve->gameObject()->AddComponent<engine::ui::Animator>();
    auto controller = std::make_shared<engine::ui::AnimatorController>();
    // State In plays Card_In and state Out plays Card_Out; the expected durations come from the
    // lengths of these clips.
    controller->layers.push_back({"Base", "In", {{"In", "Card_In"}, {"Out", "Card_Out"}}, {}});
    controller->animationClips = {{"Card_In", 1.3f}, {"Card_Out", 3.f}};
    a->SetController(controller);
    // The 3 s clip is reported as 2 s, and the 0.5 s one further down as 0.45 s, whereas the 1.3 s
    // show clip comes back unchanged.
    EXPECT_FLOAT_EQ(ve->GetOutDuration(), 2.f);
    EXPECT_FLOAT_EQ(ve->GetInDuration(), 1.3f);
    // The animator shares this controller, so the new length counts at the next query without
    // another SetController.
    controller->animationClips[1].length = 0.5f;
    EXPECT_FLOAT_EQ(ve->GetOutDuration(), 0.45f);

    // With this flag the leave ends inside the call although its transition is not ignored, and
    // the animator is left in state Out.
    ve->isSkipOutAnimation = true;
    ve->OnShow();
    ve->OnLeave(false, false);
    EXPECT_FALSE(ve->IsShowed());  // completed within the call
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Out");

    std::vector<ViewElement*> three{ve, nullptr, Live("Plain")};
    engine::LogCapture log;
    controller->animationClips[0].length = 0.4f;
    // The longest element counts, up to the limit in the second argument: 0.4 stays 0.4, 1.3
    // becomes 1. The null entry is skipped but logs an error in each of the two calls, hence the 2
    // below.
    EXPECT_FLOAT_EQ(ViewSystemUtilitys::CalculateOnShowDuration(three, 1.f), 0.4f);
    controller->animationClips[0].length = 1.3f;
    EXPECT_FLOAT_EQ(ViewSystemUtilitys::CalculateOnShowDuration(three, 1.f), 1.f);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("One or more ViewElement is null in the page trying to Show, ignore the item."));
    ViewPage full, overlay;
    full.name = "Home";
    overlay.name = "Tip";
    overlay.viewPageType = ViewPageType::Overlay;
    // A full page gets this root name although it is called Home; the overlay's root is named
    // after the page.
    EXPECT_EQ(ViewSystemUtilitys::GetPageRootName(full), "Page_FullPage");
    EXPECT_EQ(ViewSystemUtilitys::GetPageRootName(overlay), "Page_Tip");
}

TEST_F(ViewElementTest, ManualOnlyGroupStaysHiddenUntilShownByHand) {
    ViewElement* ve = Live("Box");
    auto* group = ve->gameObject()->AddComponent<ViewElementGroup>();
    group->OnlyManualMode = true;
    // Drops what was recorded during setup, so that the comparison sees only this OnShow.
    journal.clear();
    ve->OnShow(false);
    EXPECT_FALSE(ve->gameObject()->activeSelf());
    // The hooks still run for a manual-only element, but it stays inactive.
    EXPECT_EQ(journal, (std::vector<std::string>{"Box.BeforeShow", "Box.StartShow"}));
    ve->OnShow(true);
    EXPECT_TRUE(ve->gameObject()->activeSelf());
}

TEST_F(ViewElementTest, OverridesRevertToTheTemplateValue) {
    ViewElement* t = Template("Label");
    auto* image = t->gameObject()->AddComponent<engine::ui::Image>();
    // Blue is set before the clone is made, so it is the value a revert has to bring back.
    image->SetColor({0.f, 0.f, 1.f, 1.f});
    ViewElement* ve = ViewController::runtimePool->RequestViewElement(t);
    auto set = [](const char* hex) {
        ViewElementPropertyOverrideData d;
        d.targetComponentType = "engine::ui::Image";
        d.targetPropertyName = "m_Color";
        d.Value.s_Type = PropertyOverride::S_Type::_color;
        d.Value.StringValue = hex;
        return std::vector<ViewElementPropertyOverrideData>{d};
    };
    auto* live = ve->GetComponent<engine::ui::Image>();
    ve->ApplyOverrides(set("FF000080"));
    // Hex 80 is 128, hence an alpha of 128/255.
    EXPECT_EQ(live->color(), (engine::Color{1, 0, 0, 128 / 255.f}));
    ve->ApplyOverrides(set("00FF00FF"));
    EXPECT_EQ(live->color(), (engine::Color{0, 1, 0, 1}));
    // Two overrides have been applied by now. Blue shows that the revert goes back to the value
    // before the first one, not to the red that the second replaced.
    ve->RevertOverrides();
    EXPECT_EQ(live->color(), (engine::Color{0, 0, 1, 1}));

    engine::LogCapture log;
    auto missing = set("FFFFFFFF");
    missing[0].targetComponentType = "engine::ui::Text";
    ve->ApplyOverrides(missing);
    ve->ApplyOverrides(missing);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);  // the lookup once, the entry each pass
    EXPECT_TRUE(log.Contains("Target Component cannot be found [engine::ui::Text]"));
}

// A script that element buttons call by name.
class ClickCounter : public engine::Cloneable<ClickCounter> {
public:
    // Static, so that the count outlives a destroyed script instance and adds up across instances.
    static inline int clicks = 0;
    static inline engine::Component* last = nullptr;
    void OnClick(engine::Component* c) {
        ++clicks;
        last = c;
    }
};

TEST_F(ViewElementTest, EventBindingsMakeOneScriptInstanceAndRespectTransitions) {
    // Event data names its script and method as strings; registering the type, its factory and the
    // method lets a binding create and call it.
    engine::reflect::TypeRegistry::Global().Register<ClickCounter>("vstest::ClickCounter").Base<engine::Component>().Factory().Method(
        "OnClick", {engine::reflect::ValueKind::Object}, [](ClickCounter& c, const std::vector<engine::reflect::Value>& a) {
            c.OnClick(engine::reflect::ObjectAs<engine::Component>(std::get<engine::reflect::ObjectRef>(a[0])));
        });
    ViewElement* t = Template("Btn");
    t->gameObject()->AddComponent<engine::ui::Button>();
    ViewElement* a = ViewController::runtimePool->RequestViewElement(t);
    ViewElement* b = ViewController::runtimePool->RequestViewElement(t);
    ViewElementEventData e;
    e.targetComponentType = "engine::ui::Button";
    e.targetPropertyName = "m_OnClick";
    e.scriptName = "vstest::ClickCounter";
    // Differs from the registered OnClick in case only, so the match must ignore case.
    e.methodName = "onclick";
    a->ApplyEvent({e});
    b->ApplyEvent({e});
    ClickCounter::clicks = 0;
    a->GetComponent<engine::ui::Button>()->onClick.Invoke();
    b->GetComponent<engine::ui::Button>()->onClick.Invoke();
    EXPECT_EQ(ClickCounter::clicks, 2);
    // The handler receives the clicked button as its argument, and b was clicked last.
    EXPECT_EQ(ClickCounter::last, b->GetComponent<engine::ui::Button>());
    engine::GameObject* host = world.Find("Generated_ViewSystem");
    ASSERT_NE(host, nullptr);
    // Both bindings share one script instance, kept on a generated host object.
    EXPECT_EQ(host->GetComponents<ClickCounter>().size(), 1u);

    Template("P");
    vc->viewSystemSaveData->viewPages.emplace_back().viewPage->name = "P";
    engine::LogCapture log;
    // An empty handle is enough to mark a page change as running; the click is then dropped with a
    // warning and the count stays 2.
    vc->ChangePageToRoutine = std::make_shared<engine::RoutineHandle>();  // a change in progress
    a->GetComponent<engine::ui::Button>()->onClick.Invoke();
    EXPECT_EQ(ClickCounter::clicks, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "The page is in transition, event will not fire!"));
    vc->ChangePageToRoutine = nullptr;

    // After a scene reload the script instance is gone: the cached binding is made again, not called dangling.
    world.DestroyImmediate(host);
    ViewElement* c = ViewController::runtimePool->RequestViewElement(t);
    c->ApplyEvent({e});
    c->GetComponent<engine::ui::Button>()->onClick.Invoke();
    EXPECT_EQ(ClickCounter::clicks, 3);
    ASSERT_NE(world.Find("Generated_ViewSystem"), nullptr);
}

TEST_F(ViewElementTest, SafePaddingInsetsThePageRoot) {
    engine::ui::Screen::SetResolution(1080, 2400);
    // The area begins at 100 and is 2220 high, so the insets are 100 at the bottom and 2400 - 100
    // - 2220 = 80 at the top.
    engine::ui::Screen::SetSafeArea({0, 100, 1080, 2220});
    Frame();  // the root canvas fits the new screen
    auto root = ViewSystemUtilitys::CreatePageTransform("Page_Test", vc->rootCanvasTransform.get(), 3, "Default");
    SafePadding* pad = root.safePadding.get();
    PerEdgeValues edges;
    edges.bottom = edges.top = EdgeEvaluationMode::On;
    // The height is minus the sum of the paddings, and y is half of bottom minus top: 100 and 80
    // give -180 and 10; at half influence 50 and 40 give -90 and 5.
    struct Case {
        float influence;
        bool flip;
        EdgeEvaluationMode left;
        engine::Vector2 size;
        float y;
    } cases[] = {
        {1.f, false, EdgeEvaluationMode::Off, {0, -180}, 10},
        {0.5f, false, EdgeEvaluationMode::Off, {0, -90}, 5},
        {1.f, true, EdgeEvaluationMode::Off, {0, -80}, 40},  // bottom takes the top's 80, top none
        {1.f, false, EdgeEvaluationMode::On, {0, -180}, 10}, // no inset on the left: no padding there
    };
    // One SafePadding serves all cases in turn, so each call must replace the former padding and
    // not add to it.
    for (const auto& c : cases) {
        edges.influence = c.influence;
        edges.left = c.left;
        pad->flipPadding = c.flip;
        pad->SetPaddingValue(edges);
        auto* rt = root.rectTransform.get();
        EXPECT_NEAR(rt->sizeDelta().x, c.size.x, 0.01f);
        EXPECT_NEAR(rt->sizeDelta().y, c.size.y, 0.01f);
        EXPECT_NEAR(rt->anchoredPosition().y, c.y, 0.01f);
    }
    // A second call with the same name returns the existing root and moves its sorting order from
    // 3 to 9.
    EXPECT_EQ(ViewSystemUtilitys::CreatePageTransform("Page_Test", vc->rootCanvasTransform.get(), 9, "Default").rectTransform.get(),
              root.rectTransform.get());
    EXPECT_EQ(root.canvas->sortingOrder, 9);

    // The margin fixer on a stretched element.
    ViewElement* ve = Live("Stretch");
    auto* rt = ve->rectTransform();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    auto* fixer = ve->gameObject()->AddComponent<ViewMarginFixer>();
    fixer->margin.top = 20;
    fixer->SetModifyValueFromRectTransform();
    // Written again after the read from the rectangle, so that ApplyModifyValue works with 20
    // whatever the read left there.
    fixer->margin.top = 20;
    fixer->ApplyModifyValue();
    // offsetMax is measured from the upper right anchor, so a top margin of 20 reads as -20.
    EXPECT_EQ(rt->offsetMax().y, -20.f);
}

TEST(MicroRoutineRunnerTest, StepsRemovalsAndErrors) {
    int errors = 0;
    MicroRoutineRunner runner([&](std::exception_ptr) { ++errors; });
    std::vector<std::string> log;
    auto endsAtOnce = []() -> engine::Routine { co_return; };
    // AddRoutine runs a routine up to its first wait at once; one that ends there gets no handle.
    EXPECT_EQ(runner.AddRoutine(endsAtOnce()), nullptr);
    // Captured by reference, because the handle is assigned only after AddRoutine has run the part
    // that logs a1.
    MicroRoutineRunner::Handle self;
    // These lambdas are named locals because a suspended coroutine still reads its captures from
    // the closure object, which must outlive it.
    auto removesItself = [&]() -> engine::Routine {
        log.push_back("a1");
        co_await engine::NextFrame{};
        // A routine that removes itself still runs on to its next wait, so a2 is logged but a3 is
        // not.
        runner.RemoveRoutine(self);
        log.push_back("a2");
        co_await engine::NextFrame{};
        log.push_back("a3");
    };
    auto added = [&]() -> engine::Routine {
        log.push_back("c1");
        co_await engine::NextFrame{};
        log.push_back("c2");
        co_await engine::NextFrame{};
    };
    auto adds = [&]() -> engine::Routine {
        co_await engine::NextFrame{};
        runner.AddRoutine(added());
    };
    auto fails = []() -> engine::Routine {
        co_await engine::NextFrame{};
        throw std::runtime_error("x");
    };
    self = runner.AddRoutine(removesItself());
    runner.AddRoutine(adds());
    runner.AddRoutine(fails());
    runner.Step();
    runner.Step();
    // The first Step logs c1 from within adds. That the runner is empty after two Steps shows that
    // a routine is also resumed in the Step that added it: c2 comes in the first, its end in the
    // second.
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "c1", "c2"}));
    // The exception ends its own routine and goes to the callback; the runner carries on with the
    // next Step.
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(runner.Count(), 0u);

    std::deque<int*> q;
    int x = 1, y = 2;
    q = {&x, &y, &x};
    // Both entries for x go, not just the first.
    QueueRemove(q, &x);
    EXPECT_EQ(q, (std::deque<int*>{&y}));
    engine::LogCapture capture;
    ViewSystemLog::Log("abc");
    ViewSystemLog::LogError("");
    EXPECT_EQ(capture.Texts(LogLevel::Info), (std::vector<std::string>{"<color=darkblue><b>[View System]</b></color> abc"}));
    EXPECT_EQ(capture.Texts(LogLevel::Error), (std::vector<std::string>{"<color=darkblue><b>[View System]</b></color> "}));
}

}  // namespace
}  // namespace ZelkorGames::ViewSystem
