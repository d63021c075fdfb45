// Frames in a real window on a virtual display of the test's own, against the offscreen frame of the same
// scene: what is read back between frames (screenshots, clips, reports) is the frame the window shows once
// swapped, and it is the offscreen frame.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/RenderSetup.h"
#include "app/testing/RunProgram.h"
#include "engine/core/Log.h"
#include "engine/render/VisualEffects.h"
#include "engine/testing/RenderScene.h"
#include "engine/testing/UiBox.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"

#ifdef TUNEWAY_TEST_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace {

constexpr int kW = 270, kH = 480;

bool OnPath(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

// Xvfb with a screen of the window's size (the window, centred, covers it), on a display number it picks.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            const std::string fd = std::to_string(fds[1]), screen = std::to_string(kW) + "x" + std::to_string(kH) + "x24";
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        name = app_testing::ReadDisplayName(fds[0]);
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    std::string name;

private:
    pid_t pid_ = -1;
};

struct Frame {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// The pixels that differ between two frames of the same size (every pixel when the sizes differ).
int Differing(const Frame& a, const Frame& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) return a.width * a.height;
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4)
        n += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2] ||
             a.rgba[i + 3] != b.rgba[i + 3];
    return n;
}

#ifdef TUNEWAY_TEST_X11
// What the display shows, top row first, opaque.
// What the display shows from its top-left corner, top row first, opaque.
Frame Shown(const std::string& display, int w = kW, int h = kH) {
    Frame f;
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return f;
    if (XImage* image = XGetImage(d, DefaultRootWindow(d), 0, 0, w, h, AllPlanes, ZPixmap)) {
        f.width = w;
        f.height = h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                f.rgba.insert(f.rgba.end(), {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                             static_cast<std::uint8_t>(p), 255});
            }
        XDestroyImage(image);
    }
    XCloseDisplay(d);
    return f;
}

// What the display shows once it shows `frame` (the display server takes a swapped picture in its own
// time), or after a second.
Frame ShownOnce(const std::string& display, const Frame& frame) {
    Frame shown = Shown(display, frame.width, frame.height);
    for (int i = 0; i < 20 && Differing(frame, shown) != 0; ++i) {
        ::usleep(50000);
        shown = Shown(display, frame.width, frame.height);
    }
    return shown;
}
#endif

class WindowFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Add("MainRoad", {0, -1.5f, 0});
        for (int i = 0; i < 12; ++i)
            notes.push_back(scene.Add("NoteDisc", {static_cast<float>(i % 3) - 1.f, 0, 3.f + 1.7f * i}, engine::Color{0, 1, 1, 1}));
        auto* canvas = scene.world.CreateGameObject("Canvas")->AddComponent<engine::ui::Canvas>();
        // A half-covering panel over the scene and an opaque bar: the UI blends onto the frame.
        engine::testing::TopLeftBox(scene.world, canvas->transform(), 20, 40, 200, 120)
            ->AddComponent<engine::ui::Image>()
            ->SetColor({1.f, 0.4f, 0.f, 0.5f});
        engine::testing::TopLeftBox(scene.world, canvas->transform(), 0, 0, 400, 20)->AddComponent<engine::ui::Image>();
    }
    void TearDown() override {
        engine::render::VisualEffects::SetLevelSource(nullptr);
        engine::ui::CanvasUpdateRegistry::Clear();
        engine::ui::Screen::Reset();
    }
    std::unique_ptr<RenderSetup> Open(RenderSettings::Mode mode, int level, bool ownThread = true, bool pace = false) {
        RenderSettings render;
        render.mode = mode;
        render.presentOnOwnThread = ownThread;
        render.width = kW;
        render.height = kH;
        render.paceFrames = pace;
        std::string error;
        auto setup = RenderSetup::Open(render, error);
        EXPECT_TRUE(setup) << error;
        engine::render::VisualEffects::SetLevelSource([level] { return level; });
        return setup;
    }
    Frame Draw(RenderSetup& setup) {
        setup.RenderFrame(scene.world);
        setup.WaitForDevice();
        Frame f;
        EXPECT_TRUE(setup.ReadFrame(f.width, f.height, f.rgba));
        return f;
    }

    engine::testing::RenderScene scene{{0.f, 1.f, -6.f}, engine::Color{0.1f, 0.1f, 0.3f, 1}, engine::Color{0.3f, 0.2f, 0.1f, 1}};
    std::vector<engine::MeshRenderer*> notes;
};

