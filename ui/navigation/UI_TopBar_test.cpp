// The top bar on its real pages: the experience animation after a play with and without a level rise, the
// level-up page and its tip, refreshing on show, the rank, and the coin counter.
#include "ui/navigation/UI_TopBar.h"

#include <gtest/gtest.h>

#include "engine/ui/Selectable.h"
#include "framework/Utility/CoroutineManager.h"
#include "framework/Utility/JuicyText.h"
#include "game/play/MainGamePlayData.h"
#include "game/play/ReferenceLinker.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/economy/PlayerSystem.h"
#include "platform/social/SocialPlatform.h"
#include "ui/navigation/UI_CurrencyBar.h"
#include "ui/testing/ScreenFixture.h"
#include "viewsystem/ViewElement.h"

namespace {

// Boots the real screens with a player and a currency asset and picks out the top bar. The tests
// set the player's numbers directly, step frames by hand and read back what the bar shows.
class TopBarTest : public ui_testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The social platform's state is static, so sign-ins and scores from one test would reach
        // the next without a reset before and after.
        platform::SocialPlatform::Reset();
        // The coin entry has to be in the asset before Boot receives it.
        currencyAsset.datas.emplace_back(Currency::Type::Coin);
        Boot({&playerAsset, &currencyAsset});
        // Tests change the instances the controller hands out, because those are the ones the
        // screens work with.
        players = ZelkorGames::GameSystem::ApplicationController::Instance->GetDataAssetLifeCycle<PlayerSystem>();
        coins = ZelkorGames::GameSystem::ApplicationController::Instance->GetDataAssetLifeCycle<CurrencySystem>();
        bar = world.FindObjectsOfType<UI_TopBar>(true).front();
        // The bar reads the fixture's own play data, so a test can turn a finished play into a
        // quit one through play.isQuit.
        bar->mainGamePlayData = &play;
    }
    void TearDown() override {
        platform::SocialPlatform::Reset();
        ScreenFixture::TearDown();
    }
    // Writes the fields without raising an event, so the bar keeps its old display until it is
    // shown again or animated.
    void Values(int lastLevel, std::int64_t lastLeft, int lastNeed, int level, std::int64_t left, int need) {
        players->LastLevel = lastLevel;
        players->LastLeftExp = lastLeft;
        players->LastLevelRequirdExp = lastNeed;
        players->CurrentLevel = level;
        players->CurrentLeftExp = left;
        players->CurrentLevelRequirdExp = need;
    }
    float Ratio() { return bar->expSliderbar->value(); }
    bool LevelUpLive() { return views->IsOverPageLive("UserLevelUp", false); }
    // Finds the page through its UI_UserLevelUp component; the linker on the same object leads to
    // the level text and the tip.
    ReferenceLinker* LevelUpLinker() { return world.FindObjectsOfType<UI_UserLevelUp>(true).front()->GetComponent<ReferenceLinker>(); }

    PlayerSystem playerAsset;
    CurrencySystem currencyAsset;
    PlayerSystem* players = nullptr;
    CurrencySystem* coins = nullptr;
    MainGamePlayData play;
    UI_TopBar* bar = nullptr;
};

TEST_F(TopBarTest, WithinTheLevelTheBarMovesToTheNewValueOnceTheResultShows) {
    // 100/400 to 300/400 within level 3, so the slider should run from 0.25 to 0.75.
    Values(3, 100, 400, 3, 300, 400);
    ShowFull("Home");
    auto handle = bar->UpdateExpAnimation();
    ASSERT_NE(handle, nullptr);
    Frames(5);
    EXPECT_TRUE(handle->IsRunning());  // waits for the result's view state
    views->ChangePage("Result");
    // Two short steps cover at most 0.1 s of the default 0.8 s tween. Eased out, that is about
    // 0.23 of the way, or a ratio near 0.37, which is why the check below uses 0.4.
    Frame(0.05f);
    Frame(0.05f);
    EXPECT_LT(Ratio(), 0.4f);  // from the value before the play
    EXPECT_GE(Ratio(), 0.25f);
    EXPECT_EQ(bar->levelText->PlainText(), "Lv 3");
    Frames(9);
    EXPECT_FLOAT_EQ(Ratio(), 0.75f);
    EXPECT_EQ(bar->expText->text(), "300/400");
    EXPECT_FALSE(handle->IsRunning());
    EXPECT_FALSE(LevelUpLive());
    // A lower level (a replay scored less) shows its own number.
    Values(3, 300, 400, 2, 50, 300);
    // The result state is already current here, so the routine starts the tween without waiting
    // for a page change.
    handle = bar->UpdateExpAnimation();
    Frames(10);
    EXPECT_EQ(bar->levelText->PlainText(), "Lv 2");
    EXPECT_FLOAT_EQ(Ratio(), 50.f / 300.f);
}

