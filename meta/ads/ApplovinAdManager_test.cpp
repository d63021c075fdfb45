/*
 * Drives the ad back end through its front on a simulated network, frame by frame, and compares
 * results with the network's records, the stored totals and the attribution lines. Set-up gives
 * the front a fresh back end; a test then scripts a load or show, preloads when the unit must be
 * ready, and steps frames until the callback answers. A script has to be in place before the
 * request that uses it. The front and the time scale are reached through static calls, so changes
 * made there can outlast a test.
 */
#include "meta/ads/ApplovinAdManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "meta/testing/ServicesFixture.h"

namespace {

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;
using platform::AdFormat;
using platform::AdStep;
using platform::ShowScript;

class ApplovinAdManagerTest : public meta_testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // Fixes the front's share of the pause before a show; the 0.45 s expected by the timing
        // tests is this 0.25 s plus 0.2 s in the back end.
        AdFactory::FixedLoadingTime = 0.25f;
        front = AdFactory::Instance();
        auto made = std::make_shared<ApplovinAdManager>("sdk-key", "reward_unit", "inter_unit", "banner_unit");
        // A non-owning pointer for direct calls; the local shared_ptr ends with this function, so
        // the object lives on through the share handed to the front.
        backEnd = made.get();
        front->Init(made);
    }
    void TearDown() override {
        // One test stops game time, and the scale is static, so it is put back before the next
        // test starts.
        engine::Time::SetTimeScale(1.f);
        ServicesFixture::TearDown();
    }
    // Loads the unit and waits for the answer.
    void Preload(AdFormat format) {
        if (format == AdFormat::Rewarded) front->PreLoadRewardedAd({""});
        else front->PreLoadInterstitialAds("");
        // The preload calls only start a load; its answer arrives on a later frame, so returning
        // at once would leave the unit not ready.
        Frames(6);
    }
    // Runs a request to its end; the result, or none when it did not end in 10 s.
    std::optional<RewardResult> Run(AdFormat format, const std::string& tag = "UnlockSong_1") {
        std::optional<RewardResult> got;
        auto done = [&got](RewardResult r) { got = r; };
        if (format == AdFormat::Rewarded) front->ShowRewardedAds(done, "", tag);
        else front->ShowInterstitialAds(done, "", tag);
        // At most 200 frames of 0.05 s, which is the 10 s limit; the loop also ends as soon as the
        // callback has filled the result.
        for (int i = 0; i < 200 && !got; ++i) Frame(0.05f);
        return got;
    }

    AdFactory* front = nullptr;
    ApplovinAdManager* backEnd = nullptr;
};

TEST_F(ApplovinAdManagerTest, AReadyRewardedAdIsShownAfterThePausesWithoutALoad) {
    Preload(AdFormat::Rewarded);
    // Counted after the preload, so an unchanged number at the end proves that the show used the
    // unit already loaded.
    const auto loads = Network().Loads().size();
    front->ShowRewardedAds(nullptr, "", "UnlockSong_1");
    Frames(8, 0.05f);
    EXPECT_TRUE(Network().Shows().empty());  // 0.40 s
    Frame(0.05f);                           // 0.45 s: 0.25 s of the front, 0.2 s of the back end
    ASSERT_EQ(Network().Shows().size(), 1u);
    EXPECT_EQ(Network().Shows()[0].adUnit, "reward_unit");
    EXPECT_EQ(Network().Loads().size(), loads);
}

TEST_F(ApplovinAdManagerTest, TheRewardCountsOnlyWhenItCameByTheCloseFrame) {
    struct Case {
        const char* name;
        ShowScript script;
        RewardResult expected;
    };
    // The number in a step is its frame. Reward and hidden may come in either order within frame 2
    // and still give Success, but hidden in frame 1 with the reward in frame 2 gives Declined: the
    // result is settled in the frame of the close.
    const Case cases[] = {
        {"reward, then hidden, same frame", {0.001, {{AdStep::Reward, 2}, {AdStep::Hidden, 2}}}, RewardResult::Success},
        {"hidden, then reward, same frame", {0.001, {{AdStep::Hidden, 2}, {AdStep::Reward, 2}}}, RewardResult::Success},
        {"reward a frame early", {0.001, {{AdStep::Reward, 1}, {AdStep::Hidden, 2}}}, RewardResult::Success},
        {"hidden a frame early", {0.001, {{AdStep::Hidden, 1}, {AdStep::Reward, 2}}}, RewardResult::Declined},
        {"click, then hidden", {0.001, {{AdStep::Click, 1}, {AdStep::Hidden, 3}}}, RewardResult::Declined},
        {"failed to display", {0.001, {{AdStep::Failed, 0}}}, RewardResult::Faild},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A ready unit for each case makes the result depend on the show script alone, not on a
        // load.
        Preload(AdFormat::Rewarded);
        Network().ScriptShow("reward_unit", c.script);
        EXPECT_EQ(Run(AdFormat::Rewarded), c.expected);
    }
}