// Runs `measure` in a child process on the display and hands back what it measured (false when the child
// failed): SDL's window leaves the display libraries' allocations behind, which the leak checker would count
// against the test.
template <class Result, class Measure>
bool InChild(const std::string& display, Result& result, Measure measure) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        Result r = measure();
        const bool written = ::write(fds[1], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
        ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);
    const bool got = ::read(fds[0], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
    ::close(fds[0]);
    ::waitpid(child, nullptr, 0);
    return got;
}

#ifdef TUNEWAY_TEST_X11
// The game's window on the display (the presenter's hidden one has no name).
Window GameWindow(Display* d) {
    Window root = 0, parent = 0, found = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(d, children[i], &name) && name) {
            if (std::string(name) == "tuneway") found = children[i];
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}
#endif

}  // namespace

// What one level's frames came to.
struct Measured {
    int ran = 0;  // 1 when both setups opened
    int ownThread = 0, straight = 0;
    int readAgainstShown = 0, readAgainstNext = 0, readAgainstOffscreen = 0, lit = 0;
};

TEST_F(WindowFrameTest, WhatIsReadBetweenFramesIsWhatTheWindowShowsAndTheOffscreenFrame) {
#ifndef TUNEWAY_TEST_X11
    GTEST_SKIP() << "built without Xlib, which reads the display's frame";
#else
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is missing (scripts/bootstrap installs it)";
    VirtualDisplay display;
    ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
    // From the presenter's thread, every frame is copied into the window. From the game's thread, level 1
    // draws the scene and the UI straight into the window; level 2's bloom reads the scene from a texture, and
    // only its last copy and the UI go into the window.
    for (const auto& [ownThread, level] : {std::pair{true, 1}, {true, 2}, {false, 1}, {false, 2}}) {
        SCOPED_TRACE(std::string(ownThread ? "presented from its own thread" : "swapped by the game's thread") +
                     ", level " + std::to_string(level));
        Measured m;
        const bool got = InChild(display.name, m, [&] {
            Measured m;
            Frame offscreen;
            if (auto setup = Open(RenderSettings::Mode::Offscreen, level)) offscreen = Draw(*setup);
            engine::LogCapture log;
            auto setup = Open(RenderSettings::Mode::Window, level, ownThread);
            if (setup && !offscreen.rgba.empty()) {
                m.ran = 1;
                m.ownThread = log.Contains("frames are shown in the window from a thread of their own") ? 1 : 0;
                m.straight = log.Contains("frames are drawn straight into the window") ? 1 : 0;
                const Frame read = Draw(*setup);
                // The presenter swaps a frame in as soon as it is drawn.
                Frame shown;
                if (ownThread) shown = ShownOnce(display.name, read);
                // The next frame, different, takes the place read from; from the game's thread, it first swaps
                // the one before onto the display.
                notes[4]->transform()->SetPosition({0.f, 0.5f, 6.f});
                const Frame next = Draw(*setup);
                if (!ownThread) shown = ShownOnce(display.name, read);
                m.readAgainstShown = Differing(read, shown);
                m.readAgainstNext = Differing(read, next);
                m.readAgainstOffscreen = Differing(read, offscreen);
                for (std::size_t i = 0; i < read.rgba.size(); i += 4) m.lit += read.rgba[i + 1] > 150 && read.rgba[i] < 100;
            }
            return m;
        });
        ASSERT_TRUE(got && m.ran) << "no offscreen or window setup (or the child failed)";
        EXPECT_EQ(m.ownThread, ownThread ? 1 : 0) << "the presenter's thread did not start as asked";
        EXPECT_EQ(m.readAgainstShown, 0) << "a screenshot between frames is not the frame the window shows";
        EXPECT_GT(m.readAgainstNext, 50) << "the frame read back is not the last one drawn";
        // Straight into the window, the driver rasterises the scene's triangles in the window buffer's row
        // order: a few edge and rounding pixels may come out a level apart. What went through a texture is
        // the same to the bit.
        const int allowed = m.straight && !ownThread && level == 1 ? kW * kH / 2000 : 0;
        EXPECT_LE(m.readAgainstOffscreen, allowed) << "the window's frame is not the offscreen one";
        EXPECT_GT(m.lit, 100) << "the notes are not in the frame";
        std::printf("level %d: %s, %d pixels apart from the offscreen frame\n", level,
                    m.ownThread  ? "presented from its own thread"
                    : m.straight ? "straight into the window"
                                 : "copied into the window",
                    m.readAgainstOffscreen);
    }
#endif
}