TEST_F(TopBarTest, ALevelRiseFillsTheBarOpensTheLevelUpPageAndWaitsForATap) {
    // From 300/400 on level 3 to 100/500 on level 5: one rise across two levels, which opens the
    // page once.
    Values(3, 300, 400, 5, 100, 500);
    ShowFull("Result");
    auto handle = bar->UpdateExpAnimation();
    Frames(4);
    // The first tween starts at 0.75 and still counts against the old requirement of 400.
    EXPECT_GT(Ratio(), 0.75f);  // towards a full bar of the old level
    EXPECT_NE(bar->expText->text().find("/400"), std::string::npos);
    Frames(8);
    EXPECT_TRUE(LevelUpLive());
    // Between the tweens the bar is reset to exactly 0, so no tolerance is needed.
    EXPECT_EQ(Ratio(), 0.f);
    EXPECT_EQ(bar->expText->text(), "0/500");
    ReferenceLinker* linker = LevelUpLinker();
    auto* tip = linker->Get<ZelkorGames::ViewSystem::ViewElement>("ClickTip");
    // The tip is hidden as the page starts to show, so an early tap has nothing to hit.
    EXPECT_FALSE(tip->gameObject()->activeSelf());
    Frames(6);  // the tip comes 0.4 s after the page has shown
    EXPECT_TRUE(tip->gameObject()->activeSelf());
    EXPECT_NE(linker->Get<engine::ui::Text>("levelText")->PlainText().find("Lv 5"), std::string::npos);
    Frames(10);
    EXPECT_TRUE(handle->IsRunning());  // until the player taps
    // The press sets the flag the routine polls; the page then leaves and the second tween runs up
    // to 100/500.
    linker->Get<engine::ui::Button>("ClickTip")->Press();
    Frames(10);
    EXPECT_FALSE(LevelUpLive());
    Frames(10);
    EXPECT_FALSE(handle->IsRunning());
    EXPECT_FLOAT_EQ(Ratio(), 0.2f);
    EXPECT_EQ(bar->expText->text(), "100/500");
    EXPECT_EQ(bar->levelText->PlainText(), "Lv 5");
}

TEST_F(TopBarTest, ShowingRefreshesTheBarExceptOnTheResultOfAFinishedPlay) {
    Values(0, 0, 0, 2, 10, 100);
    // The play isn't quit, so OnStartShow skips the experience and the level text stays as empty
    // as before.
    ShowFull("Result");
    EXPECT_EQ(bar->levelText->text(), "");  // kept for the animation
    play.isQuit = true;
    EXPECT_EQ(bar->UpdateExpAnimation(), nullptr);
    // Passing through a page without the bar makes Home show it anew, which runs OnStartShow
    // again.
    ShowFull("Play");  // no top bar there
    ShowFull("Home");
    EXPECT_EQ(bar->levelText->PlainText(), "Lv 2");
    EXPECT_FLOAT_EQ(Ratio(), 0.1f);
    // Before the first calculation nothing is needed yet: the bar shows 0, not NaN.
    PlayerSystem fresh;
    // The requirement is still 0 here, so a plain division would be 0/0.
    EXPECT_EQ(fresh.CurrentExpRatio(), 0.f);
}

