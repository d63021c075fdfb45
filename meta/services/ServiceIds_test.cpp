/*
 * Writes settings files into the fixture's data folder, loads them and compares the getters'
 * answers with the defaults or the written values. A log capture also checks that a refused key is
 * reported by its name while its text stays out of the log, both for a wrong form and for broken
 * JSON.
 */
#include "meta/services/ServiceIds.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "meta/testing/ServicesFixture.h"

namespace {

class ServiceIdsTest : public meta_testing::ServicesFixture {
protected:
    void Write(const std::string& text) { std::ofstream(dataDir / ServiceIds::kFileName) << text; }
};

TEST_F(ServiceIdsTest, WithoutASettingTheDefaultsHaveTheirFormsAndTheKeyIsEmpty) {
    ServiceIds::Load(dataDir.string());
    EXPECT_EQ(ServiceIds::Ads::AppLovinId(), "");
    for (const std::string& unit : {ServiceIds::Ads::AppLovinDefaultReward(), ServiceIds::Ads::AppLovinDefaultInstatial(),
                                    ServiceIds::Ads::AppLovinDefaultBanner()})
        EXPECT_EQ(unit.size(), 16u);
    // 16 digits, the slash and 10 digits make the 27 characters after the prefix.
    EXPECT_EQ(ServiceIds::Ads::NativeAdId_SongList().size(), std::string("ca-app-pub-").size() + 27);
}

TEST_F(ServiceIdsTest, SettingsOfTheRightFormWinAndOthersAreReportedByNameOnly) {
    const std::string key = std::string(40, 'a') + "_" + std::string(43, 'B') + "-9";  // 86 characters
    // All 12 characters are allowed in a key, so only the length makes this one fail.
    const std::string badKey = "short-secret";
    // TopOnAppId is not in the table, so Load skips it and still takes the valid entries.
    Write(R"({"Ads": {"AppLovinId": ")" + key + R"(", "AppLovinDefaultBanner": "ABCDEF0123456789",
                      "AppLovinDefaultInstatial": "0123456789abcdef", "NativeAdId_AISong": "ca-app-pub-1234567890123456/1234567890",
                      "TopOnAppId": "a0123456789abc"}})");
    ServiceIds::Load(dataDir.string());
    EXPECT_EQ(ServiceIds::Ads::AppLovinId(), key);
    EXPECT_EQ(ServiceIds::Ads::AppLovinDefaultInstatial(), "0123456789abcdef");
    EXPECT_EQ(ServiceIds::Ads::AppLovinDefaultBanner(), "0000000000000003");  // upper case: not its form
    EXPECT_EQ(ServiceIds::Ads::NativeAdId_AISong(), "ca-app-pub-1234567890123456/1234567890");

    engine::LogCapture capture;
    Write(R"({"Ads": {"AppLovinId": ")" + badKey + R"("}})");
    ServiceIds::Load(dataDir.string());
    EXPECT_EQ(ServiceIds::Ads::AppLovinId(), "");
    EXPECT_TRUE(capture.Contains("Ads.AppLovinId is not of its form"));
    EXPECT_FALSE(capture.Contains(badKey));
    Write("{ \"Ads\": { \"AppLovinId\": \"" + badKey);  // broken JSON around a secret
    ServiceIds::Load(dataDir.string());
    EXPECT_FALSE(capture.Contains(badKey));
    // The value from the first file is gone, because Load resets before it parses, even when
    // parsing then fails.
    EXPECT_EQ(ServiceIds::Ads::AppLovinDefaultInstatial(), "0000000000000002");
}

}  // namespace