TEST_F(ApplovinAdManagerTest, RewardedLoadsThatFailOrTakeTooLongEndFaild) {
    // Load scripts are used up in order: the first run gets the failure after 0.3 s, and the
    // reload that follows it gets the 3 s load.
    Network().ScriptLoad("reward_unit", {false, 0.3f, "No fill"});
    Network().ScriptLoad("reward_unit", {true, 3.f, {}});  // the load asked for at the end of the first
    EXPECT_EQ(Run(AdFormat::Rewarded), RewardResult::Faild);
    EXPECT_TRUE(Network().Shows().empty());
    const double start = engine::Time::unscaledTime();
    EXPECT_EQ(Run(AdFormat::Rewarded), RewardResult::Faild);
    // The second run gives up after about 1.95 s, while the 3 s load is still under way; the limit
    // of 2.5 s leaves room for frame steps and would catch a wait for the whole load.
    EXPECT_LT(engine::Time::unscaledTime() - start, 2.5);  // 0.45 s of pauses, then 1.5 s of waiting
    EXPECT_TRUE(Network().Shows().empty());
}

TEST_F(ApplovinAdManagerTest, InterstitialsFailWhenNothingLoadsOrTheDisplayFails) {
    // The default covers repeated loads too, so no retry can succeed early; 4 s is longer than the
    // 2 s the back end waits.
    Network().SetDefaultLoad(AdFormat::Interstitial, {true, 4.f, {}});
    EXPECT_EQ(Run(AdFormat::Interstitial, "defalut_"), RewardResult::Faild);
    EXPECT_TRUE(Network().Shows().empty());

    Network().SetDefaultLoad(AdFormat::Interstitial, {true, 0.f, {}});
    Preload(AdFormat::Interstitial);
    Network().ScriptShow("inter_unit", {0.001, {{AdStep::Failed, 0}}});
    const auto loads = Network().Loads().size();
    EXPECT_EQ(Run(AdFormat::Interstitial, "defalut_"), RewardResult::Faild);
    EXPECT_GT(Network().Loads().size(), loads);  // loaded again
    // The reload after the failed display has no delay, so two frames are enough for its answer to
    // arrive.
    Frames(2);
    EXPECT_TRUE(backEnd->IsInterstitialAdsAvaliable(""));
    EXPECT_EQ(Run(AdFormat::Interstitial, "defalut_"), RewardResult::Success);
}

TEST_F(ApplovinAdManagerTest, WaitsCountRealTimeSoAStoppedGameStillGetsItsAnswer) {
    // With scale 0 scaled time stands still; a wait counted in it would never end, and Run would
    // return no result.
    engine::Time::SetTimeScale(0.f);
    EXPECT_EQ(Run(AdFormat::Rewarded), RewardResult::Success);  // loads, then shows
    // A 60 s load cannot finish within the 10 s of Run, so only the back end's own time limit can
    // produce the answer.
    Network().SetDefaultLoad(AdFormat::Interstitial, {true, 60.f, {}});
    EXPECT_EQ(Run(AdFormat::Interstitial, "defalut_"), RewardResult::Faild);  // the 2 s wait ends
}

