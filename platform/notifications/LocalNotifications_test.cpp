/*
 * Checks that the notification service keeps its pending list, its log of changes and its JSON
 * file in step. The fixture makes a randomly named temporary folder, and the services are built on
 * a path inside it. Results are read through the accessors, from the parsed file, or from a second
 * service started on the same path. Where log messages are counted, the capture opens before the
 * service is built, because the stored file is read in the constructor.
 */
#include "platform/notifications/LocalNotifications.h"

#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace platform {
namespace {

using namespace std::chrono;

class LocalNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("notify_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "notifications.json").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    nlohmann::json File() const { return nlohmann::json::parse(std::ifstream(path_)); }

    std::filesystem::path dir_;
    std::string path_;
    // A whole second, so a due time stored as Unix seconds compares equal after it is read back.
    const system_clock::time_point t0 = system_clock::time_point(seconds(1'700'000'000));
};

TEST_F(LocalNotificationsTest, ScheduleReplacesTheSameIdAndCancelRemovesIt) {
    LocalNotifications n(path_);
    n.Initialize({{"ChannelId", "Default Game Channel", "Generic notifications"}});
    n.Schedule({22222, "Back", "Come back", "ChannelId", t0 + hours(24)});
    n.Schedule({77777, "Back", "Come back", "ChannelId", t0 + hours(144)});
    // Same id as the first call: the pending count stays at 2 and the due time moves from 24 to 25
    // hours, yet the replacement is still logged as a change.
    n.Schedule({22222, "Back", "Come back", "ChannelId", t0 + hours(25)});
    n.Cancel(12345);  // not pending: no change
    ASSERT_EQ(n.Pending().size(), 2u);
    EXPECT_EQ(n.Find(22222)->due, t0 + hours(25));
    n.Cancel(77777);
    EXPECT_EQ(n.Find(77777), nullptr);
    // Three schedules and one cancel, so the cancel is at index 3.
    ASSERT_EQ(n.Changes().size(), 4u);
    EXPECT_FALSE(n.Changes()[3].scheduled);

    auto doc = File();
    EXPECT_EQ(doc["channels"][0]["name"], "Default Game Channel");
    ASSERT_EQ(doc["pending"].size(), 1u);
    EXPECT_EQ(doc["pending"][0]["id"], 22222);
    // 25 hours are 90,000 seconds, which makes the stored value 1700090000.
    EXPECT_EQ(doc["pending"][0]["dueUnix"], 1'700'000'000 + 25 * 3600);
    EXPECT_EQ(doc["pending"][0]["due"], LocalNotifications::LocalText(t0 + hours(25)));
    EXPECT_EQ(doc["history"].size(), 4u);
    EXPECT_EQ(doc["history"][3]["action"], "cancel");
}

TEST_F(LocalNotificationsTest, ALaterRunFindsWhatWasPendingAndABadFileCountsAsEmpty) {
    {
        // The inner block ends the first service before the next one starts, so the file is the
        // only link between them.
        LocalNotifications n(path_);
        n.Schedule({1547486, "Free", "Double", "", t0});
    }
    LocalNotifications again(path_);
    ASSERT_NE(again.Find(1547486), nullptr);
    EXPECT_EQ(again.Find(1547486)->due, t0);
    EXPECT_EQ(again.Find(1547486)->body, "Double");

    std::ofstream(path_) << "{ broken";
    engine::LogCapture capture;
    LocalNotifications broken(path_);
    EXPECT_TRUE(broken.Pending().empty());
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
}

// Dates the clock can't hold (overflowing its nanoseconds, past a 64-bit integer, before 1970) are dropped with
// a warning; the reminders beside them stay.
TEST_F(LocalNotificationsTest, StoredDatesOutOfRangeAreRefusedWithAWarning) {
    // Nanoseconds in a signed 64-bit count end near 9.22e9 seconds, so 9.3e9 is just past the
    // limit. The values are pasted in as raw text to reach the parser exactly as written.
    for (const char* due : {"10000000000", "1e308", "-1e308", "18446744073709551615", "-5", "9.3e9"}) {
        std::ofstream(path_) << R"({"pending": [{"id": 1, "dueUnix": )" << due
                             << R"(}, {"id": 2, "dueUnix": 1700000000.5}]})";
        engine::LogCapture capture;
        LocalNotifications n(path_);
        EXPECT_EQ(n.Find(1), nullptr) << due;
        ASSERT_NE(n.Find(2), nullptr) << due;
        // The half second is dropped: 1700000000.5 loads as 1700000000.
        EXPECT_EQ(n.Find(2)->due, t0) << due;
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1) << due;
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "reminder 1 has a date out of range")) << due;
    }
}

TEST_F(LocalNotificationsTest, AFailingServiceThrowsAndKeepsItsState) {
    LocalNotifications n(path_);
    n.Schedule({1, "a", "b", "", t0});
    // Switched on after the first schedule, so there is a pending reminder for the refused cancel
    // to leave in place.
    n.SetFailing(true);
    EXPECT_THROW(n.Cancel(1), std::runtime_error);
    EXPECT_THROW(n.Schedule({2, "a", "b", "", t0}), std::runtime_error);
    EXPECT_EQ(n.Pending().size(), 1u);
}

}  // namespace
}  // namespace platform
