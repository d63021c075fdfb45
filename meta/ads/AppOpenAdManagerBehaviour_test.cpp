/*
 * Checks the app-open flow on the fixture's scripted network, in frames of 0.1 s by default. Loads
 * end at scripted times while the poll tries every 0.2 s, so the number of frames a test steps
 * decides what has happened when it looks. Create makes the component first and scripts the
 * failing loads after it, before a frame has run. The last test leaves ads aside and moves the
 * clock to measure foreground time.
 */
#include "meta/ads/AppOpenAdManagerBehaviour.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "meta/services/ServiceAPI.h"
#include "meta/testing/ServicesFixture.h"

namespace {

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;
using platform::AdStep;

class AppOpenAdsTest : public meta_testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        ServiceAPI().RegisterAnalyticsImpl();
        // Awake reads this count while the component is being created, so it must be stored before
        // the first call of Instance.
        PlayerPrefsProvider::SetInt("PlayGameTime", 3);  // a player who has played
    }
    // Creates the manager (its slots load from the next frame on) and makes the loads of these slots fail.
    AppOpenAdManagerBehaviour* Create(std::initializer_list<int> failingSlots) {
        auto* ads = AppOpenAdManagerBehaviour::Instance();
        for (int s : failingSlots) Network().ScriptLoad(ads->GetPlacementByIndex(s), {false, 0.1f, "No fill"});
        return ads;
    }
    // Compares whole texts, so a longer message that contains the text isn't counted.
    int Count(const engine::LogCapture& c, const std::string& text) const {
        int n = 0;
        for (const auto& l : c.Lines()) n += l.text == text;
        return n;
    }
    std::size_t AppOpenShows() {
        std::size_t n = 0;
        for (const auto& s : Network().Shows()) n += s.format == platform::AdFormat::AppOpen;
        return n;
    }
};

TEST_F(AppOpenAdsTest, APlayerWhoNeverPlayedGetsNoPoll) {
    PlayerPrefsProvider::SetInt("PlayGameTime", 0);
    // Set up before Instance, since the warning is logged during creation.
    engine::LogCapture capture;
    auto* ads = AppOpenAdManagerBehaviour::Instance();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Splash ad return due to first time launch"));
    EXPECT_FALSE(ads->tryShowAdCoroutine);
    Frames(20);
    EXPECT_EQ(AppOpenShows(), 0u);
    EXPECT_EQ(Count(capture, "No available to show"), 0);
}

TEST_F(AppOpenAdsTest, WithNothingLoadedThePollGivesUpAfter41Steps) {
    engine::LogCapture capture;
    Create({0, 1, 2});
    // Ten seconds, enough to pass the 8 s limit. One try falls at time 0 and one after each of
    // forty waits; the next addition passes 8 and the check ends the poll before another try.
    Frames(100);
    EXPECT_EQ(Count(capture, "No available to show"), 41);  // forty additions of 0.2 stay just below 8
    EXPECT_EQ(Count(capture, "Auto try show ad splash stop due to time out"), 1);
    EXPECT_EQ(Count(capture, "Failed to load the ad. (reason: No fill)"), 3);
    // The budget is spent for the run: a later request ends at once.
    AppOpenAdManagerBehaviour::Instance()->TryShowAdOnceAdIsAvailable();
    EXPECT_EQ(Count(capture, "Auto try show ad splash stop due to time out"), 2);
}

TEST_F(AppOpenAdsTest, AnAdThatLoadsLateIsShownAtTheNextPollStepAndThePollEnds) {
    auto* ads = Create({0, 2});
    Network().ScriptLoad(ads->GetPlacementByIndex(1), {true, 1.2f, {}});  // after the SDK start: 1.3 s
    // The tries fall on multiples of 0.2 s. The ad arrives at 1.3 s, just after the try at 1.2 s,
    // so 13 frames leave it waiting in slot 1 and the 14th shows it.
    Frames(13);
    EXPECT_EQ(AppOpenShows(), 0u);
    ASSERT_TRUE(ads->adCaches[1]);
    Frames(1);  // the poll step at 1.4 s
    EXPECT_EQ(AppOpenShows(), 1u);
    EXPECT_EQ(ads->lastShowAd, 1);
    // ShowAdIfAvailable stops the poll itself, which also resets the handle.
    EXPECT_FALSE(ads->tryShowAdCoroutine);
    EXPECT_FALSE(ads->adCaches[1]);  // it left its slot
}