TEST_F(TopBarTest, RankShowsOnlyForASignedInPlayerWithARankAndTheButtonSignsIn) {
    ShowFull("Home");
    EXPECT_EQ(bar->leaderBoardRankText->text(), "# --");
    // One press does two things: it opens the bubble and asks for the leaderboard, which tries to
    // sign the player in.
    bar->btnUserLeaderBoard->Press();
    EXPECT_EQ(platform::SocialPlatform::forcedSignInAttempts(), 1);
    Frames(3);
    EXPECT_TRUE(views->IsOverPageLive("MessageBubble", false));
    bar->UpdateRank();  // signed in, no score yet: rank 0
    EXPECT_EQ(bar->leaderBoardRankText->text(), "# --");
    // Others hold 500 and 50, so the player's 100 lands between them at rank 2.
    platform::SocialPlatform::otherScores()[players->googlePlayPlayerLeaderboardId] = {500, 50};
    platform::SocialPlatform::ReportScore(100, players->googlePlayPlayerLeaderboardId, nullptr);
    bar->UpdateRank();
    EXPECT_EQ(bar->leaderBoardRankText->text(), "#2");
    ASSERT_NE(bar->playerIcon->texture(), nullptr);
}

TEST_F(TopBarTest, TheAddButtonLeadsToTheStoreOrOnItToItsGoodsTabAndScrollsToTheBottom) {
    std::vector<std::string> asked;
    // The first callback selects the goods tab, the second scrolls down. They capture the local
    // list by reference while storeView is static, so it must be emptied before the test ends.
    UI_CurrencyBar::storeView = {[&] { asked.push_back("goods"); }, [&] { asked.push_back("bottom"); }};
    ShowFull("Home");
    bar->currencyBar->btnAdd->Press();
    Frames(5);
    EXPECT_EQ(views->currentViewPage->name, "Store");
    // Coming from another page, only the scroll is asked for; pressed on the store itself, the
    // button asks for the goods tab first and then the scroll.
    EXPECT_EQ(asked, std::vector<std::string>{"bottom"});
    asked.clear();
    bar->currencyBar->btnAdd->Press();
    Frames(5);
    EXPECT_EQ(views->currentViewPage->name, "Store");
    EXPECT_EQ(asked, (std::vector<std::string>{"goods", "bottom"}));
    UI_CurrencyBar::storeView = {};
}

TEST_F(TopBarTest, AGoneBarNoLongerListensToThePlayerSystem) {
    // The level-up page listens to the icon event as well, so the test compares with the count
    // from before instead of expecting zero.
    const std::size_t icon = players->OnPlayerIconLoaded.Count(), level = players->OnPlayerLevelLoaded.Count();
    ASSERT_GE(level, 1u);
    world.Destroy(bar->gameObject());
    Frame();
    EXPECT_EQ(players->OnPlayerIconLoaded.Count(), icon - 1);
    EXPECT_EQ(players->OnPlayerLevelLoaded.Count(), level - 1);
    // The handlers held a raw pointer to the bar; raising both events shows that none of them is
    // left to use it.
    EXPECT_NO_THROW(players->OnPlayerLevelLoaded.Invoke(true));
    EXPECT_NO_THROW(players->OnPlayerIconLoaded.Invoke());
}

TEST_F(TopBarTest, CoinsCountUpOnAGainAndDropAtOnceOnASpend) {
    ShowFull("Home");
    auto* counter = bar->currencyBar.get();
    ASSERT_NE(counter, nullptr);
    auto* amount = counter->JuicyText->textComponent();
    EXPECT_EQ(amount->text(), "0");
    coins->AddCurrency(Currency::Type::Coin, 30, "test");
    // The text has the full amount at once; the gain is marked by the pop running on it.
    EXPECT_EQ(amount->text(), "30");
    EXPECT_NE(counter->JuicyText->currentTextCoroutine, nullptr);  // a pop
    Frames(10);
    coins->ConsumeCurrency(Currency::Type::Coin, 12, "test");
    EXPECT_EQ(amount->text(), "18");
    // Gone, the counter no longer listens to the coins.
    world.Destroy(counter->gameObject());
    Frame();
    // The counter was the coin's only listener, so here the count goes down to zero.
    EXPECT_EQ(coins->GetCurrency(Currency::Type::Coin)->OnCurrencyChange.Count(), 0u);
}

}  // namespace