TEST_F(ApplovinAdManagerTest, RevenueTotalsAndTheirAttributionEvents) {
    // The total goes 0.004, 0.008, 0.008, 0.012. The ad without revenue still raises the count to
    // 4 but sends no event, and the gathered part passes one cent only at the last ad, which
    // reports it and sets it back to 0.
    for (double revenue : {0.004, 0.004, 0.0, 0.004}) {
        Preload(AdFormat::Rewarded);
        Network().ScriptShow("reward_unit", {revenue, {{AdStep::Reward, 1}, {AdStep::Hidden, 1}}});
        ASSERT_EQ(Run(AdFormat::Rewarded), RewardResult::Success);
        // True only after the first ad, when the total is 0.004; after the second it is already
        // 0.008.
        if (revenue > 0 && PlayerPrefsProvider::GetFloat("Ad_revenue_impression") < 0.005f) {
            EXPECT_FLOAT_EQ(PlayerPrefsProvider::GetFloat("Ad_revenue_001"), 0.004f);
        }
    }
    EXPECT_FLOAT_EQ(PlayerPrefsProvider::GetFloat("Ad_revenue_impression"), 0.012f);
    EXPECT_FLOAT_EQ(PlayerPrefsProvider::GetFloat("Ad_revenue_001"), 0.f);
    EXPECT_EQ(PlayerPrefsProvider::GetInt("Ad_TotalTimes"), 4);

    auto lines = AnalyticsLines("appsflyer");
    ASSERT_EQ(lines.size(), 4u);  // three impressions with revenue, one gathered cent
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[i]["name"], "Ad_revenue_impression");
    // The event carries the running total, 0.004 + 0.004, and not the revenue of the single ad;
    // the next value is the ad count so far.
    EXPECT_EQ(lines[1]["parameters"][1], (nlohmann::json{{"name", "Revenue"}, {"type", "text"}, {"value", "0.008"}}));
    EXPECT_EQ(lines[1]["parameters"][2]["value"], "2");
    EXPECT_EQ(lines[0]["parameters"][0]["value"], platform::PlatformServices::Device()->UniqueIdentifier());
    // The gathered cent is sent after the impression event of the same ad, hence its place at the
    // end.
    EXPECT_EQ(lines[3]["name"], "Ad_revenue_001");
    EXPECT_NEAR(std::stod(lines[3]["parameters"][1]["value"].get<std::string>()), 0.012, 1e-6);
}

TEST_F(ApplovinAdManagerTest, AFailingAttributionServiceLeavesTheTotalsStored) {
    platform::PlatformServices::Attribution()->SetFailing(true);
    // 0.02 is over one cent, so this single call reaches both reports; the gathered part is
    // cleared even though the service fails.
    backEnd->RefreshRevenueEvent(0.02, "USD");
    EXPECT_FLOAT_EQ(PlayerPrefsProvider::GetFloat("Ad_revenue_impression"), 0.02f);
    EXPECT_FLOAT_EQ(PlayerPrefsProvider::GetFloat("Ad_revenue_001"), 0.f);
}

TEST_F(ApplovinAdManagerTest, BannersUseTheDefaultUnitAndTheCurrentLabel) {
    ApplovinAdManager::BannerScene = "BannerSettlement";
    EXPECT_TRUE(front->ShowBannerAd("anything"));
    EXPECT_TRUE(front->HasBannerView());
    EXPECT_TRUE(front->RemoveBannerView());
    EXPECT_TRUE(front->HasBannerView());  // nothing clears it
    // One record for the show and one for the removal; the placement passed in does not choose the
    // unit.
    ASSERT_EQ(Network().Banners().size(), 2u);
    EXPECT_EQ(Network().Banners()[0].adUnit, "banner_unit");
    EXPECT_EQ(Network().Banners()[0].label, "BannerSettlement");
    EXPECT_FALSE(Network().IsBannerShown());
}

TEST_F(ApplovinAdManagerTest, TheSdkGetsItsKeyAndTheDeviceButTheLogNeverShowsTheKey) {
    // The capture has to exist before the back end is built, because the constructor is what
    // handles the key.
    engine::LogCapture capture;
    ApplovinAdManager second("another-secret-key", "r", "i", "b");
    EXPECT_TRUE(Network().HasSdkKey("another-secret-key"));
    EXPECT_EQ(Network().UserId(), platform::PlatformServices::Device()->UniqueIdentifier());
    EXPECT_FALSE(capture.Contains("another-secret-key"));
}

}  // namespace
