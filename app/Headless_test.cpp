// Drives the built program end to end.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

// The run's main job: a new player's first lobby starts the default song, the autoplay plays it, one line of
// the result is printed and the program ends well.
TEST(HeadlessRunTest, ANewPlayerPlaysTheDefaultSongToItsResult) {
    std::string data = TempDir("play");
    RunResult r = Launch("--headless --data-dir " + data);
    EXPECT_EQ(r.code, 0) << r.output;
    for (const char* line : {"Song catalogue: 12 songs listed", "Result: NightDrive_Easy score 100000"})
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
    EXPECT_TRUE(std::filesystem::exists(data + "/tuneway.log"));
    std::filesystem::remove_all(data);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every built-in song on every difficulty, played by the autoplay at accuracy 1: 100000, a full combo and
// every heart.
class EveryBuiltInSong : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryBuiltInSong, AutoplayAtAccuracyOneIsFlawless) {
    for (const char* difficulty : {"Easy", "Normal", "Hard"}) {
        std::string data = TempDir(std::string("song_") + GetParam() + difficulty);
        const std::string result = data + "/result.json";
        RunResult r = Launch("--headless --song " + std::string(GetParam()) + " --difficulty " + difficulty +
                             " --result-json " + result + " --data-dir " + data);
        ASSERT_EQ(r.code, 0) << r.output;
        const std::string json = ReadFile(result);
        for (const char* field : {"\"score\": 100000", "\"fullCombo\": true", "\"heartsLeft\": 4", "\"miss\": 0"})
            EXPECT_NE(json.find(field), std::string::npos) << GetParam() << " " << difficulty << " " << field << "\n" << json;
        std::filesystem::remove_all(data);
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryBuiltInSong,
                         ::testing::Values("NightDrive", "PaperLanterns", "SignalBloom", "NeonRush"));

// The same song, difficulty, accuracy and seed give the same result file, to the byte; at accuracy 0.8 a
// player past the first play loses hearts, is offered a continue (the simulated advert answers) and still
// reaches the result.
TEST(HeadlessRunTest, APlayIsDeterministicAndAMissedPlayContinues) {
    std::string data = TempDir("continue");
    ASSERT_EQ(Launch("--headless --song SignalBloom --data-dir " + data).code, 0);  // the first play is a new player's
    std::string results[2];
    for (auto& out : results) {
        const std::string file = data + "/result.json";
        RunResult r = Launch("--headless --song NeonRush --difficulty Hard --accuracy 0.8 --seed 7 --result-json " + file +
                             " --data-dir " + data);
        ASSERT_EQ(r.code, 0) << r.output;
        out = ReadFile(file);
    }
    EXPECT_EQ(results[0], results[1]);
    for (const char* field : {"\"continuesUsed\": 0", "\"miss\": 0", "\"fullCombo\": true"})
        EXPECT_EQ(results[0].find(field), std::string::npos) << field << "\n" << results[0];
    EXPECT_NE(results[0].find("\"songId\": \"NeonRush_Hard\""), std::string::npos) << results[0];
    std::filesystem::remove_all(data);
}

TEST(HeadlessRunTest, ASongTheCatalogueDoesNotHaveIsRefusedWithWhatItHas) {
    std::string data = TempDir("unknown");
    RunResult r = Launch("--headless --song NoSuchSong --difficulty Hard --data-dir " + data);
    EXPECT_EQ(r.code, 1) << r.output;
    for (const char* text : {"no song NoSuchSong at Hard", "NightDrive", "PaperLanterns", "SignalBloom", "NeonRush"})
        EXPECT_NE(r.output.find(text), std::string::npos) << text << "\n" << r.output;
    EXPECT_NE(Launch("--headless --song NeonRush --difficulty Expert --data-dir " + data).code, 0);
    std::filesystem::remove_all(data);
}

TEST(HeadlessRunTest, HelpListsTheFlagsAndBadFlagsFail) {
    RunResult help = Launch("--help");
    EXPECT_EQ(help.code, 0);
    for (const char* flag : {"--headless", "--frames", "--fixed-dt", "--data-dir", "--assets-dir", "--autoplay",
                             "--accuracy", "--seed", "--song", "--difficulty", "--result-json"})
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
    EXPECT_NE(Launch("--frames -3").code, 0);
    EXPECT_NE(Launch("--no-such-flag").code, 0);
}

TEST(HeadlessRunTest, ServicesStartLastAtStartUp) {
    std::string data = TempDir("services");
    RunResult r = Launch("--headless --frames 5 --fixed-dt 0.016 --data-dir " + data);
    EXPECT_EQ(r.code, 0) << r.output;
    // The scene's life cycles are initialised before the services' resolve target starts the ad front.
    auto ready = r.output.find("AudioController init");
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
