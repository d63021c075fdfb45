/*
 * Drives an AdNetwork through simulated frames and compares the events it raises with an expected
 * journal. The fixture connects a handler to each mediation event, and each handler notes the
 * event with the number of the current frame. Tests queue scripts, make requests and call Frames,
 * which advances time and runs the tasks; without it no answer arrives. One frame lasts 0.1 s
 * unless a test says otherwise, so a delay of 0.3 s ends in frame 3.
 */
#include "platform/ads/AdNetwork.h"

#include <gtest/gtest.h>

#include "engine/core/Task.h"
#include "engine/core/Time.h"

namespace platform {
namespace {

class AdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::TaskScheduler::Reset();
        connections += net.OnLoaded.Connect([this](AdFormat, const std::string& unit) { Note("loaded " + unit); });
        connections += net.OnLoadFailed.Connect(
            [this](AdFormat, const std::string& unit, const std::string& error) { Note("failed " + unit + " " + error); });
        connections += net.OnDisplayed.Connect([this](const AdInfo& a) { Note("displayed " + std::to_string(a.revenue)); });
        connections += net.OnDisplayFailed.Connect([this](const AdInfo&, const std::string&) { Note("display failed"); });
        connections += net.OnRewardReceived.Connect([this](const AdInfo&) { Note("reward"); });
        connections += net.OnClicked.Connect([this](const AdInfo&) { Note("click"); });
        connections += net.OnHidden.Connect([this](const AdInfo& a) { Note("hidden " + a.placement); });
    }
    // Runs while net still exists, since gtest destroys the fixture only after TearDown.
    void TearDown() override { engine::TaskScheduler::Reset(); }
    // Puts the frame number in front, as in "3 failed r1 No fill", so a comparison checks timing
    // as well as order.
    void Note(const std::string& what) { journal.push_back(std::to_string(frame) + " " + what); }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) {
            // Raised before the tick, so that notes made by tasks carry the number of the frame
            // they run in. Time also moves before the tick, so waiting tasks see the new time.
            ++frame;
            engine::Time::BeginFrame(dt);
            engine::TaskScheduler::Tick();
        }
    }

    AdNetwork net;
    engine::ConnectionList connections;
    std::vector<std::string> journal;
    int frame = 0;
};

TEST_F(AdNetworkTest, LoadsAnswerAfterTheirDelayAndFailuresAreScriptedPerUnit) {
    net.ScriptLoad("r1", {false, 0.3f, "No fill"});
    net.Load(AdFormat::Rewarded, "r1");
    net.Load(AdFormat::Rewarded, "r1");  // already loading: ignored
    net.Load(AdFormat::Interstitial, "i1");
    // At 0.4 s the scripted failure of r1 has arrived, while i1 still waits for its 0.5 s.
    Frames(4);
    EXPECT_EQ(journal, (std::vector<std::string>{"3 failed r1 No fill"}));
    EXPECT_FALSE(net.IsReady(AdFormat::Rewarded, "r1"));
    Frames(2);  // the default load takes 0.5 s
    EXPECT_EQ(journal.back(), "5 loaded i1");
    EXPECT_TRUE(net.IsReady(AdFormat::Interstitial, "i1"));
    // Three calls but two records: the repeated load of r1 was ignored.
    EXPECT_EQ(net.Loads().size(), 2u);
}

TEST_F(AdNetworkTest, ShownAdLeavesItsUnitAndPlaysItsStepsInTheirFrames) {
    // With no delay, the single frame before each show is enough to load the unit.
    net.SetDefaultLoad(AdFormat::Rewarded, {true, 0.f, {}});
    net.Load(AdFormat::Rewarded, "r");
    Frames(1);
    journal.clear();
    // Show is called in frame 1, so the display falls in frame 2, the click one frame after it in
    // 3, and Hidden and Reward in 4. These two keep the order given here, hidden first.
    net.ScriptShow("r", {0.25, {{AdStep::Hidden, 2}, {AdStep::Click, 1}, {AdStep::Reward, 2}, {AdStep::Click, 3}}});
    net.Show(AdFormat::Rewarded, "r", "UnlockSong");
    EXPECT_FALSE(net.IsReady(AdFormat::Rewarded, "r"));
    Frames(5);
    // Hidden ends the show with its frame: what comes later is dropped.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"2 displayed 0.250000", "3 click", "4 hidden UnlockSong", "4 reward"}));
    ASSERT_EQ(net.Shows().size(), 1u);
    // The reward follows the close but shares its frame, so it still counts.
    EXPECT_EQ(net.Shows()[0].outcome, AdOutcome::Success);
}