TEST_F(WindowFrameTest, ClosingTheWindowEndsTheRun) {
#ifndef TUNEWAY_TEST_X11
    GTEST_SKIP() << "built without Xlib, which closes the window as a window manager would";
#else
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is missing (scripts/bootstrap installs it)";
    VirtualDisplay display;
    ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
    // The presenter's hidden window is a second window: closing the game's is not SDL's last window closing.
    for (bool ownThread : {true, false}) {
        SCOPED_TRACE(ownThread ? "presented from its own thread" : "swapped by the game's thread");
        struct Closed {
            int opened = 0, runsOn = 0, ended = 0;
        } c;
        ASSERT_TRUE(InChild(display.name, c, [&] {
            Closed c;
            auto setup = Open(RenderSettings::Mode::Window, 1, ownThread);
            Display* d = XOpenDisplay(display.name.c_str());
            const Window w = d ? GameWindow(d) : 0;
            if (!setup || !w) return c;
            c.opened = 1;
            Draw(*setup);
            c.runsOn = setup->PumpEvents() ? 1 : 0;
            // The window manager's close: WM_DELETE_WINDOW to the window.
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = w;
            e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
            e.xclient.format = 32;
            e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
            e.xclient.data.l[1] = CurrentTime;
            XSendEvent(d, w, False, NoEventMask, &e);
            XFlush(d);
            for (int i = 0; i < 100 && !c.ended; ++i) {
                c.ended = setup->PumpEvents() ? 0 : 1;
                if (!c.ended) ::usleep(20000);
            }
            XCloseDisplay(d);
            return c;
        }));
        ASSERT_TRUE(c.opened) << "no window";
        EXPECT_TRUE(c.runsOn) << "the run ended before the window was closed";
        EXPECT_TRUE(c.ended) << "closing the window did not end the run";
    }
#endif
}

TEST_F(WindowFrameTest, AResizedWindowShowsFramesOfItsNewSize) {
#ifndef TUNEWAY_TEST_X11
    GTEST_SKIP() << "built without Xlib, which resizes the window and reads the display's frame";
#else
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is missing (scripts/bootstrap installs it)";
    VirtualDisplay display;
    ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
    constexpr int kSmallW = 200, kSmallH = 360;
    // Twice smaller and back: the frame textures are made anew at each size, and may take the old ones' names.
    for (bool ownThread : {true, false}) {
        SCOPED_TRACE(ownThread ? "presented from its own thread" : "swapped by the game's thread");
        struct Resized {
            int opened = 0, readW = 0, readH = 0, readAgainstShown = -1, grownW = 0, grownAgainstShown = -1;
        } r;
        ASSERT_TRUE(InChild(display.name, r, [&] {
            Resized r;
            auto setup = Open(RenderSettings::Mode::Window, 1, ownThread);
            Display* d = XOpenDisplay(display.name.c_str());
            const Window w = d ? GameWindow(d) : 0;
            if (!setup || !w) return r;
            r.opened = 1;
            Draw(*setup);
            // Resized as a window manager (or a player's drag) would, then drawn until the frame has the size.
            auto resize = [&](int width, int height) {
                XResizeWindow(d, w, static_cast<unsigned>(width), static_cast<unsigned>(height));
                XSync(d, False);
                Frame read;
                for (int i = 0; i < 100 && read.width != width; ++i) {
                    setup->PumpEvents();
                    read = Draw(*setup);
                    if (read.width != width) ::usleep(10000);
                }
                read = Draw(*setup);
                Draw(*setup);  // from the game's thread, this one swaps the frame read onto the display
                return std::pair{read, ShownOnce(display.name, read)};
            };
            const auto [small, smallShown] = resize(kSmallW, kSmallH);
            r.readW = small.width;
            r.readH = small.height;
            r.readAgainstShown = Differing(small, smallShown);
            const auto [grown, grownShown] = resize(kW, kH);
            r.grownW = grown.width;
            r.grownAgainstShown = Differing(grown, grownShown);
            XCloseDisplay(d);
            return r;
        }));
        ASSERT_TRUE(r.opened) << "no window";
        EXPECT_EQ(r.readW, kSmallW);
        EXPECT_EQ(r.readH, kSmallH);
        EXPECT_EQ(r.readAgainstShown, 0) << "the smaller window does not show the frame drawn at its size";
        EXPECT_EQ(r.grownW, kW);
        EXPECT_EQ(r.grownAgainstShown, 0) << "the window grown back does not show the frame drawn at its size";
    }
#endif
}

