/*
 * Runs the ad front over fakes that answer at once, and over the Applovin back end on the
 * fixture's network. A test makes requests, steps frames through the front's pauses, then compares
 * the journal of raised events, the results and the calls the fakes noted. The front takes its
 * main back end once, so a second pair of fakes in one test needs mainAdManager reset first. The
 * second fixture starts with no front and no back end at all.
 */
#include "meta/ads/AdFactory.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "meta/ads/ApplovinAdManager.h"
#include "meta/testing/ServicesFixture.h"

namespace {

using platform::AdFormat;
using platform::AdOutcome;

// A back end that answers at once with a set result, and notes what it was asked.
class FakeManager : public IAdManager {
public:
    // Main and fallback fakes write to the same list, so it shows the order of calls across both;
    // the name in front tells them apart. The list belongs to the test and must outlive the fake.
    explicit FakeManager(std::string name, std::vector<std::string>* calls) : name_(std::move(name)), calls_(calls) {}
    // Steers the two availability questions but not the shows: a fake that isn't ready still
    // finishes a show with its answer.
    bool ready = false;
    RewardResult answer = RewardResult::Success;

    void Init() override { Note("Init"); }
    void Destroy() override {}
    void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    bool ShowBannerAd(const std::string&) override { return true; }
    bool LoadBannerAd() override { return true; }
    bool HasBannerView() override { return false; }
    bool RemoveBannerView() override { return true; }
    int GetBannerHeight() override { return 0; }
    engine::Routine ShowInterstitialAds(std::string, OnFinish onFinish) override { return Answer("show interstitial", onFinish); }
    void PreLoadInterstitialAds(const std::string&) override { Note("preload interstitial"); }
    bool IsInterstitialAdsAvaliable(const std::string&) override { return ready; }
    engine::Routine ShowRewardedAds(std::string, OnFinish onFinish) override { return Answer("show rewarded", onFinish); }
    void PreLoadRewardedAd(const std::vector<std::string>&) override { Note("preload rewarded"); }
    // Notes whether a callback came along but doesn't call it, which lets a test see which
    // question in a chain carried it.
    bool IsRewardViedoAvaliable(const std::string&, std::function<void(bool)> onAdLoaded) override {
        Note(onAdLoaded ? "asked with callback" : "asked");
        return ready;
    }

private:
    void Note(const std::string& what) { calls_->push_back(name_ + " " + what); }
    // A coroutine, so its parameters are taken by value; a reference could outlive the caller's
    // argument. It waits for no frame, so the time a request takes in these tests is the front's
    // own.
    engine::Routine Answer(std::string what, OnFinish onFinish) {
        Note(what);
        if (onFinish) onFinish(answer);
        co_return;
    }
    std::string name_;
    std::vector<std::string>* calls_;
};

class AdFactoryTest : public meta_testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // The value is static and carries over from test to test, so it is set again for each one.
        AdFactory::FixedLoadingTime = 0.25f;
        front = AdFactory::Instance();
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
        // Dropped before the base teardown, because the handlers write to this object's journal
        // and must not hear an event raised that late.
        events.reset();
        ServicesFixture::TearDown();
    }
    // Builds lines such as "request reward UnlockSong_7". A type other than Reward reads as
    // interstitial.
    void Note(const std::string& what, AdType t, const std::string& tag) {
        journal.push_back(what + (t == AdType::Reward ? " reward " : " interstitial ") + tag);
    }
    // Main and fallback fakes; the fallback only when asked.
    std::pair<FakeManager*, FakeManager*> Fakes(bool withFallback) {
        // The front shares ownership of the fakes, so the raw pointers returned here hold only
        // while it keeps them. The second is null when no fallback was asked for.
        auto main = std::make_shared<FakeManager>("main", &calls);
        front->Init(main);
        FakeManager* fb = nullptr;
        if (withFallback) {
            auto f = std::make_shared<FakeManager>("fallback", &calls);
            fb = f.get();
            front->AddFallbackAdmanager(f);
        }
        // Drops whatever the set-up noted, so a test compares the calls of its own requests alone.
        calls.clear();
        return {main.get(), fb};
    }

    AdFactory* front = nullptr;
    std::vector<std::string> journal;
    std::vector<std::string> calls;
    std::unique_ptr<engine::ConnectionList> events;
};

