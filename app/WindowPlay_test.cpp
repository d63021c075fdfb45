// The program in a real window on a virtual display: a returning player's lobby shows the song list, a click
// on a song's play button starts its play, and the frame taken during the play shows the road.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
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
    ~Child() { Stop(); }
    void Stop() {
        if (pid_ <= 0 || exited_) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        exited_ = true;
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
    // Until the player stand-in leaves a window's lobby to the player, its idle start races the click.
    if (!std::getenv("TUNEWAY_WINDOW_TESTS")) GTEST_SKIP() << "TUNEWAY_WINDOW_TESTS is not set";
    const std::string data = app_testing::TempDir("tuneway_window_", "play");
    // A returning player: the first play (the default song) is behind them, so the lobby opens the list.
    ASSERT_EQ(app_testing::Launch("--headless --data-dir " + data).code, 0);

    // Xvfb picks a free display and writes its number to the pipe.
    int fds[2] = {-1, -1};
    ASSERT_EQ(::pipe(fds), 0);
    Child xvfb({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "600x1000x24", "-nolisten", "tcp"}, {});
    ::close(fds[1]);
    ASSERT_TRUE(xvfb.started());
    std::string number;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    ASSERT_FALSE(number.empty()) << "the virtual display did not start";
    const std::string display = ":" + number;

    const std::string log = data + "/tuneway.log", shot = data + "/play.png";
    fs::remove(log);
    Child game({TUNEWAY_BINARY, "--data-dir", data, "--autoplay", "--screenshot", "2", shot},
               {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_TRUE(game.started());
    // The first song's play button, at the 540 x 960 window's scale of the 1080 x 1920 layout, pressed again
    // and again from the start: the first press after the list shows starts the song, before the lobby's
    // idle start of the player stand-in (app/PlayDriver) would.
    Child clicks({"sh", "-c",
                  "while :; do xdotool search --name '^tuneway$' mousemove --window %-1 452 231 click 1 >/dev/null 2>&1;"
                  " sleep 0.03; done"},
                 {"DISPLAY=" + display});
    ASSERT_TRUE(clicks.started());
    ASSERT_TRUE(WaitForText(log, "[SongList] 12 entries", std::chrono::seconds(90))) << ReadFile(log);
    EXPECT_TRUE(WaitForText(log, "[SongList] Play NightDrive_Easy", std::chrono::seconds(30))) << ReadFile(log);
    clicks.Stop();
    EXPECT_EQ(game.Wait(std::chrono::seconds(120)), 0) << ReadFile(log);
    ASSERT_TRUE(fs::exists(shot)) << ReadFile(log);
    const double road = RoadShare(shot);
    EXPECT_GT(road, 0.05) << road;
    fs::remove_all(data);
}