TEST_F(AppOpenAdsTest, ADismissedAdReloadsTheSlotItWasShownFrom) {
    auto* ads = Create({0, 2});
    Network().ScriptShow(ads->GetPlacementByIndex(1), {0.001, {{AdStep::Hidden, 5}}});
    engine::LogCapture capture;
    Frames(8);  // loaded at 0.6 s, shown at the poll step then, on screen from the next frame
    ASSERT_EQ(AppOpenShows(), 1u);
    EXPECT_TRUE(ads->isShowingAd);
    // Another slot loads while the ad is on screen; the dismissal still belongs to slot 1.
    ads->LoadAd(0);
    Frames(12);
    EXPECT_FALSE(ads->isShowingAd);
    EXPECT_TRUE(capture.Contains("Displayed app open ad"));
    EXPECT_TRUE(capture.Contains("Closed app open ad"));
    EXPECT_TRUE(capture.Contains("Received paid event. (currency: USD, value: 1000"));
    ASSERT_TRUE(ads->adCaches[1]);
    EXPECT_EQ(ads->adCaches[1]->adUnit(), ads->AppPlacement_Second);
    EXPECT_EQ(ads->lastShowAd, -1);
    // The impression is the one step of the ad that goes to analytics; opening, payment and
    // closing are written to the log alone.
    EXPECT_EQ(EventNames(), std::vector<std::string>{"ads_open_sucess"});
    // The shown ad cannot be shown again by a second poll: the new one is, once.
    ads->time = 0.f;
    ads->TryShowAdOnceAdIsAvailable();
    Frames(4);
    EXPECT_EQ(AppOpenShows(), 2u);
}

TEST_F(AppOpenAdsTest, AFailedPresentationReloadsItsSlotAndOutOfRangeSlotsAreIgnored) {
    auto* ads = Create({1, 2});
    // Slots 1 and 2 get no ad, so slot 0 is the one shown, and its presentation fails.
    Network().ScriptShow(ads->GetPlacementByIndex(0), {0.0, {{AdStep::Failed, 0}}});
    engine::LogCapture capture;
    Frames(12);
    EXPECT_TRUE(capture.Contains("Failed to present the ad (reason: The ad failed to present)"));
    EXPECT_FALSE(ads->isShowingAd);
    // The poll ended when Show was called, failed or not, so no further try takes the reloaded ad
    // out of its slot.
    ASSERT_TRUE(ads->adCaches[0]);  // loaded again
    const auto loads = Network().Loads().size();
    // One below and one above the valid slots; neither may reach the network.
    ads->LoadAd(-1);
    ads->LoadAd(3);
    EXPECT_EQ(Network().Loads().size(), loads);
}

TEST_F(AppOpenAdsTest, StoppingThePollEndsIt) {
    auto* ads = Create({0, 1, 2});
    Frames(2);
    ads->StopTryShowAdOnceAdIsAvailable();
    // Starts after the stop, so tries made in the first two frames don't count.
    engine::LogCapture capture;
    Frames(10);
    EXPECT_EQ(Count(capture, "No available to show"), 0);
}

TEST_F(AppOpenAdsTest, BackgroundAndForegroundLogTheTimeSpent) {
    using namespace std::chrono;
    const auto t0 = system_clock::time_point(seconds(1'700'000'000));
    auto setNow = [](system_clock::time_point t) {
        ZelkorGames::GameSystem::Utility::SetClock([t] { return t; });
        ZelkorGames::GlobalTimer::ResetTimeStamp();
    };
    setNow(t0);
    // Keeps the poll from starting, as this test is about the pause events.
    PlayerPrefsProvider::SetInt("PlayGameTime", 0);
    AppOpenAdManagerBehaviour::Instance();
    // AppTime is static and may still hold another test's value, so the first period is made to
    // begin at t0.
    AppOpenAdManagerBehaviour::AppTime = ZelkorGames::GlobalTimer::CurrentTimeStamp();
    // The first period runs from t0 to 95 s and logs 95. The 405 s in the background are left out,
    // and the second period, from 500 to 530, logs 30.
    setNow(t0 + seconds(95));
    engine::Application::SetPaused(true);
    setNow(t0 + seconds(500));
    engine::Application::SetPaused(false);
    EXPECT_EQ(AppOpenAdManagerBehaviour::AppTime, ZelkorGames::GlobalTimer::CurrentTimeStamp());
    setNow(t0 + seconds(530));
    engine::Application::SetPaused(true);
    auto lines = AnalyticsLines("firebase");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "app_end");
    EXPECT_EQ(lines[0]["parameters"][0], (nlohmann::json{{"name", "duration"}, {"type", "real"}, {"value", 95.0}}));
    EXPECT_EQ(lines[1]["name"], "app_start");
    EXPECT_EQ(lines[2]["parameters"][0]["value"], 30.0);
}

}  // namespace
