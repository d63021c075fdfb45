// The tutorial's lesson pages close at the player's first tap, in the lessons' order, and the mode toggle
// widens and bounces once per choice.
#include "ui/songs/UI_SongWidgets.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "ui/testing/ScreenFixture.h"

namespace {

class SongWidgetsTest : public ui_testing::ScreenFixture {
protected:
    void TearDown() override {
        engine::Input::Reset();
        ScreenFixture::TearDown();
    }
    void Tap() {
        engine::Input::FeedMouseButton(0, true, {540.f, 960.f});
        engine::Input::BeginFrame();
        Frame(0.05f);
        engine::Input::FeedMouseButton(0, false, {540.f, 960.f});
        engine::Input::BeginFrame();
        Frame(0.05f);
    }
    bool Live(const char* page) { return views->IsOverPageLive(page, false); }
};

TEST_F(SongWidgetsTest, EachLessonPageClosesAtTheFirstTap) {
    Boot();
    // The lessons' order: normal notes, tap notes, path notes.
    const char* pages[] = {"Tutorial_NoteHit", "Tutorial_NoteTap", "Tutorial_NotePath"};
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        ShowOverlay(page);
        ASSERT_TRUE(Live(page));
        Frames(3);
        ASSERT_TRUE(Live(page));  // no tap, no close
        Tap();
        EXPECT_FALSE(Live(page));
        Tap();  // a second tap while it leaves asks for nothing more
        Frames(10);
        EXPECT_FALSE(views->IsOverPageLive(page, true));
    }
}

TEST_F(SongWidgetsTest, AChosenModeWidensAndRestartsOneBounce) {
    engine::GameObject* go = world.CreateGameObject("mode");
    auto* rect = engine::ui::EnsureRectTransform(*go);
    go->SetActive(false);
    auto* toggle = go->AddComponent<engine::ui::Toggle>();
    auto* layout = go->AddComponent<engine::ui::LayoutElement>();
    auto* mode = go->AddComponent<UI_ModeItemToggle>();
    mode->toggle = engine::Ref<engine::ui::Toggle>(toggle);
    mode->LayoutElement = engine::Ref<engine::ui::LayoutElement>(layout);
    mode->rectTransform = engine::Ref<engine::ui::RectTransform>(rect);
    go->SetActive(true);

    struct Step {
        bool on;
        float width, scale;
    };
    const Step steps[] = {{true, 400.f, 1.f}, {false, 300.f, 0.9f}, {true, 400.f, 1.f}, {true, 400.f, 1.f}};
    std::shared_ptr<engine::ui::TweenSequence> bounce;
    for (const Step& s : steps) {
        mode->ToggleCahnged(s.on);
        EXPECT_FLOAT_EQ(layout->preferredWidthValue, s.width);
        if (!s.on) {
            EXPECT_FLOAT_EQ(go->transform()->localScale().x, s.scale);
            continue;
        }
        ASSERT_TRUE(mode->clickAnim);
        if (!bounce) bounce = mode->clickAnim;
        EXPECT_EQ(mode->clickAnim, bounce);  // the same tween, restarted
        EXPECT_TRUE(bounce->IsPlaying());
    }
    Frames(12);  // over 1 s the bounce dies away at the resting scale
    EXPECT_NEAR(go->transform()->localScale().x, 1.f, 1e-3f);
    EXPECT_FALSE(bounce->IsKilled());
}

}  // namespace
