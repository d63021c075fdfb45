/*
 * Checks where a configuration value comes from and how it converts. The fixture builds a
 * configuration with three defaults on a path where no file exists yet; tests then write, damage
 * or remove files and fetch. Restarts are played by building another object on the same path,
 * since the kept copy is read in the constructor. Log captures confirm that a bad file is reported
 * once, as an error when fetched and as a warning when it is the kept copy.
 */
#include "platform/remoteconfig/RemoteConfig.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace platform {
namespace {

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("remote_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "remote_config.json").string();
        // The folder is new, so this object finds no kept copy and starts with nothing activated.
        config_ = std::make_unique<RemoteConfig>(path_);
        config_->SetDefaults({{"Camera_Type", "Default"}, {"InterstitialCD", 30}, {"PP_SongBadge", "[]"}});
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // next fetch reads it.
    void Write(const std::string& text) { std::ofstream(path_) << text; }

    std::filesystem::path dir_;
    std::string path_;
    std::unique_ptr<RemoteConfig> config_;
};

TEST_F(RemoteConfigTest, AbsentFileGivesDefaults) {
    EXPECT_FALSE(config_->FetchAndActivate());
    EXPECT_EQ(config_->GetValue("Camera_Type").StringValue(), "Default");
    EXPECT_EQ(config_->GetValue("Camera_Type").Source(), RemoteValueSource::Default);
    // The default is the integer 30, read here as a double.
    EXPECT_EQ(config_->GetValue("InterstitialCD").DoubleValue(), 30.0);
    EXPECT_EQ(config_->GetValue("Unknown").StringValue(), "");
    EXPECT_EQ(config_->GetValue("Unknown").Source(), RemoteValueSource::Static);
}

TEST_F(RemoteConfigTest, FileValuesWinAndMissingKeysFallBack) {
    // The interval is given as text on purpose, to show that a numeric string converts;
    // PP_SongBadge is left out so that its default must answer.
    Write(R"({"Camera_Type": "HugeMotion", "InterstitialCD": "42.5", "PP_AdProvider": 1})");
    EXPECT_TRUE(config_->FetchAndActivate());
    EXPECT_EQ(config_->GetValue("Camera_Type").StringValue(), "HugeMotion");
    EXPECT_EQ(config_->GetValue("Camera_Type").Source(), RemoteValueSource::Remote);
    EXPECT_EQ(config_->GetValue("InterstitialCD").DoubleValue(), 42.5);
    EXPECT_EQ(config_->GetValue("PP_AdProvider").LongValue(), 1);
    EXPECT_EQ(config_->GetValue("PP_AdProvider").StringValue(), "1");
    EXPECT_EQ(config_->GetValue("PP_SongBadge").StringValue(), "[]");
}

TEST_F(RemoteConfigTest, MalformedFileKeepsTheLastActivatedValues) {
    Write(R"({"Camera_Type": "Fixed"})");
    ASSERT_TRUE(config_->FetchAndActivate());
    // An array that never closes fails in the parser. The fetch must then leave the activated
    // values alone, so "Fixed" is still read below.
    Write("[1, 2");
    engine::LogCapture capture;
    EXPECT_FALSE(config_->FetchAndActivate());
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(config_->GetValue("Camera_Type").StringValue(), "Fixed");
}

TEST_F(RemoteConfigTest, AStartThatCantFetchReadsTheLastActivatedValuesBeforeTheDefaults) {
    Write(R"({"Camera_Type": "HugeRotation"})");
    ASSERT_TRUE(config_->FetchAndActivate());
    // Only the fetched file goes; the copy beside it stays and is what the next object loads.
    std::filesystem::remove(path_);  // no network at the next start

    RemoteConfig next(path_);
    next.SetDefaults({{"Camera_Type", "Default"}, {"InterstitialCD", 30}});
    EXPECT_FALSE(next.FetchAndActivate());
    EXPECT_EQ(next.GetValue("Camera_Type").StringValue(), "HugeRotation");
    // Values restored from the copy report Remote, the same as freshly fetched ones.
    EXPECT_EQ(next.GetValue("Camera_Type").Source(), RemoteValueSource::Remote);
    EXPECT_EQ(next.GetValue("InterstitialCD").DoubleValue(), 30.0);

    // A damaged copy is set aside with a warning: the defaults serve.
    std::ofstream(next.ActivatedPath()) << "{\"Camera";
    engine::LogCapture capture;
    RemoteConfig damaged(path_);
    damaged.SetDefaults({{"Camera_Type", "Default"}});
    EXPECT_EQ(damaged.GetValue("Camera_Type").StringValue(), "Default");
    // The one warning comes from the constructor; no fetch is made on this object.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
}

// Whatever stands in place of the last activated copy and can't be read is set aside with one warning; the
// defaults serve, and the next activation keeps its copy there again.
TEST_F(RemoteConfigTest, AnUnreadableActivatedCopyIsSetAside) {
    const std::string kept = path_ + ".activated";
    // In order: an empty folder, a folder with contents, valid JSON that isn't an object, an empty
    // file, and bytes that aren't JSON. The last string is given its length because it contains a
    // zero byte, which would otherwise end it early.
    const std::vector<std::function<void()>> damage = {
        [&] { std::filesystem::create_directory(kept); },
        [&] { std::filesystem::create_directories(kept + "/inside"); },
        [&] { std::ofstream(kept) << "[1, 2]"; },
        [&] { std::ofstream(kept) << ""; },
        [&] { std::ofstream(kept, std::ios::binary) << std::string("\xff\xfe{\0", 4); },
    };
    for (std::size_t i = 0; i < damage.size(); ++i) {
        // Removes the good copy that the previous round activated. What that round set aside
        // stays, so from the second round on the constructor also has to replace an older
        // ".damaged" entry, once even a folder with contents by a file.
        std::filesystem::remove_all(kept);
        damage[i]();
        engine::LogCapture capture;
        RemoteConfig next(path_);
        next.SetDefaults({{"Camera_Type", "Default"}});
        EXPECT_EQ(next.GetValue("Camera_Type").StringValue(), "Default") << i;
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1) << i;
        EXPECT_TRUE(std::filesystem::exists(kept + ".damaged")) << i;
        Write(R"({"Camera_Type": "HugeRotation"})");
        ASSERT_TRUE(next.FetchAndActivate()) << i;
        // With the fetched file gone, the value read next can only come from the renewed copy.
        std::filesystem::remove(path_);
        EXPECT_EQ(RemoteConfig(path_).GetValue("Camera_Type").StringValue(), "HugeRotation") << i;
    }
    // A folder in place of the fetched file leaves the last configuration in force.
    std::filesystem::create_directory(path_);
    engine::LogCapture capture;
    // The copy from the last round is intact, so this object starts with HugeRotation; only the
    // fetch meets the folder.
    RemoteConfig fetched(path_);
    EXPECT_FALSE(fetched.FetchAndActivate());
    EXPECT_EQ(fetched.GetValue("Camera_Type").StringValue(), "HugeRotation");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "it is a folder"));
}

