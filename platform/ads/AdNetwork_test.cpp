#include "platform/ads/AdNetwork.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(AdNetwork, UnscriptedShowsSucceed) {
    AdNetwork net;
    auto a = net.Show(AdFormat::Rewarded, "unit", "UnlockSong");
    EXPECT_EQ(a.outcome, AdOutcome::Success);
    EXPECT_GT(a.delaySeconds, 0.f);
    ASSERT_EQ(net.Shows().size(), 1u);
    EXPECT_EQ(net.Shows()[0].label, "UnlockSong");
}

TEST(AdNetwork, ScriptedResultsAreUsedInOrderPerFormat) {
    AdNetwork net;
    net.ScriptResult(AdFormat::Rewarded, AdOutcome::Declined);
    net.ScriptResult(AdFormat::Rewarded, AdOutcome::Error);
    net.ScriptResult(AdFormat::Interstitial, AdOutcome::Faild);
    EXPECT_EQ(net.Show(AdFormat::Interstitial, "", "").outcome, AdOutcome::Faild);
    EXPECT_EQ(net.Show(AdFormat::Rewarded, "", "").outcome, AdOutcome::Declined);
    EXPECT_EQ(net.Show(AdFormat::Rewarded, "", "").outcome, AdOutcome::Error);
    EXPECT_EQ(net.Show(AdFormat::Rewarded, "", "").outcome, AdOutcome::Success);
    net.SetDefaultResult(AdOutcome::Faild);
    EXPECT_EQ(net.Show(AdFormat::Interstitial, "", "").outcome, AdOutcome::Faild);
}

TEST(AdNetwork, BannersAreRecorded) {
    AdNetwork net;
    net.ShowBanner("banner", "BannerSettlement");
    EXPECT_TRUE(net.IsBannerShown());
    net.RemoveBanner("banner");
    EXPECT_FALSE(net.IsBannerShown());
    ASSERT_EQ(net.Banners().size(), 2u);
    EXPECT_EQ(net.Banners()[0].label, "BannerSettlement");
    EXPECT_FALSE(net.Banners()[1].shown);
    net.Reset();
    EXPECT_TRUE(net.Banners().empty());
}

}  // namespace
}  // namespace platform
