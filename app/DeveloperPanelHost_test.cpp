// The window's events as the developer panel takes them: F12 opens and closes it, presses over it are its own
// until released, touches work as its left button, and everything else stays the game's.
#include "app/DeveloperPanelHost.h"
#if defined(TUNEWAY_DEVELOPER)

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include <filesystem>

#include "app/testing/RunProgram.h"
#include "engine/core/World.h"
#include "game/play/NoteBehaviour.h"
#include "meta/devtools/DeveloperPanel.h"

namespace {

// The window's size, also used to lay out the panel and to scale finger positions, so that all
// three agree.
constexpr int kW = 540, kH = 960;

// Gives each test its own hidden window, world and closed panel. No renderer is involved: events
// go straight to RouteToDeveloperPanel, and Show() runs the panel's frames.
class DeveloperPanelRouting : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        // The driver is chosen before this call because SDL reads the variable when video starts;
        // a value already in the environment is kept.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("panel", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // This flag is static and outlives the fixture, so a test that clicked its button must not
        // leave it on for the next.
        NoteBehaviour::SetIsIndicateNextNote(false);
        // TearDown also runs after a failed SetUp, when there may be no window.
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    static SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    static SDL_Event Mouse(Uint32 type, float x, float y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = static_cast<int>(x);
            e.motion.y = static_cast<int>(y);
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(x);
            e.button.y = static_cast<int>(y);
        }
        return e;
    }
    // Takes window units and stores the fractions SDL uses, undoing the scaling in the routing: x
    // = 270 is stored as 0.5 and comes back as 270.
    static SDL_Event Finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.x = x / kW;
        e.tfinger.y = y / kH;
        return e;
    }
    bool Route(const SDL_Event& e) { return RouteToDeveloperPanel(panel, e, window); }
    // Runs one panel frame, which lays out the buttons and works through pointer input fed since
    // the last one.
    void Show() { panel.Frame(world, kW, kH, 1.f, 1.f / 60.f); }
    // The middle of a button of the panel's last frame.
    std::pair<float, float> At(const char* label) {
        // There is a rectangle only for an item the panel has drawn, so Show() must come first; a
        // missing label fails the test and yields a point outside the window.
        const auto r = panel.ItemRect(label);
        EXPECT_TRUE(r) << label;
        return r ? std::pair{r->x + r->width / 2, r->y + r->height / 2} : std::pair{-1.f, -1.f};
    }

    SDL_Window* window = nullptr;
    engine::World world;
    DeveloperPanel panel;
};

TEST_F(DeveloperPanelRouting, F12OpensAndClosesThePanelAndOtherKeysStayTheGames) {
    struct Case {
        SDL_Event event;
        bool taken;
        bool open;
    };
    // The rows share one panel and run in order, each `open` being the state left behind. The
    // repeated F12 is taken but leaves the panel open; only the second real press closes it.
    const Case cases[] = {
        {Key(SDL_KEYDOWN, SDLK_ESCAPE), false, false}, {Key(SDL_KEYDOWN, SDLK_F12), true, true},
        {Key(SDL_KEYDOWN, SDLK_F12, true), true, true}, {Key(SDL_KEYUP, SDLK_F12), true, true},
        {Key(SDL_KEYDOWN, SDLK_SPACE), false, true},    {Key(SDL_KEYDOWN, SDLK_F12), true, false},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i++);
        EXPECT_EQ(Route(c.event), c.taken);
        EXPECT_EQ(panel.isOpen(), c.open);
    }
}