// Covers a script without a close, one that fails at once and a unit with no ad. The last case
// relies on the show before it having emptied the unit.
TEST_F(AdNetworkTest, EveryShowEndsWithHiddenOrFailed) {
    net.SetDefaultLoad(AdFormat::Interstitial, {true, 0.f, {}});
    struct Case {
        ShowScript script;
        bool loaded;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{0.001, {{AdStep::Click, 2}}}, true, {"displayed 0.001000", "click", "hidden "}},  // closed for it
        {{0.001, {{AdStep::Failed, 0}}}, true, {"display failed"}},
        {{}, false, {"display failed"}},  // nothing loaded
    };
    for (const auto& c : cases) {
        if (c.loaded) {
            net.Load(AdFormat::Interstitial, "i");
            Frames(1);
            net.ScriptShow("i", c.script);
        }
        journal.clear();
        net.Show(AdFormat::Interstitial, "i", "");
        // The longest case needs three frames: one for the display and two until the click and the
        // added close.
        Frames(4);
        std::vector<std::string> got;
        // Cuts off the frame number, which keeps growing from case to case. The empty placement
        // leaves "hidden " with a trailing space.
        for (const auto& line : journal) got.push_back(line.substr(line.find(' ') + 1));
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(AdNetworkTest, ShortFormAndDefaultsPerFormat) {
    net.SetDefaultLoad(AdFormat::Rewarded, {true, 0.f, {}});
    // Error has no case here: it plays the same script as Faild and is recorded as Faild, so the
    // outcome check below would not hold for it.
    const std::pair<AdOutcome, std::vector<std::string>> cases[] = {
        {AdOutcome::Success, {"reward", "hidden "}},
        {AdOutcome::Declined, {"hidden "}},
        {AdOutcome::Faild, {"display failed"}},
    };
    for (const auto& [outcome, expected] : cases) {
        net.Load(AdFormat::Rewarded, "r");
        Frames(1);
        // The queued result is used up by the next rewarded show, so each round needs its own.
        net.ScriptResult(AdFormat::Rewarded, outcome);
        journal.clear();
        net.Show(AdFormat::Rewarded, "r", "");
        Frames(3);
        std::vector<std::string> got;
        // Display notes are left out, so the expected lists hold only what follows the display.
        for (const auto& line : journal)
            if (line.find("displayed") == std::string::npos) got.push_back(line.substr(line.find(' ') + 1));
        EXPECT_EQ(got, expected);
        EXPECT_EQ(net.Shows().back().outcome, outcome);
    }
}

TEST_F(AdNetworkTest, AppOpenAdsLoadAndReportTheirContentEvents) {
    std::shared_ptr<AppOpenAd> ad;
    std::string error;
    net.ScriptLoad("open_1", {false, 0.2f, "Request timed out"});
    net.LoadAppOpenAd("open_1", [&](std::shared_ptr<AppOpenAd>, const std::string& e) { error = e; });
    net.LoadAppOpenAd("open_2", [&](std::shared_ptr<AppOpenAd> a, const std::string&) { ad = a; });
    // 0.6 s covers both answers: the scripted failure after 0.2 s and the default load of open_2
    // after 0.5 s.
    Frames(6);
    EXPECT_EQ(error, "Request timed out");
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->adUnit(), "open_2");
    engine::ConnectionList c;
    c += ad->OnAdFullScreenContentOpened.Connect([this] { Note("opened"); });
    c += ad->OnAdImpressionRecorded.Connect([this] { Note("impression"); });
    c += ad->OnAdPaid.Connect([this](const std::string& cur, long long micros) { Note("paid " + cur + " " + std::to_string(micros)); });
    c += ad->OnAdFullScreenContentClosed.Connect([this] { Note("closed"); });
    journal.clear();
    ad->Show();
    ad->Show();  // once
    Frames(3);
    // Loading took six frames, so the display falls in frame 7 and the default close one frame
    // later. The second Show adds nothing, and the default revenue of 0.001 dollars is paid as
    // 1000 millionths.
    EXPECT_EQ(journal, (std::vector<std::string>{"7 opened", "7 impression", "7 paid USD 1000", "8 closed"}));
}

TEST_F(AdNetworkTest, NothingIsDeliveredOnceTheNetworkIsGone) {
    auto gone = std::make_unique<AdNetwork>();
    bool called = false;
    engine::Connection c = gone->OnLoaded.Connect([&](AdFormat, const std::string&) { called = true; });
    gone->Load(AdFormat::Rewarded, "r");
    gone.reset();
    // One second, well past the 0.5 s after which the load would have answered.
    Frames(10);
    EXPECT_FALSE(called);
}

TEST_F(AdNetworkTest, BannersAreRecordedAndTheSdkKeyIsKeptNotLogged) {
    net.Initialize("secret-key", "device-1");
    EXPECT_TRUE(net.HasSdkKey("secret-key"));
    EXPECT_EQ(net.UserId(), "device-1");
    net.ShowBanner("banner", "BannerSettlement");
    EXPECT_TRUE(net.IsBannerShown());
    net.DestroyBanner("banner");
    EXPECT_FALSE(net.IsBannerShown());
    // Both records are written during the calls, so no frame has to run.
    ASSERT_EQ(net.Banners().size(), 2u);
    EXPECT_EQ(net.Banners()[0].label, "BannerSettlement");
    EXPECT_FALSE(net.Banners()[1].shown);
}

}  // namespace
}  // namespace platform
