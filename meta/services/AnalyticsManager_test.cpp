#include "meta/services/AnalyticsManager.h"

#include <gtest/gtest.h>

#include "engine/core/PlayerPrefs.h"
#include "meta/services/ServiceAPI.h"
#include "framework/Utility/GlobalTimer.h"
#include "meta/testing/ServicesFixture.h"

namespace {

class AnalyticsManagerTest : public meta_testing::ServicesFixture {};

TEST_F(AnalyticsManagerTest, EventsBeforeTheServiceIsAttachedAreDropped) {
    EXPECT_FALSE(AnalyticsManager::IsInit);
    AnalyticsManager::LogCustomEvent("show_Ingame", {{"Song_id", "a"}});
    AnalyticsManager::LogUserProperties("os", "other");
    EXPECT_TRUE(AnalyticsLines().empty());
}

TEST_F(AnalyticsManagerTest, AttachedEventsReachTheFileWithTypedParameters) {
    ServiceAPI().RegisterAnalyticsImpl();
    EXPECT_TRUE(AnalyticsManager::IsInit);
    AnalyticsManager::LogCustomEvent("show_Settlement",
                                     {{"Song_id", "song_3"}, {"sode_num", 12}, {"percent", 0.75f}, {"score", 1200}});
    AnalyticsManager::LogUserProperties("country_id", "EN");
    auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "show_Settlement");
    const auto& p = lines[0]["parameters"];
    EXPECT_EQ(p[0]["type"], "text");
    EXPECT_EQ(p[1]["type"], "int");
    EXPECT_EQ(p[1]["value"], 12);
    EXPECT_EQ(p[2]["type"], "real");
    EXPECT_EQ(p[2]["value"].get<double>(), 0.75);
    EXPECT_EQ(p[3]["value"], 1200);
    EXPECT_EQ(lines[1]["type"], "user_property");
    EXPECT_EQ(lines[1]["value"], "EN");
}

TEST_F(AnalyticsManagerTest, PlaySongCounterIsAStoredInteger) {
    EXPECT_EQ(AnalyticsManager::GetPlay_Song_X_Time(), 0);
    AnalyticsManager::AddPlay_Song_X_Time();
    AnalyticsManager::AddPlay_Song_X_Time();
    EXPECT_EQ(AnalyticsManager::GetPlay_Song_X_Time(), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Play_Song_X_Time"), 2);
}

TEST_F(AnalyticsManagerTest, FirstOpenCountsTheFirstDayFromTheStoredLaunch) {
    EXPECT_EQ(AnalyticsManager::Is_FirstOpen(), 1);  // nothing stored: counts as now
    std::int32_t now = ZelkorGames::GlobalTimer::CurrentTimeStamp();
    engine::PlayerPrefs::SetInt("LaunchTime", now - 86400 + 5);
    EXPECT_EQ(AnalyticsManager::Is_FirstOpen(), 1);
    engine::PlayerPrefs::SetInt("LaunchTime", now - 86401 - 5);
    EXPECT_EQ(AnalyticsManager::Is_FirstOpen(), 0);
}

}  // namespace
