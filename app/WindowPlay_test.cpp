// The program in a real window on a virtual display, played as a person would: every step a real click (or
// key) at the place the game's log reports for the button, each checked by the log and by the frame on the
// display. A press that does nothing fails the walk.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <memory>
#include <thread>
#include <vector>

#include "app/testing/RunProgram.h"
#include "engine/render/ImageFile.h"
#include "game/songs/CoverImage.h"

#ifdef TUNEWAY_TEST_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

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

// Polls the log until a line at or after `from` holds `text` and gives the rest of that line; fails at once
// when the game ends first, or when the limit passes, with the game's report.
std::optional<std::string> WaitForLogLine(const std::string& log, std::size_t from, Child& game, const std::string& text,
                                          seconds limit, const std::function<std::string()>& report) {
    const auto until = Clock::now() + limit;
    for (;;) {
        const std::string all = ReadFile(log);
        if (auto at = all.find(text, from); at != std::string::npos) {
            at += text.size();
            return all.substr(at, all.find('\n', at) - at);
        }
        if (auto status = game.Ended()) {
            ADD_FAILURE() << "the game " << Describe(*status) << " before its log showed \"" << text << "\"\n" << report();
            return std::nullopt;
        }
        if (Clock::now() >= until) {
            ADD_FAILURE() << "the log did not show \"" << text << "\" within " << limit.count() << " s\n" << report();
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// The game in its window, with its log and its own output at hand for the failure messages.
struct Game {
    std::string log, output;
    Child* child = nullptr;

    std::string Report() const { return "--- log\n" + ReadFile(log) + "--- output\n" + ReadFile(output); }

    // Polls the log until a line holds `text` and gives the rest of that line; fails at once when the game ends
    // first.
    std::optional<std::string> WaitFor(const std::string& text, seconds limit) {
        return WaitForLogLine(log, 0, *child, text, limit, [this] { return Report(); });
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


// ---- The walk: a virtual display, the game in it, its log read as it grows, clicks and keys by xdotool ----

#ifdef TUNEWAY_TEST_X11
// The display's whole frame in grey, a pixel every 4 in each direction (enough to see a screen change).
std::vector<std::uint8_t> GrabFrame(const std::string& display) {
    std::vector<std::uint8_t> grey;
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return grey;
    const Window root = DefaultRootWindow(d);
    XWindowAttributes a{};
    XGetWindowAttributes(d, root, &a);
    if (XImage* image = XGetImage(d, root, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap)) {
        for (int y = 0; y < a.height; y += 4)
            for (int x = 0; x < a.width; x += 4) {
                const unsigned long p = XGetPixel(image, x, y);
                grey.push_back(static_cast<std::uint8_t>((((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff)) / 3));
            }
        XDestroyImage(image);
    }
    XCloseDisplay(d);
    return grey;
}
// The display's whole frame written as a PNG, for a look at a step (kept with the folder of a failed walk).
void SaveFrame(const std::string& display, const std::string& path) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return;
    const Window root = DefaultRootWindow(d);
    XWindowAttributes a{};
    XGetWindowAttributes(d, root, &a);
    if (XImage* image = XGetImage(d, root, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap)) {
        std::vector<std::uint8_t> rgba;
        rgba.reserve(static_cast<std::size_t>(a.width) * a.height * 4);
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                rgba.insert(rgba.end(), {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p), 255});
            }
        XDestroyImage(image);
        engine::render::WritePng(path, a.width, a.height, rgba);
    }
    XCloseDisplay(d);
}
#else
std::vector<std::uint8_t> GrabFrame(const std::string&) { return {}; }
void SaveFrame(const std::string&, const std::string&) {}
#endif

// The share of the frame's pixels that changed visibly between two grabs.
double Changed(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.empty() || a.size() != b.size()) return 1.0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += std::abs(int(a[i]) - int(b[i])) > 24;
    return static_cast<double>(n) / static_cast<double>(a.size());
}

struct Place {
    int x = -1, y = -1;
};

class Walk {
public:
    std::string data;
    std::string displayName;  // ":N"

    bool StartDisplay() {
        int fds[2] = {-1, -1};
        if (::pipe(fds) != 0) return false;
        xvfb_ = std::make_unique<Child>(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "600x1000x24",
                                                                 "-nolisten", "tcp"},
                                        std::vector<std::string>{}, data + "/xvfb.txt");
        ::close(fds[1]);
        displayName = app_testing::ReadDisplayName(fds[0]);
        return xvfb_->started() && !displayName.empty();
    }
    // `environment` (NAME=value) adds to the window's own.
    bool StartGame(std::vector<std::string> args, std::vector<std::string> environment = {}) {
        log_ = data + "/tuneway.log";
        fs::remove(log_);
        args.insert(args.begin(), {TUNEWAY_BINARY, "--data-dir", data});
        environment.insert(environment.end(), {"DISPLAY=" + displayName, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                               "ASAN_OPTIONS=detect_leaks=0"});
        game_ = std::make_unique<Child>(args, environment, data + "/output.txt");
        return game_->started();
    }
    Child& game() { return *game_; }
    std::string Report() const { return "--- log\n" + ReadFile(log_) + "--- output\n" + ReadFile(data + "/output.txt"); }

    // Waits for a log line holding `text` after the last press and gives the rest of the line.
    std::optional<std::string> WaitFor(const std::string& text, seconds limit = seconds(90)) {
        return WaitForLogLine(log_, cursor_, *game_, text, limit, [this] { return Report(); });
    }
    // Where the button of that name path shows, once it can be pressed after the last press; a button that
    // stood pressable all along is taken at its latest place. The name is the end of the logged path
    // ("Unlocked/Play" under the list's rows); one that ends in "/" takes any button below it.
    std::optional<Place> ButtonAt(const std::string& name, seconds limit = seconds(90)) {
        // Even a quick look takes two glances, to see the button stay put.
        const auto until = Clock::now() + std::max<Clock::duration>(limit, std::chrono::milliseconds(600));
        std::optional<Place> seen;
        for (;;) {
            const std::string all = ReadFile(log_);
            // The buttons that stand pressable now: every "[Button]" line not followed by its "[Button gone]".
            struct Live {
                std::string path;
                Place at;
                std::size_t offset;
            };
            std::vector<Live> live;
            for (std::size_t at = all.find("[Button"); at != std::string::npos; at = all.find("[Button", at + 1)) {
                const bool gone = all.compare(at, 14, "[Button gone] ") == 0;
                if (!gone && all.compare(at, 9, "[Button] ") != 0) continue;
                const std::size_t from = at + (gone ? 14 : 9);
                const auto end = all.find('\n', from);
                if (end == std::string::npos) break;  // a line still being written
                const std::string line = all.substr(from, end - from);
                const auto where = line.rfind(" at ");
                Place p;
                if (where == std::string::npos || std::sscanf(line.c_str() + where, " at %d %d", &p.x, &p.y) != 2) continue;
                const std::string path = line.substr(0, where);
                if (gone)
                    std::erase_if(live, [&](const Live& l) { return l.path == path && l.at.x == p.x && l.at.y == p.y; });
                else
                    live.push_back({path, p, at});
            }
            // The latest place of a button shown since the press (one that slides in moves on), else after a
            // moment one that stood there all along; taken once it stays put for a look.
            std::optional<Place> since, last;
            for (const Live& l : live) {
                if (!NameMatches(l.path, name)) continue;
                last = l.at;
                if (l.offset >= cursor_) since = l.at;
            }
            std::optional<Place> now = since ? since : (Clock::now() - pressedAt_ > seconds(3) ? last : std::nullopt);
            if (now && seen && now->x == seen->x && now->y == seen->y) return now;
            seen = now;
            if (auto status = game_->Ended()) {
                ADD_FAILURE() << "the game " << Describe(*status) << " before " << name << " could be pressed\n" << Report();
                return std::nullopt;
            }
            if (Clock::now() >= until) {
                if (limit.count() > 0) ADD_FAILURE() << name << " could not be pressed within " << limit.count() << " s\n" << Report();
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    }
    static bool NameMatches(const std::string& path, const std::string& name) {
        if (!name.empty() && name.back() == '/')
            return path.rfind(name, 0) == 0 || path.find("/" + name) != std::string::npos;
        return path == name || (path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
                                path[path.size() - name.size() - 1] == '/');
    }
    bool Xdotool(const std::vector<std::string>& args) {
        std::vector<std::string> all{"xdotool", "search", "--name", "^tuneway$"};
        all.insert(all.end(), args.begin(), args.end());
        Child tool(all, {"DISPLAY=" + displayName}, data + "/xdotool.txt");
        return tool.Wait(seconds(60)) == std::optional<int>(0);
    }
    // A press: the frame before it is kept, the log read from here on.
    bool Click(const std::string& name) {
        auto p = ButtonAt(name);
        if (!p) return false;
        Mark();
        const bool ok = Xdotool({"mousemove", "--window", "%1", std::to_string(p->x), std::to_string(p->y), "click", "1"});
        EXPECT_TRUE(ok) << "xdotool could not click " << name << "\n" << ReadFile(data + "/xdotool.txt");
        return ok;
    }
    bool Key(const std::string& key) {
        Mark();
        const bool ok = Xdotool({"windowfocus", "--sync", "%1", "key", key});
        EXPECT_TRUE(ok) << "xdotool could not press " << key << "\n" << ReadFile(data + "/xdotool.txt");
        return ok;
    }
    // The step's effect: its log line, then a frame that differs from the one before the press.
    bool Shows(const std::string& text, seconds limit = seconds(90)) {
        if (!WaitFor(text, limit)) return false;
        std::vector<std::uint8_t> now;
        double changed = 0.0;
        for (int i = 0; i < 20 && changed < 0.002; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            now = GrabFrame(displayName);
            changed = Changed(before_, now);
        }
        EXPECT_GE(changed, 0.002) << "the screen did not change after the press that should show \"" << text << "\"";
        // Then a moment for what slides in to come to rest, as a person waits for it.
        for (int i = 0; i < 20; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            auto next = GrabFrame(displayName);
            const bool still = Changed(now, next) < 0.002;
            now = std::move(next);
            if (still) break;
        }
        char file[32];
        std::snprintf(file, sizeof file, "/step%02d.png", ++steps_);
        SaveFrame(displayName, data + file);
        return changed >= 0.002;
    }
    // Waits until `gone` where `shown` came up since the last press (a panel that not every answer raises);
    // a moment first, for one that comes up just after.
    bool GoneIfShown(const std::string& shown, const std::string& gone) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        if (ReadFile(log_).find(shown, cursor_) == std::string::npos) return true;
        return WaitFor(gone).has_value();
    }
    // A press on `name` that must lead to `text` in the log and a changed screen.
    bool Step(const std::string& name, const std::string& text) { return Click(name) && Shows(text); }

private:
    void Mark() {
        cursor_ = ReadFile(log_).size();
        pressedAt_ = Clock::now();
        before_ = GrabFrame(displayName);
    }
    std::unique_ptr<Child> xvfb_, game_;
    std::string log_;
    std::size_t cursor_ = 0;
    Clock::time_point pressedAt_ = Clock::now();
    std::vector<std::uint8_t> before_;
    int steps_ = 0;
};

// A data folder whose player has finished `plays` plays (headless runs).
std::string PlayedFolder(const std::string& name, int plays) {
    const std::string data = app_testing::TempDir("tuneway_window_", name);
    for (int i = 0; i < plays; ++i) {
        const auto r = app_testing::Launch("--headless --data-dir " + data);
        EXPECT_EQ(r.code, 0) << r.output;
    }
    return data;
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

namespace {

// Pages a result may bring before its own buttons (the treasure box, a level-up, the doubling offer, a
// question), answered as a player would until `name` can be pressed.
bool AnswerUntil(Walk& w, const std::string& name) {
    const char* answers[] = {"AdGachaPanel/Panel/Close", "UserLevelUp/ClickTip", "TimeSodaPanel/Card/No", "RewardPanel/TipExitTap"};
    const auto until = Clock::now() + seconds(120);
    while (Clock::now() < until) {
        if (w.ButtonAt(name, seconds(0)).has_value()) return true;
        for (const char* a : answers)
            if (w.ButtonAt(a, seconds(0))) {
                w.Click(a);
                break;
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    ADD_FAILURE() << name << " never came\n" << w.Report();
    return false;
}

// A play left through its pause page once it runs: the back key pauses it, Quit ends it.
bool QuitThePlay(Walk& w) {
    return w.WaitFor("analytics event show_Ingame", seconds(150)) && w.ButtonAt("GameHud/Top/Pause", seconds(60)) &&
           w.Key("Escape") && w.Shows("[Button] PausePanel/Card/Quit") && w.Click("PausePanel/Card/Quit");
}

}  // namespace

#define SKIP_WITHOUT_DISPLAY_TOOLS()                                                                      \
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing (scripts/bootstrap installs them)"

TEST(WindowPlayTest, ANewPlayerPlaysIntoTheLobbyWhereEveryTabLeadsToItsPage) {
    SKIP_WITHOUT_DISPLAY_TOOLS();
    Walk w;
    w.data = app_testing::TempDir("tuneway_window_", "new");
    ASSERT_TRUE(w.StartDisplay());
    ASSERT_TRUE(w.StartGame({"--autoplay"}));
    // The first two plays of an installation end with a new item to claim, which leads into the next play.
    for (int play = 1; play <= 2; ++play) {
        SCOPED_TRACE(testing::Message() << "play " << play);
        ASSERT_TRUE(QuitThePlay(w));
        ASSERT_TRUE(w.Shows("[Button] MessageBox/"));
        ASSERT_TRUE(w.Step("MessageBox/", "[Button] GameHud/Top/Pause"));
    }
    // From the third on a result has its own way out: back to the lobby.
    ASSERT_TRUE(QuitThePlay(w));
    ASSERT_TRUE(AnswerUntil(w, "ResultPanel/Buttons/Leave"));
    ASSERT_TRUE(w.Step("ResultPanel/Buttons/Leave", "[Button] NavigationBar/Buttons/Skins"));
    // Every tab by a click on it.
    ASSERT_TRUE(w.Step("NavigationBar/Buttons/Skins", "[Button] SkinPanel/Tabs/Tab0"));
    ASSERT_TRUE(w.Step("NavigationBar/Buttons/Workshop", "[Button] AISongBar/Card/Normal/LoadSong"));
    ASSERT_TRUE(w.Step("NavigationBar/Buttons/Store", "[Button] StorePanel/Tabs/Tab0"));
    ASSERT_TRUE(w.Step("NavigationBar/Buttons/Songs", "Unlocked/Play at"));
    // The back key on the lobby asks whether to quit; its Confirm ends the game well.
    ASSERT_TRUE(w.Key("Escape"));
    ASSERT_TRUE(w.Shows("[Button] MessageBox/"));
    ASSERT_TRUE(w.Click("MessageBox/Card/BtnHorizon/Button0"));
    const auto code = w.game().Wait(seconds(60));
    ASSERT_TRUE(code.has_value()) << "the game did not end on the quit question's Confirm\n" << w.Report();
    EXPECT_EQ(*code, 0) << w.Report();
    if (!HasFailure() && !std::getenv("TUNEWAY_KEEP_WALK")) fs::remove_all(w.data);
}

TEST(WindowPlayTest, AReturningPlayersResultLeadsToReplayToSkinsAndBack) {
    SKIP_WITHOUT_DISPLAY_TOOLS();
    Walk w;
    w.data = PlayedFolder("result", 2);
    ASSERT_TRUE(w.StartDisplay());
    ASSERT_TRUE(w.StartGame({"--autoplay"}));
    ASSERT_TRUE(w.Click("Unlocked/Play"));
    ASSERT_TRUE(QuitThePlay(w));
    ASSERT_TRUE(AnswerUntil(w, "ResultPanel/Buttons/Replay"));
    // Replay: the same song again.
    ASSERT_TRUE(w.Step("ResultPanel/Buttons/Replay", "[Button] GameHud/Top/Pause"));
    ASSERT_TRUE(QuitThePlay(w));
    ASSERT_TRUE(AnswerUntil(w, "ResultPanel/Buttons/Skin"));
    ASSERT_TRUE(w.Step("ResultPanel/Buttons/Skin", "[Button] SkinPanel/Tabs/Tab0"));
    ASSERT_TRUE(w.Step("NavigationBar/Buttons/Songs", "Unlocked/Play at"));
    ASSERT_TRUE(w.Click("Unlocked/Play"));
    ASSERT_TRUE(QuitThePlay(w));
    ASSERT_TRUE(AnswerUntil(w, "ResultPanel/Buttons/Leave"));
    ASSERT_TRUE(w.Step("ResultPanel/Buttons/Leave", "Unlocked/Play at"));
    if (!HasFailure() && !std::getenv("TUNEWAY_KEEP_WALK")) fs::remove_all(w.data);
}

TEST(WindowPlayTest, AReturningPlayerReachesTheLobbysScreensAndQuitsOnlyWhenConfirmed) {
    SKIP_WITHOUT_DISPLAY_TOOLS();
    Walk w;
    w.data = PlayedFolder("lobby", 1);
    ASSERT_TRUE(w.StartDisplay());
    ASSERT_TRUE(w.StartGame({}));
    ASSERT_TRUE(w.ButtonAt("Unlocked/Play"));
    // The lucky draw from the lobby, and back.
    ASSERT_TRUE(w.Step("HomeSideBtns/BtnRect_LuckyDraw", "[Button] LuckyDrawPanel/Back"));
    ASSERT_TRUE(w.Step("LuckyDrawPanel/Back", "Unlocked/Play at"));
    // The store's daily gift.
    ASSERT_TRUE(w.Step("NavigationBar/Buttons/Store", "[Button] StorePanel/Scroll/Goods/Gift0/Claim"));
    ASSERT_TRUE(w.Step("StorePanel/Scroll/Goods/Gift0/Claim", "[Button] RewardPanel/TipExitTap"));
    ASSERT_TRUE(w.Step("RewardPanel/TipExitTap", "[Button] StorePanel/Tabs/Tab0"));
    // Settings, closed by the back key.
    ASSERT_TRUE(w.Step("TopBar/Settings", "[Button] SettingWindow/Card/Back"));
    ASSERT_TRUE(w.Key("Escape"));
    ASSERT_TRUE(w.Shows("[Button] TopBar/Settings"));
    // The cloud-save box from the settings: an upload confirmed by its Confirm button.
    ASSERT_TRUE(w.Step("TopBar/Settings", "[Button] SettingWindow/Card/CloudSave"));
    ASSERT_TRUE(w.Step("SettingWindow/Card/CloudSave", "[Button] CloudSavePanel/Card/Google"));
    // Signed in (the local stand-in), the upload can be asked for; its box asks again: Cancel, Confirm.
    ASSERT_TRUE(w.Step("CloudSavePanel/Card/Google", "[Button] CloudSavePanel/Card/Upload"));
    ASSERT_TRUE(w.Step("CloudSavePanel/Card/Upload", "[Button] MessageBox/Card/BtnHorizon/Button1"));
    // The sign-in uploaded the save just now, so the confirmed upload answers with the time until the next one
    // (a Cancel would say nothing).
    ASSERT_TRUE(w.Click("MessageBox/Card/BtnHorizon/Button1"));
    ASSERT_TRUE(w.WaitFor("Toast: You can upload again in"));
    ASSERT_TRUE(w.GoneIfShown("[Button] BusyLoadingPanel/Leave", "[Button gone] BusyLoadingPanel/Leave"));
    // The back key closes the cloud-save box, then the settings, then asks whether to quit.
    ASSERT_TRUE(w.ButtonAt("CloudSavePanel/Card/Back"));
    ASSERT_TRUE(w.Key("Escape"));
    ASSERT_TRUE(w.Shows("[BackKey] Presses CloudSavePanel/Card/Back"));
    ASSERT_TRUE(w.ButtonAt("SettingWindow/Card/Back"));
    ASSERT_TRUE(w.Key("Escape"));
    ASSERT_TRUE(w.Shows("[BackKey] Presses SettingWindow/Card/Back"));
    ASSERT_TRUE(w.ButtonAt("TopBar/Settings"));
    // The quit question: Cancel keeps the game, Confirm ends it.
    ASSERT_TRUE(w.Key("Escape"));
    ASSERT_TRUE(w.Shows("[Button] MessageBox/Card/BtnHorizon/Button1"));
    ASSERT_TRUE(w.Step("MessageBox/Card/BtnHorizon/Button1", "[Button] TopBar/Settings"));
    EXPECT_FALSE(w.game().Ended().has_value());
    ASSERT_TRUE(w.Key("Escape"));
    ASSERT_TRUE(w.Shows("[Button] MessageBox/Card/BtnHorizon/Button0"));
    ASSERT_TRUE(w.Click("MessageBox/Card/BtnHorizon/Button0"));
    const auto code = w.game().Wait(seconds(60));
    ASSERT_TRUE(code.has_value()) << "the game did not end on the quit question's Confirm\n" << w.Report();
    EXPECT_EQ(*code, 0) << w.Report();
    if (!HasFailure() && !std::getenv("TUNEWAY_KEEP_WALK")) fs::remove_all(w.data);
}

namespace {

// A short beat of our own as a 16-bit mono WAV: a low thump every half second over a quiet chord.
void WriteBeat(const std::string& path, double length) {
    const int rate = 22050;
    const auto frames = static_cast<std::uint32_t>(length * rate);
    std::vector<std::int16_t> samples(frames);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate, sinceBeat = std::fmod(t, 0.5);
        double v = 0.15 * (std::sin(2 * M_PI * 220 * t) + std::sin(2 * M_PI * 277 * t) + std::sin(2 * M_PI * 330 * t)) / 3;
        v += 0.8 * std::exp(-sinceBeat * 18) * std::sin(2 * M_PI * (60 + 90 * std::exp(-sinceBeat * 30)) * sinceBeat);
        samples[i] = static_cast<std::int16_t>(std::clamp(v, -1.0, 1.0) * 32000);
    }
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4);
    u32(frames * 2);
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(frames * 2));
}

// xdotool on the game's file chooser (zenity's window), once it shows.
bool OnChooser(Walk& w, const std::vector<std::string>& args, bool onWindow = true) {
    std::vector<std::string> all{"xdotool"};
    // Only once it is mapped: focusing a window that exists but is not yet shown fails (BadMatch).
    if (onWindow) all.insert(all.end(), {"search", "--sync", "--onlyvisible", "--name", "^Choose a song$", "windowfocus", "--sync", "%1"});
    all.insert(all.end(), args.begin(), args.end());
    Child tool(all, {"DISPLAY=" + w.displayName}, w.data + "/xdotool.txt");
    const bool ok = tool.Wait(seconds(60)) == std::optional<int>(0);
    EXPECT_TRUE(ok) << "xdotool could not reach the file chooser\n" << ReadFile(w.data + "/xdotool.txt");
    return ok;
}

// A key that closes the chooser: it closes on the press, and the release goes out on its own (xdotool's `key`
// would give up on the closed window and leave the key held, repeating into the game).
bool ChooserKey(Walk& w, const std::string& key) {
    return OnChooser(w, {"sleep", "0.5", "keydown", key}) && OnChooser(w, {"keyup", key}, false);
}

}  // namespace

// The own-songs page's pick opens the desktop's file chooser: cancelled, it leaves the page as it was with no
// box up; a generated song's path typed into it and Enter, and the song is analysed and played.
TEST(WindowPlayTest, AnOwnSongIsPickedFromTheDesktopsFileChooser) {
    SKIP_WITHOUT_DISPLAY_TOOLS();
    if (!OnPath("zenity")) GTEST_SKIP() << "zenity is missing (scripts/bootstrap installs it)";
    Walk w;
    // A returning player who never played an own song: the first is free of the advert question.
    w.data = PlayedFolder("own", 1);
    fs::create_directories(w.data + "/music");
    const std::string song = w.data + "/music/Own Beat.wav";
    WriteBeat(song, 14.0);
    // No desktop portal on this display's session: the chooser is zenity, which keeps its recent files and
    // settings in the test's folder.
    const std::string run = w.data + "/run";
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all);
    const std::vector<std::string> session{"DBUS_SESSION_BUS_ADDRESS=", "XDG_RUNTIME_DIR=" + run, "XDG_DATA_HOME=" + w.data + "/xdg/data",
                                           "XDG_CONFIG_HOME=" + w.data + "/xdg/config", "XDG_CACHE_HOME=" + w.data + "/xdg/cache"};
    const std::string shot = w.data + "/play.png";
    ASSERT_TRUE(w.StartDisplay());
    ASSERT_TRUE(w.StartGame({"--screenshot", "2", shot}, session));
    ASSERT_TRUE(w.Step("NavigationBar/Buttons/Workshop", "[Button] AISongBar/Card/Normal/LoadSong"));

    ASSERT_TRUE(w.Step("AISongBar/Card/Normal/LoadSong", "[Button] SelectMusicSource/Card/FileBrowser"));
    ASSERT_TRUE(w.Click("SelectMusicSource/Card/FileBrowser"));
    ASSERT_TRUE(w.WaitFor("[FilePicker] Opening zenity for audio/*"));
    ASSERT_TRUE(ChooserKey(w, "Escape"));
    ASSERT_TRUE(w.WaitFor("[FilePicker] The file chooser was cancelled"));
    ASSERT_TRUE(w.Shows("[Button] AISongBar/Card/Normal/LoadSong"));
    std::this_thread::sleep_for(seconds(1));
    {
        const std::string log = ReadFile(w.data + "/tuneway.log");
        const std::string after = log.substr(log.rfind("[FilePicker] The file chooser was cancelled"));
        EXPECT_EQ(after.find("[Button] MessageBox/"), std::string::npos) << after;
    }

    ASSERT_TRUE(w.Step("AISongBar/Card/Normal/LoadSong", "[Button] SelectMusicSource/Card/FileBrowser"));
    ASSERT_TRUE(w.Click("SelectMusicSource/Card/FileBrowser"));
    ASSERT_TRUE(w.WaitFor("[FilePicker] Opening zenity for audio/*"));
    // The location line takes the typed path; a chooser still starting up may miss the first keys.
    auto logShows = [&w](const std::string& text, seconds limit) {
        for (const auto until = Clock::now() + limit; Clock::now() < until;) {
            if (ReadFile(w.data + "/tuneway.log").find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    };
    bool picked = false;
    for (int attempt = 0; attempt < 3 && !picked; ++attempt) {
        ASSERT_TRUE(OnChooser(w, {"sleep", "0.5", "key", "ctrl+l", "ctrl+a", "type", song}));
        ASSERT_TRUE(ChooserKey(w, "Return"));
        picked = logShows("[FilePicker] Picked " + song, seconds(attempt < 2 ? 5 : 30));
    }
    ASSERT_TRUE(picked) << w.Report();
    // Analysed, its play waits for the first touch.
    ASSERT_TRUE(w.WaitFor("[CustomSong] Sheet of Own Beat.wav: ", seconds(120)));
    ASSERT_TRUE(w.WaitFor("Player input started", seconds(60)));
    ASSERT_TRUE(w.Xdotool({"mousemove", "--window", "%1", "300", "600", "click", "1"}));
    ASSERT_TRUE(w.WaitFor("analytics event show_Ingame", seconds(60)));
    const auto code = w.game().Wait(seconds(120));
    ASSERT_TRUE(code.has_value()) << "the game did not end after its screenshot\n" << w.Report();
    EXPECT_EQ(*code, 0) << w.Report();
    EXPECT_EQ(ReadFile(w.data + "/file_chooser_folder.txt"), w.data + "/music\n");
    ASSERT_TRUE(fs::exists(shot)) << w.Report();
    EXPECT_GT(RoadShare(shot), 0.05);
    if (!HasFailure()) fs::remove_all(w.data);
}
