// The UI manager on the game's real pages: every page the play's screens name resolves, the first-visit hint,
// the skin draw's payment and the share of the last clip.
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "meta/economy/CurrencySystem.h"
#include "platform/native/NativePlugin.h"
#include "ui/testing/ScreenFixture.h"

namespace {

using platform::AdFormat;
using platform::AdOutcome;

// Runs a manager against a scripted advert network and a real coin balance, and collects the names
// of logged analytics events in the order they arrive.
class UIManagerTest : public ui_testing::ScreenFixture {
protected:
    // The advert manager, event hook and coin entry are in place before Boot. The coin system is
    // then taken from the application controller, so the tests work on the one the application
    // uses and not on the asset passed in.
    void SetUp() override {
        ScreenFixture::SetUp();
        AdFactory::FixedLoadingTime = 0.25f;
        AdFactory::Instance()->Init(std::make_shared<ApplovinAdManager>("", "reward_unit", "inter_unit", "banner_unit"));
        AnalyticsManager::LogCustomEventImpl = [this](const std::string& name, const AnalyticsParameters&) { events.push_back(name); };
        currencyAsset.datas.emplace_back(Currency::Type::Coin);
        Boot({&currencyAsset});
        coins = ZelkorGames::GameSystem::ApplicationController::Instance->GetDataAssetLifeCycle<CurrencySystem>();
    }
    void TearDown() override {
        // The hooks are static and outlive the manager, and the draw test fills them with lambdas
        // that refer to its locals. Leaving them set would let a later test call into a finished
        // one.
        UIManager::skinDraw = {};
        ScreenFixture::TearDown();
    }
    UIManager* Manager() {
        auto* ui = world.CreateGameObject("UIManager")->AddComponent<UIManager>();
        // Handed over directly, since the draw only needs the coins; without it the payment would
        // go straight to an advert.
        ui->currencySystem = coins;
        return ui;
    }
    int Coins() { return coins->GetCurrency(Currency::Type::Coin)->amount(); }