TEST_F(DeveloperPanelRouting, PointerOverThePanelIsItsOwnAndAClickRunsTheAction) {
    Route(Key(SDL_KEYDOWN, SDLK_F12));
    // The button has no position until the open panel has run a frame.
    Show();
    const auto [x, y] = At("SetTo_New_Method");
    // A point near the bottom right corner, (520, 940), which the panel is expected not to cover.
    const float outX = kW - 20.f, outY = kH - 20.f;
    struct Case {
        const char* what;
        SDL_Event event;
        bool taken;
    };
    // The order matters, because a press belongs to whoever it began with until its release. A
    // drag begun off the panel stays the game's even over the button, and a touch begun on the
    // button stays the panel's even at the far corner.
    const Case cases[] = {
        {"press off the panel", Mouse(SDL_MOUSEBUTTONDOWN, outX, outY), false},
        {"its drag over the panel", Mouse(SDL_MOUSEMOTION, x, y), false},
        {"its release over the panel", Mouse(SDL_MOUSEBUTTONUP, x, y), false},
        {"a touch's mouse copy over the panel", Mouse(SDL_MOUSEBUTTONDOWN, x, y, SDL_TOUCH_MOUSEID), false},
        {"touch off the panel", Finger(SDL_FINGERDOWN, outX, outY), false},
        {"its lift", Finger(SDL_FINGERUP, outX, outY), false},
        {"touch on the panel", Finger(SDL_FINGERDOWN, x, y), true},
        {"its move off the panel", Finger(SDL_FINGERMOTION, outX, outY), true},
        {"its lift off the panel", Finger(SDL_FINGERUP, outX, outY), true},
        {"press on the panel", Mouse(SDL_MOUSEBUTTONDOWN, x, y), true},
        {"its release on the panel", Mouse(SDL_MOUSEBUTTONUP, x, y), true},
    };
    for (const Case& c : cases) EXPECT_EQ(Route(c.event), c.taken) << c.what;
    // The panel's four changes of its button, one a frame: the touch dragged off its button clicks nothing,
    // the mouse's click does.
    Show();
    // These two frames work through the touch's press and its release, which came after the finger
    // had left the button.
    Show();
    EXPECT_FALSE(NoteBehaviour::IsIndicateNextNote) << "the touch released off its button clicked it";
    Show();
    // The mouse's press and release take two more frames; both were on the button, so its action
    // has run by now.
    Show();
    EXPECT_TRUE(NoteBehaviour::IsIndicateNextNote) << "the click on the panel ran its action";

    // Losing focus ends the panel's press and is the game's to see as well.
    EXPECT_TRUE(Route(Mouse(SDL_MOUSEBUTTONDOWN, x, y)));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // False even though the panel acts on the event: the game has touches of its own to cancel.
    EXPECT_FALSE(Route(focus));
    // The press above was never released, so only the focus loss can have ended it.
    EXPECT_FALSE(panel.HoldsPointer());

    // Closed, the panel takes no pointer at all.
    Route(Key(SDL_KEYDOWN, SDLK_F12));
    // The same point was taken while the panel was open, so being closed is what makes the
    // difference here.
    EXPECT_FALSE(Route(Mouse(SDL_MOUSEBUTTONDOWN, x, y)));
    EXPECT_FALSE(Route(Finger(SDL_FINGERDOWN, x, y)));
}

// Unattended runs have no window to show the panel in: they make none.
TEST(DeveloperPanelRuns, HeadlessAndOffscreenRunsMakeNoPanel) {
    for (const char* mode : {"--headless", "--offscreen"}) {
        SCOPED_TRACE(mode);
        // Skipping the two dashes names the folder after the mode, giving each run its own data.
        const std::string data = app_testing::TempDir("tuneway_panel_", mode + 2);
        const auto r = app_testing::Launch(std::string(mode) + " --frames 5 --data-dir " + data,
                                           "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy");
        // A machine without EGL can't run offscreen, so that failure is passed over; a failure for
        // another reason still reaches the check below.
        if (r.code != 0 && r.output.find("no EGL") != std::string::npos) continue;
        EXPECT_EQ(r.code, 0) << r.output;
        // DeveloperPanelHost::Create logs a line starting with these words once a panel is ready.
        EXPECT_EQ(r.output.find("Developer panel"), std::string::npos) << r.output;
        std::filesystem::remove_all(data);
    }
}

}  // namespace

#endif
