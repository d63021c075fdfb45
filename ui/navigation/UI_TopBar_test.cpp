#include "ui/navigation/UI_TopBar.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/Utility/CoroutineManager.h"
#include "game/play/MainGamePlayData.h"
#include "meta/economy/PlayerSystem.h"

namespace {

class TopBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        ZelkorGames::CoroutineManager::ResetForNewWorld();
        bar = world.CreateGameObject("topbar")->AddComponent<UI_TopBar>();
        bar->playerSystem = &player;
        bar->mainGamePlayData = &play;
        bar->expSliderbar = world.CreateGameObject("exp")->AddComponent<engine::ui::Image>();
        bar->expText = world.CreateGameObject("expText")->AddComponent<engine::ui::Text>();
        bar->levelText = world.CreateGameObject("level")->AddComponent<engine::ui::Text>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Time::BeginFrame(0.1f);
            world.Tick();
        }
    }
    engine::World world;
    PlayerSystem player;
    MainGamePlayData play;
    UI_TopBar* bar = nullptr;
};

TEST_F(TopBarTest, NoAnimationAfterAQuitPlay) {
    play.isQuit = true;
    EXPECT_EQ(bar->UpdateExpAnimation(), nullptr);
}

TEST_F(TopBarTest, BarMovesToTheNewValueInsideTheLevel) {
    player.LastLevel = player.CurrentLevel = 3;
    player.LastLeftExp = 100;
    player.LastLevelRequirdExp = player.CurrentLevelRequirdExp = 400;
    player.CurrentLeftExp = 300;
    auto handle = bar->UpdateExpAnimation();
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(handle->IsRunning());
    EXPECT_FLOAT_EQ(bar->expSliderbar->fillAmount(), 0.25f);
    Frames(4);
    EXPECT_TRUE(handle->IsRunning());  // 0.8 s
    Frames(6);
    EXPECT_FALSE(handle->IsRunning());
    EXPECT_FLOAT_EQ(bar->expSliderbar->fillAmount(), 0.75f);
    EXPECT_EQ(bar->expText->text(), "300/400");
    EXPECT_EQ(bar->levelText->text(), "<cspace=-3><voffset=13><size=25>Lv </size></voffset></cspace>3");
}

TEST_F(TopBarTest, ALevelRiseFillsTheOldLevelThenTheNewOneAndOutlivesTheBar) {
    player.LastLevel = 3;
    player.CurrentLevel = 5;
    player.LastLeftExp = 100;
    player.LastLevelRequirdExp = 400;
    player.CurrentLeftExp = 250;
    player.CurrentLevelRequirdExp = 1000;
    auto handle = bar->UpdateExpAnimation();
    ASSERT_NE(handle, nullptr);
    Frames(10);
    EXPECT_TRUE(handle->IsRunning());  // second tween
    EXPECT_EQ(bar->levelText->text(), "<cspace=-3><voffset=13><size=25>Lv </size></voffset></cspace>5");
    Frames(10);
    EXPECT_FALSE(handle->IsRunning());
    EXPECT_FLOAT_EQ(bar->expSliderbar->fillAmount(), 0.25f);
    EXPECT_EQ(bar->expText->text(), "250/1000");

    auto again = bar->UpdateExpAnimation();
    world.Destroy(bar->gameObject());  // the runner is not the bar's
    Frames(3);
    EXPECT_TRUE(again->IsRunning());
    Frames(20);
    EXPECT_FALSE(again->IsRunning());
}

}  // namespace