TEST_F(WindowFrameTest, WithoutVsyncTheGameDrawsNoFasterThanSixtyFramesASecond) {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is missing (scripts/bootstrap installs it)";
    VirtualDisplay display;
    ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
    // The virtual display has no vsync: each frame waits for its 60th of a second, also when another thread
    // swaps (frames drawn faster would never be seen).
    for (bool ownThread : {true, false}) {
        SCOPED_TRACE(ownThread ? "presented from its own thread" : "swapped by the game's thread");
        struct Paced {
            int opened = 0;
            double seconds = 0;
        } p;
        ASSERT_TRUE(InChild(display.name, p, [&] {
            Paced p;
            auto setup = Open(RenderSettings::Mode::Window, 1, ownThread, true);
            if (!setup) return p;
            p.opened = 1;
            setup->RenderFrame(scene.world);
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < 30; ++i) setup->RenderFrame(scene.world);
            p.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            return p;
        }));
        ASSERT_TRUE(p.opened) << "no window";
        EXPECT_GE(p.seconds, 28 / 60.0) << "30 frames in " << p.seconds << " s";
    }
}

#if defined(TUNEWAY_DEVELOPER)
TEST_F(WindowFrameTest, TheDeveloperPanelIsShownOverTheFrameAndScreenshotsReadTheFrameWithoutIt) {
#ifndef TUNEWAY_TEST_X11
    GTEST_SKIP() << "built without Xlib, which reads the display's frame";
#else
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing (scripts/bootstrap installs them)";
    VirtualDisplay display;
    ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
    for (bool ownThread : {true, false}) {
        SCOPED_TRACE(ownThread ? "presented from its own thread" : "swapped by the game's thread");
        struct Panel {
            int opened = 0, pressed = 0, readAgainstBefore = -1, shownAgainstRead = -1;
        } p;
        ASSERT_TRUE(InChild(display.name, p, [&] {
            Panel p;
            auto setup = Open(RenderSettings::Mode::Window, 1, ownThread);
            if (!setup) return p;
            p.opened = 1;
            const Frame before = Draw(*setup);
            ShownOnce(display.name, before);
            // F12 as a player presses it, into the focused window.
            const std::string press = "DISPLAY=" + display.name +
                                      " xdotool search --name '^tuneway$' windowfocus --sync %1 key F12 >/dev/null 2>&1";
            p.pressed = std::system(press.c_str()) == 0 ? 1 : 0;
            Frame read, shown;
            for (int i = 0; i < 50; ++i) {
                setup->PumpEvents();
                read = Draw(*setup);
                Draw(*setup);  // from the game's thread, this one swaps the frame read onto the display
                shown = Shown(display.name);
                if (Differing(read, shown) > 1000) break;
                ::usleep(20000);
            }
            p.readAgainstBefore = Differing(read, before);
            p.shownAgainstRead = Differing(read, shown);
            return p;
        }));
        ASSERT_TRUE(p.opened) << "no window";
        ASSERT_TRUE(p.pressed) << "xdotool could not press F12";
        // From the game's thread the frame before went straight into the window, a few edge pixels apart.
        EXPECT_LE(p.readAgainstBefore, ownThread ? 0 : kW * kH / 2000) << "the frame read has the panel in it";
        EXPECT_GT(p.shownAgainstRead, 1000) << "the window does not show the panel over the frame";
    }
#endif
}
#endif