TEST_F(AdFactoryTest, InstanceIsOneObjectThatSurvivesLoads) {
    EXPECT_EQ(AdFactory::Instance(), front);
    EXPECT_EQ(front->gameObject()->name(), "AdFactory");
    EXPECT_EQ(front->gameObject()->scene(), world.DontDestroyOnLoadScene());
}

// The request event and OnBeforeAdShow come at once, before a frame has passed. The result is due
// after two pauses of 0.25 s: nine frames of 0.05 s reach 0.45 s and the tenth completes 0.5 s.
// The journal then fixes the order onFinish, OnAfterAdShow, OnAdResult, where "result2" stands for
// Faild. No show may reach the network.
TEST_F(AdFactoryTest, WithoutNetworkARequestEndsFaildAfterTwoPausesWithEveryEventOnce) {
    front->Init(std::make_shared<ApplovinAdManager>("", "reward_unit", "inter_unit", "banner_unit"));
    Plugin().SetConnectivity({false, false, false});
    engine::LogCapture capture;
    std::vector<RewardResult> got;
    front->ShowRewardedAds([&](RewardResult r) { got.push_back(r); journal.push_back("finish"); }, "", "UnlockSong_7");
    EXPECT_EQ(journal, (std::vector<std::string>{"request reward UnlockSong_7", "before"}));
    Frames(9, 0.05f);
    EXPECT_TRUE(got.empty());  // 0.45 s
    Frames(1, 0.05f);
    EXPECT_EQ(got, std::vector<RewardResult>{RewardResult::Faild});
    EXPECT_EQ(journal, (std::vector<std::string>{"request reward UnlockSong_7", "before", "finish", "after",
                                                 "result2 reward UnlockSong_7"}));
    EXPECT_TRUE(capture.Contains("Video is not ready please check your network or try again later."));
    EXPECT_TRUE(Network().Shows().empty());
}

TEST_F(AdFactoryTest, SecondInitIsIgnoredSilently) {
    auto [main, fallback] = Fakes(false);
    engine::LogCapture capture;
    // The newcomer writes to the same list, so the empty list also proves that its Init wasn't
    // run.
    front->Init(std::make_shared<FakeManager>("other", &calls));
    EXPECT_EQ(front->mainAdManager.get(), main);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_TRUE(calls.empty());
}

TEST_F(AdFactoryTest, FallbackIsUsedOnlyWhenAskedForAndReady) {
    auto [main, fallback] = Fakes(true);
    fallback->ready = true;
    // Differs from main's Success, so the result itself tells which back end answered.
    fallback->answer = RewardResult::Declined;
    struct Case {
        FallbackHandle handle;
        bool mainReady;
        const char* shownBy;
    };
    // The fallback is ready in each row, so the handle and main's readiness decide. In the first
    // row main isn't ready, yet DontFallback still sends it the show; in the second both are ready
    // and main goes first; in the third the fallback takes over.
    const Case cases[] = {
        {FallbackHandle::DontFallback, false, "main show rewarded"},
        {FallbackHandle::AlwaysFallbackIfPossiable, true, "main show rewarded"},
        {FallbackHandle::AlwaysFallbackIfPossiable, false, "fallback show rewarded"},
    };
    for (const auto& c : cases) {
        front->fallbackHandle = c.handle;
        main->ready = c.mainReady;
        calls.clear();
        // Lives for one pass and is captured by reference, so the request has to finish within the
        // frames below.
        std::optional<RewardResult> got;
        front->ShowRewardedAds([&](RewardResult r) { got = r; }, "", "LuckyDraw_LuckyDraw");
        Frames(4);
        ASSERT_TRUE(got);
        EXPECT_NE(std::find(calls.begin(), calls.end(), c.shownBy), calls.end()) << c.shownBy;
        EXPECT_EQ(*got, std::string(c.shownBy).starts_with("main") ? RewardResult::Success : RewardResult::Declined);
    }
}

