// The program in a real window on a virtual display: a returning player's lobby shows the song list, a click
// on a song's play button starts its play, and the frame taken during the play shows the road.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/testing/RunProgram.h"
#include "game/songs/CoverImage.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool OnPath(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

// A child process with its own arguments and environment, stopped when the test ends.
class Child {
public:
    Child(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
        std::vector<std::string> env(environment);
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        std::vector<char*> argv, envp;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        if (posix_spawnp(&pid_, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    }
    ~Child() {
        if (pid_ <= 0 || exited_) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    bool started() const { return pid_ > 0; }
    // The exit code once the child ended within the time, else -1.
    int Wait(std::chrono::seconds limit) {
        const auto until = Clock::now() + limit;
        while (Clock::now() < until) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WaitForText(const std::string& path, const std::string& text, std::chrono::seconds limit) {
    const auto until = Clock::now() + limit;
    while (Clock::now() < until) {
        if (ReadFile(path).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The share of the frame's lower half, around its middle, in the road's neon (strong red and blue, little
// green): the road and its edges recede there.
double RoadShare(const std::string& png) {
    auto frame = CoverImage::Decode(ReadFile(png));
    if (!frame) return 0.0;
    const int w = frame->width, h = frame->height;
    long neon = 0, all = 0;
    for (int y = h / 2; y < h; ++y)
        for (int x = w / 4; x < w * 3 / 4; ++x) {
            const std::uint8_t* p = frame->pixels.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            ++all;
            if (p[0] > 120 && p[2] > 120 && p[1] + 40 < p[0]) ++neon;
        }
    return all ? static_cast<double>(neon) / static_cast<double>(all) : 0.0;
}

}  // namespace

TEST(WindowPlayTest, AClickOnASongOfTheListStartsItsPlayWithTheRoadDrawn) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing (scripts/bootstrap installs them)";
    const std::string data = app_testing::TempDir("tuneway_window_", "play");
    // A returning player: the first play (the default song) is behind them, so the lobby opens the list.
    ASSERT_EQ(app_testing::Launch("--headless --data-dir " + data).code, 0);

    const std::string display = ":" + std::to_string(90 + ::getpid() % 100);
    Child xvfb({"Xvfb", display, "-screen", "0", "600x1000x24", "-nolisten", "tcp"}, {});
    ASSERT_TRUE(xvfb.started());
    bool up = false;
    for (int i = 0; i < 200 && !up; ++i) {
        up = std::system(("DISPLAY=" + display + " xdotool getmouselocation >/dev/null 2>&1").c_str()) == 0;
        if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(up) << "the virtual display did not start";

    const std::string log = data + "/tuneway.log", shot = data + "/play.png";
    fs::remove(log);
    Child game({TUNEWAY_BINARY, "--data-dir", data, "--autoplay", "--screenshot", "2", shot},
               {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(WaitForText(log, "[SongList] 12 entries", std::chrono::seconds(90))) << ReadFile(log);
    // The first song's play button, at the 540 x 960 window's scale of the 1080 x 1920 layout.
    const int clicked = std::system(("DISPLAY=" + display +
                                     " xdotool search --sync --name '^tuneway$' mousemove --window %1 452 231 click 1").c_str());
    EXPECT_EQ(clicked, 0);
    EXPECT_TRUE(WaitForText(log, "[SongList] Play NightDrive_Easy", std::chrono::seconds(30))) << ReadFile(log);
    EXPECT_EQ(game.Wait(std::chrono::seconds(120)), 0) << ReadFile(log);
    ASSERT_TRUE(fs::exists(shot)) << ReadFile(log);
    const double road = RoadShare(shot);
    EXPECT_GT(road, 0.05) << road;
    fs::remove_all(data);
}
