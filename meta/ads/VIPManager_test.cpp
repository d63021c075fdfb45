#include "meta/ads/VIPManager.h"

#include <gtest/gtest.h>

#include "engine/core/PlayerPrefs.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "framework/Utility/GlobalTimer.h"
#include "meta/testing/ServicesFixture.h"

namespace {

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;

class VIPManagerTest : public meta_testing::ServicesFixture {
protected:
    // Runs the paced attempt to its end; true when it asked for an interstitial.
    bool RunGate() {
        std::size_t before = Network().Shows().size();
        engine::Executor exec;
        exec.Add(VIPManager::TryShowInterstitialAdsRunner());
        for (int i = 0; i < 50 && !exec.IsFinished(); ++i) {
            Frame(0.1f);
            exec.Resume(0.1f);
        }
        EXPECT_TRUE(exec.IsFinished());
        return Network().Shows().size() > before;
    }
    void PastFirstDay() { engine::PlayerPrefs::SetInt("LaunchTime", ZelkorGames::GlobalTimer::CurrentTimeStamp() - 200000); }
    void InitFront() {
        AdFactory::Instance()->Init(std::make_shared<ApplovinAdManager>("", "r", "i", "b"));
    }
};

TEST_F(VIPManagerTest, PlayCountersAreStoredAndTheFirstPlayStampsItsTime) {
    EXPECT_EQ(VIPManager::PlayGameTime(), 0);
    VIPManager::AddPlaySongTime();
    std::int32_t stamp = VIPManager::FirstOpenGameTime();
    EXPECT_NEAR(stamp, ZelkorGames::GlobalTimer::CurrentTimeStamp(), 2);
    VIPManager::SetFirstOpenGameTime(5);
    VIPManager::AddPlaySongTime();
    EXPECT_EQ(VIPManager::FirstOpenGameTime(), 5);  // only the first play stamps
    VIPManager::AddPassSongTime();
    VIPManager::AddLaunchGameTime();
    VIPManager::AddLaunchGameTime();
    EXPECT_EQ(PlayerPrefsProvider::GetInt("PlayGameTime"), 2);
    EXPECT_EQ(PlayerPrefsProvider::GetInt("PassSongTime"), 1);
    EXPECT_EQ(PlayerPrefsProvider::GetInt("LaunchGameTime"), 2);
    auto snapshot = PlayerPrefsProvider::GetSnapShot();
    EXPECT_NE(snapshot.intData.Find("PlayGameTime"), nullptr);
    EXPECT_NE(snapshot.intData.Find("PP_FirstOpenGameTime"), nullptr);
}

TEST_F(VIPManagerTest, InterstitialGateChecksEachConditionInTurn) {
    InitFront();
    for (int i = 0; i < 3; ++i) VIPManager::AddPlaySongTime();
    EXPECT_FALSE(RunGate());  // first day (nothing stored counts as now)
    PastFirstDay();
    EXPECT_FALSE(RunGate());  // only 3 finished plays
    VIPManager::AddPlaySongTime();
    EXPECT_TRUE(RunGate());  // cool-down starts at 0, so the first of a run may show
    EXPECT_FALSE(RunGate());  // the success restarted the 30 s cool-down
    VIPManager::insterstialLastTimeStamp = ZelkorGames::GlobalTimer::CurrentTimeStamp() - 30;
    EXPECT_TRUE(RunGate());
}

TEST_F(VIPManagerTest, FailedInterstitialLeavesTheCoolDownAlone) {
    InitFront();
    PastFirstDay();
    for (int i = 0; i < 4; ++i) VIPManager::AddPlaySongTime();
    Network().ScriptResult(platform::AdFormat::Interstitial, platform::AdOutcome::Faild);
    EXPECT_TRUE(RunGate());
    EXPECT_EQ(VIPManager::insterstialLastTimeStamp, 0);
    EXPECT_TRUE(RunGate());
}

TEST_F(VIPManagerTest, GateSkipsWithoutAnInitialisedFront) {
    PastFirstDay();
    for (int i = 0; i < 4; ++i) VIPManager::AddPlaySongTime();
    EXPECT_FALSE(RunGate());
}

TEST_F(VIPManagerTest, RemoteCoolDownIsKeptOnTheDeviceButNotRead) {
    VIPManager::SetInterstitialCD(42.5f);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("InterstitialCD"), 42.5f);
    EXPECT_FLOAT_EQ(VIPManager::InterstitialCD(), 30.f);
    EXPECT_EQ(PlayerPrefsProvider::GetSnapShot().floatData.Find("InterstitialCD"), nullptr);
}

}  // namespace