    CurrencySystem currencyAsset;
    CurrencySystem* coins = nullptr;
    std::vector<std::string> events;
};

TEST_F(UIManagerTest, EveryPageAndStateThePlaysScreensNameResolves) {
    for (const char* page : {"Home", "Skin", "SongList_Full", "Workshop", "Store", "Result", "SettingWindow", "PackList",
                             "Tutorial_NoteHit", "Tutorial_NotePath", "Tutorial_NoteTap", "Tutorial_Skin", "Credit", "Share",
                             "Loading", "SongList_Overlay", "SelectMusicSource", "LuckyDrawInfo", "GetReward", "SongLoading",
                             "Continue", "TimeSoda", "UserLevelUp", "NavigationBar", "MessageBox", "MessageBubble", "LazyLoading"})
        EXPECT_TRUE(views->IsViewPageExsit(page)) << page;
    ShowFull("Result");
    EXPECT_EQ(views->currentViewState->name, "Result");
    EXPECT_NE(views->GetViewPageElementByName("Result", "HomeSideBtns"), nullptr);
}

TEST_F(UIManagerTest, TheSkinHintShowsOnceOnTheFirstVisitAndLeavesWithTheNextPage) {
    auto* ui = Manager();
    // Gives Start and the waiting routine time to run; the subscription only exists after that.
    Frames(2);
    ASSERT_TRUE(ui->hintsWatched());
    ShowFull("Skin");
    EXPECT_TRUE(views->IsOverPageLive("Tutorial_Skin", false));
    ShowFull("SongList_Full");
    EXPECT_FALSE(views->IsOverPageLive("Tutorial_Skin", false));
    EXPECT_EQ(std::count(events.begin(), events.end(), "show_Songlist"), 1);
    // Same trigger page again: the stored flag from the first visit must keep the hint away.
    ShowFull("Skin");
    EXPECT_FALSE(views->IsOverPageLive("Tutorial_Skin", false));
    // Every hint shown: a new manager watches no page changes.
    auto* later = Manager();
    Frames(2);
    EXPECT_FALSE(later->hintsWatched());
}

TEST_F(UIManagerTest, TheSkinDrawSpendsCoinsOnlyWhenSomethingIsLeftToDraw) {
    // One starting balance and advert answer, followed by the balance, number of draws and number
    // of adverts expected afterwards.
    struct Case {
        int coins;
        bool left;
        AdOutcome advert;
        int coinsAfter, draws, adverts;
    };
    const Case cases[] = {
        {300, true, AdOutcome::Success, 0, 1, 0},      // exactly the price: all of it spent
        {299, true, AdOutcome::Success, 299, 1, 1},    // one coin short: an advert draws instead
        {299, true, AdOutcome::Declined, 299, 0, 1},   // an advert not watched draws nothing
        {300, false, AdOutcome::Success, 300, 0, 0},   // nothing left: no coins, no advert
    };
    auto* ui = Manager();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << (c.left ? " left" : " none left"));
        // Empties the balance and then adds the case's amount, so what the previous case left over
        // can't change the result.
        coins->GetCurrency(Currency::Type::Coin)->Consume(Coins());
        coins->AddCurrency(Currency::Type::Coin, c.coins, "test");
        int draws = 0;
        // The network's list keeps growing across the cases, so only the difference belongs to
        // this one.
        const std::size_t advertsBefore = Network().Shows().size();
        UIManager::skinDraw.selectedKind = [] { return 2; };
        // Only kind 2 costs 300 and only kind 2 counts as a draw below. A handler that lost the
        // selected kind would take 1 coin and leave the draw count at 0.
        UIManager::skinDraw.price = [](int kind) { return kind == 2 ? 300 : 1; };
        UIManager::skinDraw.canDraw = [&](int) { return c.left; };
        UIManager::skinDraw.gacha = [&](int kind, engine::Transform*) { draws += kind == 2; };
        // Scripted only for the cases that expect an advert, the two with 299 coins.
        if (c.adverts > 0) Network().ScriptResult(AdFormat::Rewarded, c.advert);
        ui->OnGachaSkinClick(nullptr);
        Frames(25);  // the advert answers
        EXPECT_EQ(Coins(), c.coinsAfter);
        EXPECT_EQ(draws, c.draws);
        EXPECT_EQ(Network().Shows().size() - advertsBefore, static_cast<std::size_t>(c.adverts));
    }
}

TEST_F(UIManagerTest, SharingWithoutARecordedClipTellsThePlayerInsteadOfFailing) {
    auto* ui = Manager();
    auto* native = platform::PlatformServices::Native();
    ASSERT_NE(native, nullptr);
    // There is no hook and no recorded clip, so the path is empty and the handler stops at the
    // toast without trying to share.
    ui->OnShareClick(nullptr);
    EXPECT_TRUE(native->Shares().empty());
    ASSERT_EQ(native->Toasts().size(), 1u);
    EXPECT_EQ(native->Toasts().back(), platform::Localization::GetTranslation("ShareNoGif"));
    // A clip whose file went missing is no share either.
    const std::string clip = (dataDir / "last.gif").string();
    // Now the path is set but no such file exists. The count of toasts goes from 1 to 2 and the
    // list of shares stays empty.
    ui->gifPath = [clip] { return clip; };
    ui->OnShareClick(nullptr);
    EXPECT_TRUE(native->Shares().empty());
    EXPECT_EQ(native->Toasts().size(), 2u);
    // Six bytes, just the GIF signature, are enough here: the share needs the file to exist. The
    // temporary stream closes it before the click.
    std::ofstream(clip) << "GIF89a";
    ui->OnShareClick(nullptr);
    ASSERT_EQ(native->Shares().size(), 1u);
    EXPECT_EQ(native->Shares()[0].mediaPath, clip);
    EXPECT_EQ(native->Shares()[0].subject, platform::Localization::GetTranslation("AppName"));
}

}  // namespace
