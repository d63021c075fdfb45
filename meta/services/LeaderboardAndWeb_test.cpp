// The leaderboard front and the in-app web page over their stand-ins.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "meta/services/ServiceAPI.h"
#include "meta/services/SimpleLeaderBoard.h"
#include "meta/services/WebViewInstance.h"
#include "meta/testing/ServicesFixture.h"
#include "platform/social/SocialPlatform.h"
#include "platform/web/WebView.h"

namespace {

// The social platform and the web view keep their records in static state. Clearing it both before
// and after each test keeps the tests independent of their order.
class LeaderboardAndWebTest : public meta_testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        platform::SocialPlatform::Reset();
        platform::WebView::ResetRecord();
    }
    void TearDown() override {
        platform::SocialPlatform::Reset();
        platform::WebView::ResetRecord();
        ServicesFixture::TearDown();
    }
};

TEST_F(LeaderboardAndWebTest, TheBoardOpensWhenSignedInAndAsksForASignInOtherwise) {
    ServiceAPI::SetGAMESERVICE(false);  // an earlier sign-in failed: automatic sign-in is off
    SimpleLeaderBoard::ShowLeaderBoard("board");
    EXPECT_TRUE(ServiceAPI::GAMESERVICE()) << "the forced sign-in goes through the start-up's sign-in";
    EXPECT_TRUE(platform::SocialPlatform::boardsShown().empty());
    EXPECT_EQ(platform::SocialPlatform::forcedSignInAttempts(), 1);
    EXPECT_TRUE(platform::SocialPlatform::localUser().authenticated);
    // The first call spent itself on signing in and showed nothing; only this one, made while
    // signed in, opens the board.
    SimpleLeaderBoard::ShowLeaderBoard("board");
    EXPECT_EQ(platform::SocialPlatform::boardsShown(), std::vector<std::string>{"board"});
}

TEST_F(LeaderboardAndWebTest, ReportsAreLoggedAndRanksCountTheBetterScores) {
    engine::LogCapture capture;
    // Nobody is signed in yet, so the report fails; the same call succeeds after Authenticate.
    SimpleLeaderBoard::SubmitScore(10, "board");
    EXPECT_TRUE(capture.Contains("Failed to report score"));
    platform::SocialPlatform::Authenticate(false, nullptr);
    platform::SocialPlatform::otherScores()["board"] = {900, 500, 100};
    SimpleLeaderBoard::SubmitScore(600, "board");
    EXPECT_TRUE(capture.Contains("Reported score successfully"));
    // The rank stays -1 if the callback reports a failure or does not run.
    int rank = -1;
    platform::SocialPlatform::LoadLocalUserScore("board", [&](bool ok, int r, std::int64_t) { rank = ok ? r : -1; });
    // Of 900, 500 and 100 only 900 beats 600, so the rank is 1 + 1 = 2.
    EXPECT_EQ(rank, 2);
}

TEST_F(LeaderboardAndWebTest, ASecondPageReplacesTheFirstAndOnlyWebAddressesOpen) {
    WebViewInstance* web = WebViewInstance::Instance();
    web->ShowWeb("https://tuneway.example/privacy");
    // This plain pointer is used only before the second ShowWeb, which replaces the page it points
    // to.
    auto* first = web->webView.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->loadedUrl, "https://tuneway.example/privacy");
    EXPECT_TRUE(first->toolbarShown);
    // 0.6328125 is 162 / 256, which a float holds exactly, so comparing for equality works.
    EXPECT_EQ(first->toolbarTintColor, (engine::Color{0.6328125f, 0.f, 1.f, 1.f}));
    web->ShowWeb("http://tuneway.example/terms");
    EXPECT_EQ(world.FindObjectsOfType<platform::WebView>().size(), 1u);
    EXPECT_EQ(web->webView->loadedUrl, "http://tuneway.example/terms");
    // The record keeps both openings although only one page still exists in the world.
    ASSERT_EQ(platform::WebView::opened().size(), 2u);
    EXPECT_FALSE(platform::WebView::opened()[0].launched);  // opening is off in tests: recorded only

    // The scheme may be in capitals, but it must be http or https at the very start, and a space
    // anywhere, as before "--flag", makes the address invalid.
    const std::pair<const char*, bool> addresses[] = {{"https://a.example/x?y=1", true}, {"HTTP://a.example", true},
                                                      {"file:///etc/passwd", false},     {"javascript:alert(1)", false},
                                                      {"https://a.example/ --flag", false}, {"-https://a", false}};
    for (auto [url, ok] : addresses) EXPECT_EQ(platform::WebView::IsWebAddress(url), ok) << url;
}

}  // namespace
