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

namespace {

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

// Every line of the log file starts with the local time to the millisecond, then the level and the text.
TEST(LogFileTest, EachLineStartsWithTheLocalTimeToTheMillisecond) {
    const std::string path = (std::filesystem::temp_directory_path() / "tuneway_log_test.log").string();
    std::filesystem::remove(path);
    const std::time_t before = std::time(nullptr);
    engine::Log::SetConsoleEnabled(false);
    engine::Log::SetFile(path);
    engine::Log::Info("first");
    engine::Log::Warning("second");
    engine::Log::Error("third");
    engine::Log::SetFile("");
    engine::Log::SetConsoleEnabled(true);

    const auto lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 3u);
    const char* rest[] = {" [info] first", " [warning] second", " [error] third"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // "YYYY-MM-DD HH:MM:SS.mmm", then the level and the text.
        const std::string& line = lines[i];
        ASSERT_GE(line.size(), 23u) << line;
        const std::string stamp = line.substr(0, 23);
        for (std::size_t c = 0; c < stamp.size(); ++c) {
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
        read.tm_isdst = local.tm_isdst;
        EXPECT_LE(std::abs(std::difftime(std::mktime(&read), before)), 2.0) << line;
    }
    std::filesystem::remove(path);
}
