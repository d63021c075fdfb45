// The program in a real window on a virtual display: a returning player's lobby shows the song list, a click
// on the first song's play button starts its play, and the frame taken during the play shows the road.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/testing/RunProgram.h"
#include "game/songs/CoverImage.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::seconds;

bool OnPath(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A child process with its own arguments; `environment` (NAME=value entries) replaces the inherited values of
// those names. Its output goes to `output` when given. Stopped when the test ends.
class Child {
public:
    Child(const std::vector<std::string>& args, const std::vector<std::string>& environment, const std::string& output = "") {
        std::vector<std::string> env(environment);
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            const std::string name = entry.substr(0, entry.find('=') + 1);
            bool replaced = false;
            for (const auto& own : environment) replaced = replaced || own.rfind(name, 0) == 0;
            if (!replaced) env.push_back(entry);
        }
        std::vector<char*> argv, envp;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!output.empty()) {
            posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            posix_spawn_file_actions_adddup2(&actions, 1, 2);
        }
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Stop(); }

    bool started() const { return pid_ > 0; }
    // Asked to end, then killed when it has not within a few seconds (a hung game ignores the request: SDL
    // turns it into a quit event that only a running loop reads).
    void Stop() {
        if (!started() || Ended()) return;
        ::kill(pid_, SIGTERM);
        if (Wait(seconds(10))) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        status_ = status;
    }
    // The wait status once the child has ended, without waiting.
    std::optional<int> Ended() {
        int status = 0;
        if (started() && !status_ && ::waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
        return status_;
    }
    // The exit code once the child ended within the time; -1 for a signal, nothing when still running.
    std::optional<int> Wait(seconds limit) {
        const auto until = Clock::now() + limit;
        while (!Ended() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!status_) return std::nullopt;
        return WIFEXITED(*status_) ? WEXITSTATUS(*status_) : -1;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

std::string Describe(int status) {
    if (WIFEXITED(status)) return "exited with " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "ended";
}

// The game in its window, with its log and its own output at hand for the failure messages.
struct Game {
    std::string log, output;
    Child* child = nullptr;

    std::string Report() const { return "--- log\n" + ReadFile(log) + "--- output\n" + ReadFile(output); }

    // Polls the log until a line holds `text` and gives the rest of that line; fails at once when the game ends
    // first.
    std::optional<std::string> WaitFor(const std::string& text, seconds limit) {
        const auto until = Clock::now() + limit;
        for (;;) {
            const std::string all = ReadFile(log);
            if (auto at = all.find(text); at != std::string::npos) {
                at += text.size();
                return all.substr(at, all.find('\n', at) - at);
            }
            if (auto status = child->Ended()) {
                ADD_FAILURE() << "the game " << Describe(*status) << " before its log showed \"" << text << "\"\n" << Report();
                return std::nullopt;
            }
            if (Clock::now() >= until) {
                ADD_FAILURE() << "the log did not show \"" << text << "\" within " << limit.count() << " s\n" << Report();
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
};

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
    const auto first = app_testing::Launch("--headless --data-dir " + data);
    ASSERT_EQ(first.code, 0) << first.output;

    // Xvfb picks a free display and writes its number to the pipe (within a minute).
    int fds[2] = {-1, -1};
    ASSERT_EQ(::pipe(fds), 0);
    Child xvfb({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "600x1000x24", "-nolisten", "tcp"}, {},
               data + "/xvfb.txt");
    ::close(fds[1]);
    ASSERT_TRUE(xvfb.started());
    std::string number;
    char c = 0;
    pollfd ready{fds[0], POLLIN, 0};
    while (::poll(&ready, 1, 60000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    ASSERT_FALSE(number.empty()) << "the virtual display did not start\n" << ReadFile(data + "/xvfb.txt");
    const std::string display = "DISPLAY=:" + number;

    const std::string shot = data + "/play.png";
    Game game{data + "/tuneway.log", data + "/output.txt"};
    fs::remove(game.log);
    // The window's own video driver, whatever the test run chose for the headless programs. The frame is taken
    // one second into the play, and the program ends once it is written.
    Child child({TUNEWAY_BINARY, "--data-dir", data, "--autoplay", "--screenshot", "1", shot},
                {display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"}, game.output);
    ASSERT_TRUE(child.started());
    game.child = &child;

    // The list tells where its first row's play button sits in the window once it can be pressed.
    const auto at = game.WaitFor("[SongList] First Play button at ", seconds(180));
    ASSERT_TRUE(at);
    int px = -1, py = -1;
    ASSERT_EQ(std::sscanf(at->c_str(), "%d %d", &px, &py), 2) << *at;
    const std::string x = std::to_string(px), y = std::to_string(py);
    // One click there starts the play: the list names the place only once nothing covers the button.
    Child click({"xdotool", "search", "--name", "^tuneway$", "mousemove", "--window", "%1", x, y, "click", "1"}, {display},
                data + "/xdotool.txt");
    const auto clicked = click.Wait(seconds(60));
    ASSERT_EQ(clicked, std::optional<int>(0)) << "xdotool could not click the window\n" << ReadFile(data + "/xdotool.txt");
    ASSERT_TRUE(game.WaitFor("[SongList] Play NightDrive_Easy", seconds(120))) << "after a click at " << x << " " << y;

    const auto code = child.Wait(seconds(180));
    ASSERT_TRUE(code.has_value()) << "the game did not end after its screenshot\n" << game.Report();
    EXPECT_EQ(*code, 0) << game.Report();
    ASSERT_TRUE(fs::exists(shot)) << game.Report();
    const double road = RoadShare(shot);
    EXPECT_GT(road, 0.05) << road;
    if (!HasFailure()) fs::remove_all(data);
}
