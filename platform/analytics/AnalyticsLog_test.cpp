/*
 * Drives the analytics log through its public calls and reads the result back from disk, one JSON
 * document per line. Each fixture test works in a temp directory of its own, and the checks look
 * at the file's content instead of the log's state. The file is mostly read while the log object
 * is still alive, so a line has to be on disk by the time the call returns. One test goes through
 * PlatformServices to reach the size cap, and the last two need no directory.
 */
#include "platform/analytics/AnalyticsLog.h"

#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/PlatformServices.h"

namespace platform {
namespace {

class AnalyticsLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("analytics_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "analytics.jsonl").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A line that isn't complete JSON makes parse throw and fails the test; a file that was never
    // created gives an empty list.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(path_);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(AnalyticsLogTest, EventKeepsWholeAndRealNumbersApartInOrder) {
    AnalyticsLog log(path_);
    // Parameters are checked by index, so their order counts. Both int widths must come out as
    // "int", float and double as "real", and the monostate as an empty text.
    log.LogEvent("show_Settlement", {{"Song_id", "song_7"},
                                     {"score", 1200},
                                     {"percent", 0.5f},
                                     {"duration", 3.5},
                                     {"stamp", std::int64_t{1'700'000'000'000}},
                                     {"absent", std::monostate{}}});
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    const auto& l = lines[0];
    EXPECT_EQ(l["type"], "event");
    EXPECT_EQ(l["name"], "show_Settlement");
    EXPECT_TRUE(l["time"].is_string());
    const auto& p = l["parameters"];
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[0], (nlohmann::json{{"name", "Song_id"}, {"type", "text"}, {"value", "song_7"}}));
    EXPECT_EQ(p[1]["type"], "int");
    // nlohmann's == calls 1200 and 1200.0 equal, so the kind of number needs a check of its own.
    EXPECT_TRUE(p[1]["value"].is_number_integer());
    EXPECT_EQ(p[1]["value"], 1200);
    EXPECT_EQ(p[2]["type"], "real");
    EXPECT_TRUE(p[2]["value"].is_number_float());
    EXPECT_EQ(p[2]["value"].get<double>(), 0.5);
    EXPECT_EQ(p[3]["type"], "real");
    EXPECT_EQ(p[3]["value"].get<double>(), 3.5);
    EXPECT_EQ(p[4]["type"], "int");
    // Too large for 32 bits, so narrowing on the way would show here.
    EXPECT_EQ(p[4]["value"].get<std::int64_t>(), 1'700'000'000'000);
    EXPECT_EQ(p[5]["type"], "text");
    EXPECT_EQ(p[5]["value"], "");
}

TEST_F(AnalyticsLogTest, RealThatIsWholeStaysReal) {
    AnalyticsLog log(path_);
    // Widened directly to double, 0.1f is 0.10000000149011612, which would not equal the 0.1
    // expected below.
    log.LogEvent("app_end", {{"duration", 95.0}, {"ratio", 0.1f}});
    auto p = Lines()[0]["parameters"];
    EXPECT_EQ(p[0]["type"], "real");
    // The parser goes by the text: "95" would come back as an integer, "95.0" as a float.
    EXPECT_TRUE(p[0]["value"].is_number_float());
    EXPECT_EQ(p[1]["value"].get<double>(), 0.1);  // the float's own text, not its binary tail
}

TEST_F(AnalyticsLogTest, LinesAppendAcrossRunsAndUserPropertiesAreTyped) {
    {
        // The inner scope ends the first log before the second opens the same path, as two runs
        // would.
        AnalyticsLog log(path_);
        log.LogEvent("app_start", {});
    }
    AnalyticsLog log(path_);
    log.SetUserProperty("Ram", "2.0G");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["parameters"], nlohmann::json::array());
    EXPECT_EQ(lines[1]["type"], "user_property");
    EXPECT_EQ(lines[1]["name"], "Ram");
    EXPECT_EQ(lines[1]["value"], "2.0G");
}

TEST_F(AnalyticsLogTest, ServicesShareTheFileAndAFailingOneThrowsWithoutWriting) {
    AnalyticsLog firebase(path_, "firebase");
    AnalyticsLog engineSink(path_, "engine");
    firebase.SetFailing(true);
    EXPECT_THROW(firebase.LogEvent("app_start", {}), std::runtime_error);
    EXPECT_THROW(firebase.SetUserProperty("os", "other"), std::runtime_error);
    engineSink.LogEvent("app_start", {});
    firebase.SetFailing(false);
    firebase.LogEvent("Ram", {{"Ram", "2.0G"}});
    // Four calls were made around the failure and two lines remain, in call order across both
    // objects.
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["service"], "engine");
    EXPECT_EQ(lines[1]["service"], "firebase");
}

// Runs only ever append: a file past its cap starts over at the next run, the one before kept beside it.
TEST_F(AnalyticsLogTest, AFilePastItsCapStartsOverAtTheNextRunKeepingTheLastOne) {
    // The cap itself still counts as within bounds; one byte more moves the file aside.
    struct Case {
        std::uintmax_t bytes;
        bool movesOn;
    } cases[] = {{1000, false}, {PlatformServices::kAnalyticsFileCap, false}, {PlatformServices::kAnalyticsFileCap + 1, true}};
    for (const auto& c : cases) {
        // Clears what an earlier case left, so that the existence check speaks for this case
        // alone.
        std::filesystem::remove(path_ + ".1");
        { std::ofstream(path_, std::ios::trunc) << std::string(c.bytes, 'x'); }
        PlatformServices::Open(dir_.string());
        PlatformServices::Analytics()->LogEvent("app_start", {});
        PlatformServices::Close();
        EXPECT_EQ(std::filesystem::exists(path_ + ".1"), c.movesOn) << c.bytes;
        const auto size = std::filesystem::file_size(path_);
        if (c.movesOn) {
            EXPECT_EQ(std::filesystem::file_size(path_ + ".1"), c.bytes);
            EXPECT_LT(size, 1000u) << "this run's events only";
        } else {
            // The filler is still there with the new event behind it.
            EXPECT_GT(size, c.bytes) << "appended to";
        }
    }
}

TEST(AnalyticsParameters, SettingANameAgainReplacesInPlace) {
    AnalyticsParameters p{{"a", 1}, {"b", 2}};
    // The value changes from int to string, yet "a" keeps index 0 and the size stays 2.
    p.Set("a", "x");
    ASSERT_EQ(p.Size(), 2u);
    EXPECT_EQ(p.Entries()[0].first, "a");
    EXPECT_EQ(std::get<std::string>(p.Entries()[0].second), "x");
    EXPECT_EQ(p.Find("c"), nullptr);
}

TEST(AnalyticsLogFailure, UnopenableFileDropsLinesWithOneError) {
    // Created before the log, so an error raised during construction is counted too.
    engine::LogCapture capture;
    AnalyticsLog log("/nonexistent-dir/for/analytics.jsonl");
    EXPECT_NO_THROW(log.LogEvent("x", {}));
    EXPECT_NO_THROW(log.SetUserProperty("y", "z"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
}

}  // namespace
}  // namespace platform
