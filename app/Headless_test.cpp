// Drives the built program end to end.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

namespace {

struct RunResult {
    int code;
    std::string output;
};

RunResult Launch(const std::string& args) {
    std::string cmd = std::string(TUNEWAY_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (pipe && fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    int status = pipe ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string TempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("tuneway_app_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

}  // namespace

TEST(HeadlessRunTest, OnePlayFromLobbyToLobbyThenExitZero) {
    std::string data = TempDir("play");
    RunResult r = Launch("--headless --frames 600 --fixed-dt 0.016 --data-dir " + data);
    EXPECT_EQ(r.code, 0) << r.output;
    for (const char* line : {"[Demo] lobby 1", "[Demo] play started", "[Demo] play succeeded", "[Demo] lobby 2",
                             "Song catalogue: 12 songs listed"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
    EXPECT_TRUE(std::filesystem::exists(data + "/tuneway.log"));
    std::filesystem::remove_all(data);
}

TEST(HeadlessRunTest, HelpListsTheFlagsAndBadFlagsFail) {
    RunResult help = Launch("--help");
    EXPECT_EQ(help.code, 0);
    for (const char* flag : {"--headless", "--frames", "--fixed-dt", "--data-dir", "--assets-dir"})
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
    EXPECT_NE(Launch("--frames -3").code, 0);
    EXPECT_NE(Launch("--no-such-flag").code, 0);
}

TEST(HeadlessRunTest, ServicesStartLastAtStartUp) {
    std::string data = TempDir("services");
    RunResult r = Launch("--headless --frames 5 --fixed-dt 0.016 --data-dir " + data);
    EXPECT_EQ(r.code, 0) << r.output;
    // The game-play data is initialised before the services' resolve target starts the ad front.
    auto ready = r.output.find("[Demo] ready");
    auto services = r.output.find("Init AdFactory with ApplovinAdManager");
    ASSERT_NE(ready, std::string::npos) << r.output;
    ASSERT_NE(services, std::string::npos) << r.output;
    EXPECT_LT(ready, services);
    std::filesystem::remove_all(data);
}

TEST(HeadlessRunTest, SongStoreSettingChoosesTheHttpStoreAndABadSettingIsReported) {
    std::string data = TempDir("store");
    { std::ofstream(data + "/cloud_storage.json") << R"({"serviceAddress": "http://127.0.0.1:9", "bucket": "b"})"; }
    RunResult r = Launch("--headless --frames 900 --fixed-dt 0.016 --data-dir " + data);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Song store: http://127.0.0.1:9/v0/b/b/o/"), std::string::npos) << r.output;
    { std::ofstream(data + "/cloud_storage.json") << "{ nope"; }
    r = Launch("--headless --frames 10 --fixed-dt 0.016 --data-dir " + data);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("The song store setting is unreadable"), std::string::npos) << r.output;
    std::filesystem::remove_all(data);
}

TEST(HeadlessRunTest, StartUpWritesItsAnalyticsAndRemindersAndTheAppsPauseIsLogged) {
    std::string data = TempDir("analytics");
    RunResult r = Launch("--headless --frames 60 --fixed-dt 0.016 --app-event 4:pause --app-event 8:resume --data-dir " +
                         data);
    ASSERT_EQ(r.code, 0) << r.output;
    std::vector<std::string> events, properties;
    std::ifstream lines(data + "/analytics.jsonl");
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line);
        if (j["service"] != "firebase") continue;
        const std::string name = j["name"];
        if (j["type"] == "user_property") properties.push_back(name);
        else if (name == "app_start" || name == "app_end" || name == "Ram") events.push_back(name);
    }
    EXPECT_EQ(properties, (std::vector<std::string>{"Ram", "is_firstopen", "os", "network_type", "version", "country_id",
                                                    "a/b_test"}));
    EXPECT_EQ(events, (std::vector<std::string>{"app_start", "Ram", "app_end", "app_start"}));
    auto reminders = nlohmann::json::parse(std::ifstream(data + "/notifications.json"));
    ASSERT_EQ(reminders["pending"].size(), 2u);
    EXPECT_EQ(reminders["pending"][0]["id"], 22222);
    EXPECT_EQ(reminders["pending"][1]["id"], 77777);
    EXPECT_NE(r.output.find("Splash ad return due to first time launch"), std::string::npos);
    EXPECT_NE(Launch("--headless --app-event 5:sleep").code, 0);
    std::filesystem::remove_all(data);
}