TEST_F(AdFactoryTest, PreloadsAndQuestionsGoToTheFallbackOnlyWhenOneExists) {
    {
        // With one back end, calls meant for the fallback land on main. Availability is then asked
        // of main twice, first without the callback and then, as the final question, with it.
        Fakes(false);
        front->PreLoadRewardedAd({""}, AdManagerType::Fallback);
        front->PreLoadInterstitialAds("", AdManagerType::Fallback);
        EXPECT_FALSE(front->IsRewardViedoAvaliabale("", [](bool) {}, AdManagerType::Fallback));
        EXPECT_EQ(calls, (std::vector<std::string>{"main preload rewarded", "main preload interstitial", "main asked",
                                                   "main asked with callback"}));
    }
    // Init ignores a second back end, so the first is let go before a new pair is set up.
    front->mainAdManager.reset();
    auto [main, fallback] = Fakes(true);
    fallback->ready = true;
    front->PreLoadRewardedAd({""}, AdManagerType::Fallback);
    EXPECT_TRUE(front->IsRewardViedoAvaliabale("", [](bool) {}, AdManagerType::Fallback));
    // The fakes don't note interstitial questions, so these two leave no entry in the list below.
    // The second shows that asking for Main doesn't turn to the ready fallback.
    EXPECT_TRUE(front->IsInterstitialAdsAvaliable("", AdManagerType::Fallback));
    EXPECT_FALSE(front->IsInterstitialAdsAvaliable("", AdManagerType::Main));
    // Only the final question carries the callback.
    EXPECT_EQ(calls, (std::vector<std::string>{"fallback preload rewarded", "main asked", "fallback asked with callback"}));
}

// The front keeps one tag per ad type. The second request starts before any frame has run, so its
// tag replaces the first one's before an impression can be reported.
TEST_F(AdFactoryTest, AnImpressionCarriesTheLatestRequestsTag) {
    front->Init(std::make_shared<ApplovinAdManager>("", "reward_unit", "inter_unit", "banner_unit"));
    front->ShowRewardedAds(nullptr, "", "UnlockSong_1");
    front->ShowRewardedAds(nullptr, "", "UnlockSkin_2");
    Frames(30);
    std::vector<std::string> impressions;
    for (const auto& j : journal)
        if (j.starts_with("impress")) impressions.push_back(j);
    // Without an impression the loop below would pass having checked nothing.
    ASSERT_FALSE(impressions.empty());
    for (const auto& i : impressions) EXPECT_EQ(i, "impress reward UnlockSkin_2");
}

TEST_F(AdFactoryTest, TheAppsPauseReachesTheBackEnd) {
    Fakes(false);
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"main pause", "main resume"}));
}

// Creates no front and sets no pause length, so the test does both itself.
class AdFactoryWithoutBackEnd : public meta_testing::ServicesFixture {};

TEST_F(AdFactoryWithoutBackEnd, EveryOperationLogsAndAnswersFalseAndRequestsEndFaild) {
    AdFactory* front = AdFactory::Instance();
    engine::LogCapture capture;
    front->Init(nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "AdFactory provider is null, Return"));
    // Clears the null provider's own error, so the nine lines counted below belong to the nine
    // calls, one each; CheckInit logs nothing.
    capture.Clear();
    EXPECT_FALSE(front->CheckInit());
    // Asked before start-up has made the back end: no crash, an error line each.
    front->PreLoadRewardedAd({"r"});
    front->PreLoadInterstitialAds("i");
    EXPECT_FALSE(front->IsRewardViedoAvaliabale("r"));
    EXPECT_FALSE(front->IsInterstitialAdsAvaliable("i"));
    EXPECT_FALSE(front->ShowBannerAd(""));
    EXPECT_FALSE(front->LoadBannerAd());
    EXPECT_FALSE(front->HasBannerView());
    EXPECT_FALSE(front->RemoveBannerView());
    EXPECT_EQ(front->GetBannerHeight(), 0);
    EXPECT_EQ(capture.Texts(engine::LogLevel::Error), std::vector<std::string>(9, "AdFactory is not Init"));

    // Two pauses of 0.25 s can't be over by 0.4 s. By 0.6 s they are, even if each is rounded up
    // to three whole frames of 0.1 s.
    AdFactory::FixedLoadingTime = 0.25f;
    std::optional<RewardResult> got;
    front->ShowRewardedAds([&](RewardResult r) { got = r; }, "", "UnlockSong_1");
    Frames(4, 0.1f);  // 0.4 s: the second pause is still running
    EXPECT_FALSE(got);
    Frames(2, 0.1f);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, RewardResult::Faild);
}

}  // namespace
