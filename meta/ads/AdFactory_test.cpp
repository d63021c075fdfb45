#include "meta/ads/AdFactory.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "meta/ads/ApplovinAdManager.h"
#include "meta/testing/ServicesFixture.h"

namespace {

using platform::AdFormat;
using platform::AdOutcome;

class AdFactoryTest : public meta_testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        AdFactory::FixedLoadingTime = 0.25f;
        front = AdFactory::Instance();
        front->Init(std::make_shared<ApplovinAdManager>("", "reward_unit", "inter_unit", "banner_unit"));
        events = std::make_unique<engine::ConnectionList>();
        *events += front->OnAdRequestToShow.Connect(
            [this](AdType t, const std::string& tag, const std::string&) { Note("request", t, tag); });
        *events += front->OnBeforeAdShow.Connect([this] { journal.push_back("before"); });
        *events += front->OnAfterAdShow.Connect([this] { journal.push_back("after"); });
        *events += front->OnAdImpress.Connect(
            [this](AdType t, const std::string& tag, const std::string&) { Note("impress", t, tag); });
        *events += front->OnAdResult.Connect([this](AdType t, RewardResult r, const std::string& tag, const std::string&) {
            Note("result" + std::to_string(static_cast<int>(r)), t, tag);
        });
    }
    void TearDown() override {
        events.reset();
        ServicesFixture::TearDown();
    }
    void Note(const std::string& what, AdType t, const std::string& tag) {
        journal.push_back(what + (t == AdType::Reward ? " reward " : " interstitial ") + tag);
    }

    AdFactory* front = nullptr;
    std::vector<std::string> journal;
    std::unique_ptr<engine::ConnectionList> events;
};

TEST_F(AdFactoryTest, InstanceIsOneObjectThatSurvivesLoads) {
    EXPECT_EQ(AdFactory::Instance(), front);
    EXPECT_EQ(front->gameObject()->name(), "AdFactory");
    EXPECT_EQ(front->gameObject()->scene(), world.DontDestroyOnLoadScene());
}

TEST_F(AdFactoryTest, ScriptedRewardedResultsReachTheCallerOnceInOrder) {
    const AdOutcome scripted[] = {AdOutcome::Success, AdOutcome::Declined, AdOutcome::Faild, AdOutcome::Error};
    for (AdOutcome outcome : scripted) {
        SCOPED_TRACE(static_cast<int>(outcome));
        journal.clear();
        Network().ScriptResult(AdFormat::Rewarded, outcome);
        ApplovinAdManager::RewardScene = "UnlockSong";
        std::vector<RewardResult> got;
        auto handle = front->ShowRewardedAds([&](RewardResult r) { got.push_back(r); }, "", "UnlockSong_42");
        ASSERT_TRUE(handle);
        for (int i = 0; i < 20 && handle->IsRunning(); ++i) Frame(0.1f);
        EXPECT_FALSE(handle->IsRunning());
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(static_cast<int>(got[0]), static_cast<int>(outcome));
        const std::string code = std::to_string(static_cast<int>(outcome));
        EXPECT_EQ(journal, (std::vector<std::string>{"request reward UnlockSong_42", "before",
                                                     "impress reward UnlockSong_42", "after",
                                                     "result" + code + " reward UnlockSong_42"}));
    }
    ASSERT_EQ(Network().Shows().size(), 4u);
    EXPECT_EQ(Network().Shows()[0].adUnit, "reward_unit");  // empty placement: the default unit
    EXPECT_EQ(Network().Shows()[0].label, "UnlockSong");
}

TEST_F(AdFactoryTest, UnscriptedRequestGrantsTheRewardAfterTheWaits) {
    std::optional<RewardResult> got;
    front->ShowRewardedAds([&](RewardResult r) { got = r; }, "", "LuckyDraw_LuckyDraw");
    Frames(2, 0.1f);  // 0.25 s pause not over yet
    EXPECT_FALSE(got);
    Frames(10, 0.1f);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, RewardResult::Success);
}

TEST_F(AdFactoryTest, NoAdReadyEndsWithFaildAndTheEventsAllTheSame) {
    Network().SetReady(AdFormat::Interstitial, false);
    std::optional<RewardResult> got;
    front->ShowInterstitialAds([&](RewardResult r) { got = r; }, "", "defalut_");
    Frames(5);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, RewardResult::Faild);
    EXPECT_EQ(journal, (std::vector<std::string>{"request interstitial defalut_", "before", "after",
                                                 "result2 interstitial defalut_"}));
    EXPECT_TRUE(Network().Shows().empty());
}

TEST_F(AdFactoryTest, BannersCarryTheBannerScene) {
    ApplovinAdManager::BannerScene = "BannerSettlement";
    EXPECT_TRUE(front->ShowBannerAd("ignored"));
    EXPECT_TRUE(front->HasBannerView());
    EXPECT_TRUE(front->RemoveBannerView());
    ASSERT_EQ(Network().Banners().size(), 2u);
    EXPECT_EQ(Network().Banners()[0].adUnit, "banner_unit");
    EXPECT_EQ(Network().Banners()[0].label, "BannerSettlement");
    EXPECT_FALSE(Network().IsBannerShown());
}

TEST_F(AdFactoryTest, SecondInitIsIgnoredSilently) {
    engine::LogCapture capture;
    auto first = front->mainAdManager;
    front->Init(std::make_shared<ApplovinAdManager>("", "a", "b", "c"));
    EXPECT_EQ(front->mainAdManager, first);
    EXPECT_TRUE(capture.Lines().empty());
}

class AdFactoryWithoutBackEnd : public meta_testing::ServicesFixture {};

TEST_F(AdFactoryWithoutBackEnd, BannersFailAndRequestsEndFaildAfterTwoPauses) {
    AdFactory* front = AdFactory::Instance();
    engine::LogCapture capture;
    front->Init(nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "AdFactory provider is null, Return"));
    EXPECT_FALSE(front->CheckInit());
    EXPECT_FALSE(front->ShowBannerAd(""));
    EXPECT_FALSE(front->RemoveBannerView());
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "AdFactory is not Init"));

    AdFactory::FixedLoadingTime = 0.25f;
    std::optional<RewardResult> got;
    front->ShowRewardedAds([&](RewardResult r) { got = r; }, "", "UnlockSong_1");
    Frames(4, 0.1f);  // 0.4 s: the second pause is still running
    EXPECT_FALSE(got);
    Frames(2, 0.1f);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, RewardResult::Faild);
    EXPECT_TRUE(capture.Contains("Video is not ready please check your network or try again later."));
}

}  // namespace
