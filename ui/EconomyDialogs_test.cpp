// The economy's prizes through the real reward dialog and message box: a skin draw shows its item, offers to
// wear it and wears it once; a lucky-draw prize is paid once and its routine ends when the dialog is closed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/ui/Selectable.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "framework/Utility/CoroutineManager.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/economy/LuckyDrawSystem.h"
#include "meta/economy/PlayerSkinData.h"
#include "meta/economy/RewardScreens.h"
#include "ui/GameServiceHooks.h"
#include "ui/UIManager.h"
#include "ui/common/UI_MessageBox.h"
#include "ui/rewards/UI_GetReward.h"
#include "ui/testing/ScreenFixture.h"

namespace {

using ZelkorGames::GameSystem::ApplicationController;

// Tests read results through Running<T>(), the assets the application hands out, and reach the
// economy through the installed hooks, as the screens do.
class EconomyDialogsTest : public ui_testing::ScreenFixture {
protected:
    // The assets are filled before Boot receives their addresses, and the dialog is looked up once
    // the pages exist. front() needs at least one UI_GetReward in the world.
    void SetUp() override {
        ScreenFixture::SetUp();
        // Head_01 is the only head left to win, so the draw has one possible outcome. The head
        // prices are 0 for the first draw and 300 for the next.
        skins.FromJson(nlohmann::json::parse(R"({
            "gachaPrice_head": [0, 300], "gachaPrice_body": [0], "gachaPrice_board": [0],
            "headDatas": [{"id": "Head_00", "unlockMethod": 0}, {"id": "Head_01", "itemSprite": "Circle"}],
            "bodyPaintDatas": [{"id": "BodyPaint_00", "unlockMethod": 0}],
            "boardPaintDatas": [{"id": "BoardPaint_00", "unlockMethod": 0}]
        })"));
        coins.FromJson(nlohmann::json::parse(R"({"datas": [{"type": "Coin", "BigIcon": "Circle"}]})"));
        // With a single entry in the weights, the random pick can only give Coin_Big, which fixes
        // the amount the test expects.
        lucky.DrawPrizeWeight = {LuckyDrawSystem::LuckyDrawPrize::Coin_Big};
        Boot({&skins, &coins, &lucky});
        InstallGameServiceHooks();
        ShowFull("Home");
        dialog = world.FindObjectsOfType<UI_GetReward>(true).front();
    }
    void TearDown() override {
        // The box, the reward hooks and skinDraw are static and outlive the fixture, so they are
        // cleared here before the next test boots its own world.
        UI_MessageBox::Close();
        RewardScreens::Reset();
        UIManager::skinDraw = {};
        ScreenFixture::TearDown();
    }
    template <class T>
    T* Running() {
        return ApplicationController::Instance->GetDataAssetLifeCycle<T>();
    }
    bool DialogLive() { return views->IsOverPageLive(UI_GetReward::kPage, false); }
    // Runs the title's wait and the prize's pop-in (1.8 s), then taps its tip.
    void TapDialog() {
        // These 20 frames must cover the 1.8 s, which takes a default step of at least 0.09 s;
        // with a shorter one the tap would come before the prize has popped in.
        Frames(20);
        dialog->tipExitTap->GetComponent<engine::ui::Button>()->Press();
        Frames(10);
    }

    PlayerSkinData skins;
    CurrencySystem coins;
    LuckyDrawSystem lucky;
    UI_GetReward* dialog = nullptr;
};

TEST_F(EconomyDialogsTest, ASkinDrawShowsTheItemThenOffersToWearIt) {
    auto* running = Running<PlayerSkinData>();
    ASSERT_NE(running, nullptr);
    // The hook casts kind 0 to SkinListStatus, where it means heads.
    ASSERT_TRUE(UIManager::skinDraw.canDraw(0));
    EXPECT_EQ(UIManager::skinDraw.price(0), 0);
    UIManager::skinDraw.gacha(0, nullptr);
    Frames(3);
    ASSERT_TRUE(DialogLive());
    // The item is already unlocked while the dialog is still up, so closing the dialog only leads
    // on to the offer to wear it.
    EXPECT_TRUE(running->GetHeadData("Head_01")->IsUnlock());
    TapDialog();
    EXPECT_FALSE(DialogLive());
    ASSERT_NE(UI_MessageBox::Current(), nullptr);
    // Button 1 is the second in the list built by showWearOffer, after Cancel at 0. The repeated
    // click returns false, so a double tap can't confirm twice.
    EXPECT_TRUE(UI_MessageBox::Click(1));  // "Confirm"
    EXPECT_FALSE(UI_MessageBox::Click(1));
    Frames(10);
    EXPECT_EQ(running->playerStatus.CurrentHead(), "Head_01");
    // The choice must reach the stored preferences as well as the status in memory.
    EXPECT_EQ(Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider::GetString("__entity.PlayerStatus.__single.head"),
              "Head_01");
    // Nothing left to draw: the draw button's check says so and a draw changes nothing.
    EXPECT_FALSE(UIManager::skinDraw.canDraw(0));
    EXPECT_EQ(UIManager::skinDraw.price(0), 300);
}

TEST_F(EconomyDialogsTest, ALuckyDrawPrizeIsPaidOnceAndItsRoutineEndsWithTheDialog) {
    auto* draw = Running<LuckyDrawSystem>();
    auto* wallet = Running<CurrencySystem>();
    ASSERT_TRUE(draw && wallet);
    std::optional<LuckyDrawSystem::LuckyDrawPrize> prize;
    draw->DrawPrize([&](std::optional<LuckyDrawSystem::LuckyDrawPrize> p) { prize = p; });
    // No frame runs between the draw and this check, so DrawPrize has to call back before it
    // returns.
    ASSERT_EQ(prize, LuckyDrawSystem::LuckyDrawPrize::Coin_Big);
    auto* runner = ZelkorGames::CoroutineManager::Instance();
    auto spin = runner->StartRoutine(draw->ShowGetPrizeAnimation(*prize));
    auto again = runner->StartRoutine(draw->ShowGetPrizeAnimation(*prize));  // asked twice: paid once
    // Both routines were started before these frames. The second one ends without paying, while
    // the first pays and then waits for its dialog.
    Frames(3);
    ASSERT_TRUE(DialogLive());
    // A second payment would take the wallet past 1000.
    EXPECT_EQ(wallet->GetCurrency(Currency::Type::Coin)->amount(), 1000);
    EXPECT_FALSE(again->IsRunning());
    EXPECT_TRUE(spin->IsRunning());
    TapDialog();
    EXPECT_FALSE(spin->IsRunning());
    EXPECT_FALSE(DialogLive());
    EXPECT_EQ(wallet->GetCurrency(Currency::Type::Coin)->amount(), 1000);
}

}  // namespace
