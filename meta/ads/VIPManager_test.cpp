/*
 * Exercises the static VIPManager end to end: play counters, interstitial gates, rewarded ads, the
 * rate prompt and the timed coin doubling. The fixture supplies the ad network, the notifications
 * and the frames, while a clock set by hand decides what "now" is for each stored stamp. Ad tests
 * first bring up the ad front and let its preloads finish, then open the gates and run an attempt.
 * Results are read back through VIPManager and also straight from the two preference stores,
 * because some values belong in the cloud snapshot and others must stay on the device.
 */
#include "meta/ads/VIPManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "framework/Utility/GlobalTimer.h"
#include "meta/testing/ServicesFixture.h"

namespace {

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;
using namespace std::chrono;

class VIPManagerTest : public meta_testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        SetNow(start);
    }
    // The system clock stands at t; the shared stamp is read from it again.
    void SetNow(system_clock::time_point t) {
        // The lambda holds its own copy of t, so the clock does not move while frames run and
        // stamps can be compared for equality.
        ZelkorGames::GameSystem::Utility::SetClock([t] { return t; });
        ZelkorGames::GlobalTimer::ResetTimeStamp();
    }
    std::int32_t Stamp() const { return ZelkorGames::GlobalTimer::CurrentTimeStamp(); }
    // Runs the paced attempt to its end; true when it asked for an interstitial.
    bool RunGate() {
        // The network's list of shows grows across attempts, so only a rise against this count
        // tells whether this attempt asked for an ad.
        std::size_t before = Network().Shows().size();
        engine::Executor exec;
        exec.Add(VIPManager::TryShowInterstitialAdsRunner());
        // At most 100 steps of 0.1 s, so an attempt that never ends fails the expectation below
        // instead of hanging the test.
        for (int i = 0; i < 100 && !exec.IsFinished(); ++i) {
            Frame(0.1f);
            exec.Resume(0.1f);
        }
        EXPECT_TRUE(exec.IsFinished());
        return Network().Shows().size() > before;
    }
    // One second more than a day: a launch exactly 86400 seconds ago still counts as the first
    // day.
    void PastFirstDay() { engine::PlayerPrefs::SetInt("LaunchTime", Stamp() - 86401); }
    void InitFront() {
        AdFactory::FixedLoadingTime = 0.25f;
        AdFactory::Instance()->Init(std::make_shared<ApplovinAdManager>("", "r", "i", "b"));
        AdFactory::Instance()->PreLoadInterstitialAds("");
        AdFactory::Instance()->PreLoadRewardedAd({""});
        // Gives both preloads time to finish, since the tests ask for an ad right after this.
        Frames(6);
    }
    void Plays(int n) {
        // Goes through the real counter, so from a zero count the first call also stores the
        // first-play stamp.
        for (int i = 0; i < n; ++i) VIPManager::AddPlaySongTime();
    }

    const system_clock::time_point start = system_clock::time_point(seconds(1'700'000'000));
};

TEST_F(VIPManagerTest, PlayCountersAreStoredAndTheFirstPlayStampsItsTime) {
    EXPECT_EQ(VIPManager::PlayGameTime(), 0);
    VIPManager::AddPlaySongTime();
    EXPECT_EQ(VIPManager::FirstOpenGameTime(), Stamp());
    // 5 is a value the clock here cannot give, so a second stamping by the next play would show.
    VIPManager::SetFirstOpenGameTime(5);
    VIPManager::AddPlaySongTime();
    EXPECT_EQ(VIPManager::FirstOpenGameTime(), 5);  // only the first play stamps
    VIPManager::AddPassSongTime();
    VIPManager::AddLaunchGameTime();
    VIPManager::AddLaunchGameTime();
    // Read by key and not through VIPManager, which ties the counters to the names they are stored
    // under.
    EXPECT_EQ(PlayerPrefsProvider::GetInt("PlayGameTime"), 2);
    EXPECT_EQ(PlayerPrefsProvider::GetInt("PassSongTime"), 1);
    EXPECT_EQ(PlayerPrefsProvider::GetInt("LaunchGameTime"), 2);
}

TEST_F(VIPManagerTest, CountersAndTheRateFlagTravelWithTheCloudSaveAndTheDoublingStampsDoNot) {
    VIPManager::AddPlaySongTime();
    VIPManager::SetRateShowed();
    VIPManager::StartFreeDouble(0, 0, 0);
    auto snapshot = PlayerPrefsProvider::GetSnapShot();
    for (const char* key : {"PlayGameTime", "PP_FirstOpenGameTime", "showrate"})
        EXPECT_NE(snapshot.intData.Find(key), nullptr) << key;
    for (const char* key : {"LastAdTimeStamp", "NextFreeDoubleTimeStamp"})
        EXPECT_EQ(snapshot.intData.Find(key), nullptr) << key;
    // Proves that the key was written at all; without this, its absence from the snapshot would
    // show nothing.
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("LastAdTimeStamp"));
}

