/*
 * Runs developer actions by name and reads the effect back from the state they touch: a coin
 * balance, the next-note hint, the pending notifications, the reward scene. The fixture puts its
 * own currency system behind the options and answers null for the miner and the cloud save, so
 * actions that lack their target can be run too. The options and the hint are reached through
 * static access rather than owned by the fixture, so TearDown resets both before the base fixture
 * ends.
 */
#include "meta/devtools/DeveloperOptions.h"
#if defined(TUNEWAY_DEVELOPER)

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/play/NoteBehaviour.h"
#include "meta/ads/ApplovinAdManager.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/testing/ServicesFixture.h"
#include "platform/notifications/LocalNotifications.h"

namespace {

class DeveloperOptionsTest : public meta_testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // The tests use GetCurrency(Coin) without a null check, so the coin entry has to exist
        // before they run.
        coins.datas.emplace_back(Currency::Type::Coin);
        coins.Init();
        options().currency = [this] { return &coins; };
        options().miner = [] { return nullptr; };
        options().cloudSave = [] { return nullptr; };
    }
    void TearDown() override {
        // The currency provider captured this fixture; left in place it would hand out a pointer
        // to a destroyed object.
        options().currency = nullptr;
        options().miner = nullptr;
        options().cloudSave = nullptr;
        NoteBehaviour::SetIsIndicateNextNote(false);
        ServicesFixture::TearDown();
    }
    static DeveloperOptions& options() { return DeveloperOptions::Current(); }
    CurrencySystem coins;
};

TEST_F(DeveloperOptionsTest, PanelListsTheFifteenActionsUnderTheirCategories) {
    std::vector<std::pair<std::string, std::string>> listed;
    for (const auto& e : DeveloperOptions::Entries()) listed.emplace_back(e.category, e.name);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"CloudSave", "SignOut"},         {"Currency", "CoinZero"},         {"Mine", "Mine"},
        {"SongDataManager", "ReloadSong"}, {"Service", "LogIn"},            {"NoteBehaviour", "SetTo_Nine_Grid"},
        {"NoteBehaviour", "SetTo_New_Method"}, {"Push", "TestPush"},        {"Push", "TestPush2"},
        {"Ad", "ShowBannerAds"},          {"Ad", "RemoveBannerView"},       {"Ad", "ShowRewardedAds"},
        {"Ad", "ShowInterstitial"},       {"Ad", "ShowAdDebugger"},         {"Ad", "ATSDKChecking"}};
    // Order counts as well as content: an action added, removed or moved in Entries() fails here
    // until the list above follows.
    EXPECT_EQ(listed, expected);
    EXPECT_FALSE(options().Run("NoSuchAction"));
}

TEST_F(DeveloperOptionsTest, CoinZeroEmptiesAnyBalance) {
    for (int balance : {0, 250}) {
        SCOPED_TRACE(balance);
        coins.GetCurrency(Currency::Type::Coin)->setAmount(balance);
        EXPECT_TRUE(options().Run("CoinZero"));
        EXPECT_EQ(coins.GetCurrency(Currency::Type::Coin)->amount(), 0);
    }
}

TEST_F(DeveloperOptionsTest, NoteHintActionsSwitchTheNextNoteHint) {
    struct Case {
        const char* action;
        bool indicate;
    };
    // The last case is the telling one for SetTo_Nine_Grid: the hint is true by then, while the
    // first case may find it false already.
    for (const Case c : {Case{"SetTo_Nine_Grid", false}, Case{"SetTo_New_Method", true}, Case{"SetTo_Nine_Grid", false}}) {
        options().Run(c.action);
        EXPECT_EQ(NoteBehaviour::IsIndicateNextNote, c.indicate) << c.action;
    }
}

TEST_F(DeveloperOptionsTest, TestPushesReplaceTheirOwnPendingNotification) {
    struct Case {
        const char* action;
        int id;
        int seconds;
    };
    for (const Case c : {Case{"TestPush", 1000, 60}, Case{"TestPush2", 1001, 120}}) {
        SCOPED_TRACE(c.action);
        // Taken before the runs, so it gives a lower bound: TestPush must be due at least 60
        // seconds after this moment, however long scheduling takes.
        const auto before = std::chrono::system_clock::now();
        options().Run(c.action);
        options().Run(c.action);
        int pending = 0;
        for (const auto& n : Notifications().Pending())
            if (n.id == c.id) ++pending;
        EXPECT_EQ(pending, 1);
        const auto* n = Notifications().Find(c.id);
        ASSERT_NE(n, nullptr);
        EXPECT_GE(n->due, before + std::chrono::seconds(c.seconds));
        EXPECT_FALSE(n->title.empty());
    }
}

TEST_F(DeveloperOptionsTest, ActionsWithoutTheirTargetChangeNothingAndEndTheProgramNever) {
    // Compared as a difference, so notifications already pending do not matter.
    const int pendingBefore = static_cast<int>(Notifications().Pending().size());
    coins.GetCurrency(Currency::Type::Coin)->setAmount(40);
    engine::LogCapture capture;
    for (const char* action : {"ReloadSong", "SignOut", "Mine", "ShowAdDebugger", "ATSDKChecking"})
        EXPECT_TRUE(options().Run(action)) << action;
    EXPECT_EQ(coins.GetCurrency(Currency::Type::Coin)->amount(), 40);
    EXPECT_EQ(static_cast<int>(Notifications().Pending().size()), pendingBefore);
    EXPECT_TRUE(capture.Texts(engine::LogLevel::Error).empty());
}

TEST_F(DeveloperOptionsTest, RewardedTestAdIsTaggedWithTheTestScene) {
    options().Run("ShowRewardedAds");
    EXPECT_EQ(ApplovinAdManager::RewardScene, "Test");
}

}  // namespace

#endif