// Needs no files, so it doesn't use the fixture.
TEST(RemoteConfigValue, Conversions) {
    EXPECT_EQ(RemoteConfigValue("abc", RemoteValueSource::Remote).DoubleValue(), 0.0);
    // Text goes through the double conversion first and is then cut to an integer.
    EXPECT_EQ(RemoteConfigValue("7", RemoteValueSource::Remote).LongValue(), 7);
    EXPECT_EQ(RemoteConfigValue(42.9, RemoteValueSource::Remote).LongValue(), 42);
    EXPECT_TRUE(RemoteConfigValue("true", RemoteValueSource::Remote).BooleanValue());
    EXPECT_FALSE(RemoteConfigValue("yes", RemoteValueSource::Remote).BooleanValue());
    EXPECT_EQ(RemoteConfigValue(true, RemoteValueSource::Remote).StringValue(), "true");
    // Far beyond 64 bits, so the result stops at the nearest limit; the negative text below does
    // the same at the other end.
    EXPECT_EQ(RemoteConfigValue(1e300, RemoteValueSource::Remote).LongValue(), INT64_MAX);
    EXPECT_EQ(RemoteConfigValue("-1e300", RemoteValueSource::Remote).LongValue(), INT64_MIN);
    // The largest unsigned 64-bit value takes the separate unsigned branch, not the one for reals.
    EXPECT_EQ(RemoteConfigValue(18446744073709551615ull, RemoteValueSource::Remote).LongValue(), INT64_MAX);
}

}  // namespace
}  // namespace platform