TEST_F(VIPManagerTest, InterstitialGatesInTheirOrder) {
    InitFront();
    struct Case {
        const char* name;
        bool firstDay;
        int plays;
        bool coolDownOver;
        bool shown;
    };
    // Each refused row closes one gate and leaves the other two open, so the refusal can only come
    // from the gate it names.
    const Case cases[] = {
        {"first day", true, 4, true, false},
        {"three finished plays", false, 3, true, false},
        {"cool-down running", false, 4, false, false},
        {"every gate open", false, 4, true, true},
        {"the fifth play after the first day", false, 5, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The two values sit on either side of the limit: 86400 seconds is still the first day,
        // 86401 is past it.
        engine::PlayerPrefs::SetInt("LaunchTime", c.firstDay ? Stamp() - 86400 : Stamp() - 86401);
        PlayerPrefsProvider::SetInt("PlayGameTime", c.plays);
        // 29 seconds ago is one second short of the 30-second cool-down; 0 puts the last ad far in
        // the past.
        VIPManager::insterstialLastTimeStamp = c.coolDownOver ? 0 : Stamp() - 29;
        EXPECT_EQ(RunGate(), c.shown);
        Frames(6);  // the shown unit loads again
    }
}

TEST_F(VIPManagerTest, GateSkipsWithoutAnInitialisedFront) {
    // The day and play gates are opened first, so the refusal cannot be blamed on them.
    PastFirstDay();
    Plays(4);
    engine::LogCapture capture;
    EXPECT_FALSE(RunGate());
    EXPECT_FALSE(capture.Contains("Require to show ads"));
}

TEST_F(VIPManagerTest, OnlyAShownInterstitialRestartsTheCoolDown) {
    InitFront();
    PastFirstDay();
    Plays(4);
    // Right after the start the first interstitial is limited by the other gates only.
    Network().ScriptResult(platform::AdFormat::Interstitial, platform::AdOutcome::Faild);
    // True even though the ad fails, because RunGate counts requests to the network and not their
    // outcome.
    EXPECT_TRUE(RunGate());
    EXPECT_EQ(VIPManager::insterstialLastTimeStamp, 0);
    Frames(6);
    EXPECT_TRUE(RunGate());  // the failure left the cool-down alone
    EXPECT_EQ(VIPManager::insterstialLastTimeStamp, Stamp());
    Frames(6);
    EXPECT_FALSE(RunGate());
    // Exactly 30 seconds after the stamp is enough, while 29 is refused in the gate cases, so the
    // limit is inclusive.
    SetNow(start + seconds(30));
    EXPECT_TRUE(RunGate());
}

TEST_F(VIPManagerTest, EveryRewardedEndRestartsTheCoolDownAfterTheCallerHeardIt) {
    InitFront();
    for (auto outcome : {platform::AdOutcome::Success, platform::AdOutcome::Declined, platform::AdOutcome::Faild}) {
        // Without this reset the stamp of the previous outcome would already satisfy the check at
        // the end of the round.
        VIPManager::insterstialLastTimeStamp = 0;
        Network().ScriptResult(platform::AdFormat::Rewarded, outcome);
        engine::LogCapture capture;
        std::optional<RewardResult> got;
        std::int32_t stampWhenCalled = -1;
        VIPManager::TryShowRewardedAds(
            [&](RewardResult r) {
                got = r;
                // Records the stamp as the caller sees it; it must still be 0, so the cool-down is
                // restarted only after this callback.
                stampWhenCalled = VIPManager::insterstialLastTimeStamp;
            },
            "", "ShopAdSoda_ShopAdSoda", "ShopAdSoda");
        EXPECT_TRUE(capture.Contains("ShowAds"));
        Frames(30);
        ASSERT_TRUE(got);
        // The two enums are compared by number, so these three outcomes must keep the same values
        // in both.
        EXPECT_EQ(static_cast<int>(*got), static_cast<int>(outcome));
        EXPECT_EQ(stampWhenCalled, 0);
        EXPECT_EQ(VIPManager::insterstialLastTimeStamp, Stamp());
        EXPECT_EQ(Network().Shows().back().label, "ShopAdSoda");
        Frames(6);
    }
}

TEST_F(VIPManagerTest, RatePromptRule) {
    struct Case {
        int shown;
        int passed;
        bool firstDay;
        bool allowed;
    };
    // The prompt needs all three: not shown before, at least two passed songs and the first day
    // over. Only the first row has them; every other row breaks exactly one.
    const Case cases[] = {
        {0, 2, false, true}, {0, 1, false, false}, {0, 5, true, false}, {1, 5, false, false},
    };
    for (const auto& c : cases) {
        PlayerPrefsProvider::SetInt("showrate", c.shown);
        PlayerPrefsProvider::SetInt("PassSongTime", c.passed);
        engine::PlayerPrefs::SetInt("LaunchTime", c.firstDay ? Stamp() - 10 : Stamp() - 86401);
        EXPECT_EQ(VIPManager::AllowToShowRate(), c.allowed) << c.shown << " " << c.passed << " " << c.firstDay;
    }
    // The last row left five passed songs and an old launch time, so after this reset only the
    // flag set by SetRateShowed can refuse.
    PlayerPrefsProvider::SetInt("showrate", 0);
    VIPManager::SetRateShowed();
    EXPECT_FALSE(VIPManager::AllowToShowRate());
}

TEST_F(VIPManagerTest, FreeDoublingLastsTenMinutesAndComesBackAfterEightHoursWithItsReminder) {
    int sounds = 0, raised = 0;
    VIPManager::playRewardSound = [&] { ++sounds; };
    engine::Connection c = VIPManager::OnDoAdLimitDouble().Connect([&] { ++raised; });
    // -999 stands for "never started"; it must read as free doubling available and as no doubling
    // running.
    EXPECT_EQ(VIPManager::NextAvailableFreeDoubleTime(), -999);
    EXPECT_EQ(VIPManager::NextDoubleRewardEffectTime(), -999);
    EXPECT_TRUE(VIPManager::IsFreeCoinDoubleAvailable());
    EXPECT_FALSE(VIPManager::IsCoinRequireDouble());

    VIPManager::StartFreeDouble(0, 0, 0);
    EXPECT_EQ(VIPManager::NextDoubleRewardEffectTime(), Stamp() + 600);
    EXPECT_EQ(VIPManager::NextAvailableFreeDoubleTime(), Stamp() + 28800);
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(raised, 1);
    // Due now + 8 hours as an instant, whatever the device's zone.
    const auto* reminder = Notifications().Find(1547486);
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(reminder->due, start + seconds(28800));

    // Probes each limit from both sides. The doubling is already over at second 600, while the
    // free one is available again at second 28800 itself.
    const std::pair<int, std::pair<bool, bool>> later[] = {
        // seconds after the start: doubled now, free doubling available
        {599, {true, false}}, {600, {false, false}}, {28799, {false, false}}, {28800, {false, true}}};
    for (const auto& [after, expected] : later) {
        SetNow(start + seconds(after));
        EXPECT_EQ(VIPManager::IsCoinRequireDouble(), expected.first) << after;
        EXPECT_EQ(VIPManager::IsFreeCoinDoubleAvailable(), expected.second) << after;
    }
    // Taking it again moves the one reminder.
    VIPManager::StartFreeDouble(0, 0, 0);
    // The loop left the clock at start + 28800, so the second reminder is due 28800 seconds after
    // that, under the same id.
    EXPECT_EQ(Notifications().Pending().size(), 1u);
    EXPECT_EQ(Notifications().Find(1547486)->due, start + seconds(28800 + 28800));
}

TEST_F(VIPManagerTest, ANewDoublingReplacesTheRunningOne) {
    VIPManager::DoAdLimitDouble(0, 0, 0, true);
    SetNow(start + seconds(300));
    VIPManager::DoAdLimitDouble(0, 0, 0, true);
    // The first doubling still had 300 of its 600 seconds left; adding the new one to it would
    // give 900.
    EXPECT_EQ(VIPManager::NextDoubleRewardEffectTime(), Stamp() + 600);  // not 900 from now
    EXPECT_TRUE(Notifications().Pending().empty());                     // only the free doubling has a reminder
}

TEST_F(VIPManagerTest, AFailingNotificationServiceLeavesTheDoublingStanding) {
    Notifications().SetFailing(true);
    EXPECT_NO_THROW(VIPManager::StartFreeDouble(0, 0, 0));
    // The notification error must not undo the stored stamps: the doubling runs and the next free
    // one stays blocked.
    EXPECT_TRUE(VIPManager::IsCoinRequireDouble());
    EXPECT_FALSE(VIPManager::IsFreeCoinDoubleAvailable());
}

TEST_F(VIPManagerTest, RemoteCoolDownIsKeptOnTheDeviceButNotRead) {
    VIPManager::SetInterstitialCD(42.5f);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("InterstitialCD"), 42.5f);
    // The getter still answers 30 seconds after 42.5 was stored, the same limit the interstitial
    // tests rely on.
    EXPECT_FLOAT_EQ(VIPManager::InterstitialCD(), 30.f);
    EXPECT_EQ(PlayerPrefsProvider::GetSnapShot().floatData.Find("InterstitialCD"), nullptr);
}

}  // namespace
