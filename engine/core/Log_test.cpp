/*
 * Writes real log files in the temporary folder and reads them back to check the line format, the
 * rotation at each run and the bound on total size. The log is shared by the whole process, so
 * each test turns stderr off, and afterwards closes the file and turns it on again. Setting an
 * empty path and then the same path again stands for a new run.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cctype>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>
#include <iterator>

#include <unistd.h>

namespace {

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

// Every line of the log file starts with the local time to the millisecond, then the level and the text.
TEST(LogLineTest, EachLineStartsWithTheLocalTimeToTheMillisecond) {
    const std::string path = (std::filesystem::temp_directory_path() / "tuneway_log_test.log").string();
    std::filesystem::remove(path);
    // Taken before the first line is written, so the stamps can only be at or after it.
    const std::time_t before = std::time(nullptr);
    engine::Log::SetConsoleEnabled(false);
    engine::Log::SetFile(path);
    engine::Log::Info("first");
    engine::Log::Warning("second");
    engine::Log::Error("third");
    engine::Log::SetFile("");
    engine::Log::SetConsoleEnabled(true);

    const auto lines = ReadLines(path);
    // Must stop the test here, because the loop indexes the three expected texts by line number.
    ASSERT_EQ(lines.size(), 3u);
    const char* rest[] = {" [info] first", " [warning] second", " [error] third"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // "YYYY-MM-DD HH:MM:SS.mmm", then the level and the text.
        const std::string& line = lines[i];
        ASSERT_GE(line.size(), 23u) << line;
        const std::string stamp = line.substr(0, 23);
        for (std::size_t c = 0; c < stamp.size(); ++c) {
            // '0' stands for any digit; the other positions must hold exactly this separator.
            const char want = c == 4 || c == 7 ? '-' : c == 10 ? ' ' : c == 13 || c == 16 ? ':' : c == 19 ? '.' : '0';
            if (want == '0') EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(stamp[c]))) << line;
            else EXPECT_EQ(stamp[c], want) << line;
        }
        EXPECT_EQ(line.substr(23), rest[i]);
        // The stamp is the local wall clock of the moment (to the second here).
        std::tm local{};
        localtime_r(&before, &local);
        std::istringstream text(stamp.substr(0, 19));
        std::tm read{};
        text >> std::get_time(&read, "%Y-%m-%d %H:%M:%S");
        // The parsed text doesn't say whether summer time applies; left at zero, mktime would take
        // it as standard time and be an hour out in summer.
        read.tm_isdst = local.tm_isdst;
        EXPECT_LE(std::abs(std::difftime(std::mktime(&read), before)), 2.0) << line;
    }
    std::filesystem::remove(path);
}

namespace engine {
namespace {

namespace fs = std::filesystem;

// The file's text with each line's time stamp ("YYYY-MM-DD HH:MM:SS.mmm ") taken off.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    // 24 is the 23-character stamp and the space after it; a shorter line is kept whole.
    for (std::string line; std::getline(in, line);) text += (line.size() > 24 ? line.substr(24) : line) + '\n';
    return text;
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = fs::temp_directory_path() / ("tuneway_log_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "tuneway.log").string();
        Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        // Closes the log before its folder is removed.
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
    // After seven runs .1 holds run 6 and .4 holds run 3; runs 1 and 2 have dropped off the end.
    for (int older = 1; older <= 4; ++older)
        EXPECT_EQ(ReadAll(path_ + "." + std::to_string(older)), "[info] run " + std::to_string(7 - older) + "\n");
    EXPECT_FALSE(fs::exists(path_ + ".5"));
}

TEST_F(LogFileTest, ARunThatWritesALotKeepsTheLogsBounded) {
    Log::SetFile(path_);
    const std::string line(1000, 'x');
    // Each line counts as 1036 bytes, so a file is rotated after 4049 lines. 30,000 lines make
    // seven rotations, enough to fill all four older places and drop some files.
    for (int i = 0; i < 30'000; ++i) Log::Info(line);  // about 30 MB written
    Log::Info("the last line");
    Log::SetFile("");
    // Five files of 4 MB, with 2000 bytes to spare because the size is checked only after a line
    // is written.
    EXPECT_LE(FolderBytes(), 5u * (4u << 20) + 2000u);
    EXPECT_NE(ReadAll(path_).find("the last line"), std::string::npos);
    EXPECT_TRUE(fs::exists(path_ + ".4"));
}

}  // namespace
}  // namespace engine
