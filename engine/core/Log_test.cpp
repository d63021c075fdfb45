#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tuneway_log_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "tuneway.log").string();
        Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        Log::SetFile("");
        Log::SetConsoleEnabled(true);
        fs::remove_all(dir_);
    }
    std::uintmax_t FolderBytes() const {
        std::uintmax_t total = 0;
        for (const auto& entry : fs::directory_iterator(dir_)) total += entry.file_size();
        return total;
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(LogFileTest, EachRunStartsAFileAndTheLastFourRunsAreKept) {
    for (int run = 1; run <= 7; ++run) {
        Log::SetFile(path_);
        Log::Info("run " + std::to_string(run));
        Log::SetFile("");
    }
    EXPECT_EQ(ReadAll(path_), "[info] run 7\n");
    for (int older = 1; older <= 4; ++older)
        EXPECT_EQ(ReadAll(path_ + "." + std::to_string(older)), "[info] run " + std::to_string(7 - older) + "\n");
    EXPECT_FALSE(fs::exists(path_ + ".5"));
}

TEST_F(LogFileTest, ARunThatWritesALotKeepsTheLogsBounded) {
    Log::SetFile(path_);
    const std::string line(1000, 'x');
    for (int i = 0; i < 30'000; ++i) Log::Info(line);  // about 30 MB written
    Log::Info("the last line");
    Log::SetFile("");
    EXPECT_LE(FolderBytes(), 5u * (4u << 20) + 2000u);
    EXPECT_NE(ReadAll(path_).find("the last line"), std::string::npos);
    EXPECT_TRUE(fs::exists(path_ + ".4"));
}

}  // namespace
}  // namespace engine
