// The screen operations that the play and the songs call.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "platform/localization/Localization.h"
#include "ui/UIManager.h"
#include "ui/common/UI_Notify.h"
#include "ui/navigation/UI_InitLoading.h"

namespace {

// Exercises single screen components in a bare world, without booting the pages. Frame moves the
// clock before ticking the world, so that components see the new time step, and the set-up and
// tear-down reset the global clock and localization terms so that no test inherits them.
class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Time::Reset(); }
    void TearDown() override { platform::Localization::Reset(); }
    void Frame(float dt) {
        engine::Time::BeginFrame(dt);
        world.Tick();
    }
    template <class T>
    T* Make(const char* name) {
        return world.CreateGameObject(name)->AddComponent<T>();
    }
    engine::World world;
};

TEST_F(ScreensTest, NotifyRefreshDropsDestroyedMarks) {
    bool isNew = false;
    auto* dot = world.CreateGameObject("dot");
    auto* mark = Make<UI_Notify>("mark");
    mark->dot = dot;
    mark->condition = [&] { return isNew; };
    auto* gone = Make<UI_Notify>("gone");
    world.Destroy(gone->gameObject());
    // A frame passes so that the destruction has taken effect before Refresh goes through the
    // marks.
    Frame(0.1f);
    isNew = true;
    UI_Notify::Refresh();
    EXPECT_TRUE(dot->activeSelf());
    isNew = false;
    UI_Notify::Refresh();
    EXPECT_FALSE(dot->activeSelf());
}

TEST_F(ScreensTest, CurrencyBubbleShowsTheSodaGlyph) {
    platform::Localization::SetTerms("en", {{"Purchase/NotEnough", "Not enough {[currency]}! Get more {[currency]}"}});
    auto* ui = Make<UIManager>("ui");
    ui->ShowCurrencyNotEnoughBubble();
    // Both places of the parameter must be filled, not just the first.
    EXPECT_EQ(ui->lastBubbleText, "Not enough <sprite=0>! Get more <sprite=0>");
}

TEST_F(ScreensTest, TransitionRunnerWaitsInRealTime) {
    auto* ui = Make<UIManager>("ui");
    engine::Executor exec;
    exec.Add(ui->PlayTransitionRunner(0.5f));
    engine::Time::SetTimeScale(0.f);  // a paused game still gets its transition
    int frames = 0;
    // The cap of 20 frames (2 seconds) keeps a routine that never ends from hanging the test; 0.5
    // s at 0.1 s a frame needs about 5.
    while (!exec.IsFinished() && frames < 20) {
        Frame(0.1f);
        exec.Resume(engine::Time::deltaTime());
        ++frames;
    }
    engine::Time::SetTimeScale(1.f);
    EXPECT_TRUE(exec.IsFinished());
    EXPECT_GE(frames, 5);
}

TEST_F(ScreensTest, InitLoadingShowsTheSharedText) {
    auto* loading = Make<UI_InitLoading>("init");
    loading->text = Make<engine::ui::Text>("text");
    UI_InitLoading::DisplayText = "Loading...";
    Frame(0.1f);
    EXPECT_EQ(loading->text->text(), "Loading...");
    // The text is static, so it is cleared for later tests.
    UI_InitLoading::DisplayText.clear();
}

}  // namespace
