// The window's keyboard and text events as the engine's input reads them.
#include "app/WindowInput.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace {

using engine::EditKey;
using engine::Input;
using engine::KeyCode;
using engine::TextInputEvent;

// Builds SDL events by hand, sends them through FeedWindowEvent and reads the result from Input
// after a Frame call. Input and Time are shared by the whole process, hence the resets around each
// test.
class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        Input::Reset();
    }
    void TearDown() override { Input::Reset(); }
    static void Key(SDL_Keycode sym, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        FeedWindowEvent(e, nullptr);
    }
    static void Text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event starts zeroed and the last byte is left alone, so the text stays terminated;
        // longer text is cut.
        std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
        FeedWindowEvent(e, nullptr);
    }
    // What was fed before this call is what the checks after it read.
    static void Frame() {
        engine::Time::BeginFrame(1.f / 60.f);
        Input::BeginFrame();
    }
    // The frame's text stream: text as is, edit keys as [name].
    static std::string Stream() {
        // Indexed by the number of the EditKey, so the order must follow that enum, and a new edit
        // key needs its name here.
        static const char* names[] = {"Back", "Del", "Enter", "Left", "Right", "Home", "End"};
        std::string out;
        for (const TextInputEvent& e : Input::textInput())
            out += e.kind == TextInputEvent::Kind::Text ? e.text : std::string("[") + names[static_cast<int>(e.key)] + "]";
        return out;
    }
};

TEST_F(WindowInputTest, TypedTextAndEditKeysReachTheFrameInOrderWithTheirRepeats) {
    Text("h\xC3\xA9");
    Key(SDLK_BACKSPACE, true);
    Key(SDLK_BACKSPACE, true, true);  // held: the window repeats it
    Key(SDLK_BACKSPACE, false);
    Text("\xE6\x97\xA5");
    // Both Enter keys feed the same edit key, so the expected stream ends in two [Enter] marks.
    // The releases add nothing.
    for (SDL_Keycode k : {SDLK_LEFT, SDLK_RIGHT, SDLK_HOME, SDLK_END, SDLK_DELETE, SDLK_RETURN, SDLK_KP_ENTER}) {
        Key(k, true);
        Key(k, false);
    }
    Key(SDLK_a, true);  // a letter arrives as text, never as an edit key
    Frame();
    EXPECT_EQ(Stream(), "h\xC3\xA9[Back][Back]\xE6\x97\xA5[Left][Right][Home][End][Del][Enter][Enter]");
    // The key states see one press, the repeat not again.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));
    Frame();
    // Nothing was fed since the last frame, so its text must not appear again.
    EXPECT_EQ(Stream(), "");
}

TEST_F(WindowInputTest, TheReportShortcutsKeysAreHeldAndPressed) {
    const struct {
        SDL_Keycode sym;
        KeyCode key;
    } keys[] = {{SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_LALT, KeyCode::LeftAlt}, {SDLK_b, KeyCode::B},
                {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_DELETE, KeyCode::Delete}};
    // Each key takes three frames: press, repeat while held, release.
    for (const auto& k : keys) {
        Key(k.sym, true);
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(k.key)) << SDL_GetKeyName(k.sym);
        Key(k.sym, true, true);
        Frame();
        EXPECT_TRUE(Input::GetKey(k.key)) << SDL_GetKeyName(k.sym);
        EXPECT_FALSE(Input::GetKeyDown(k.key)) << SDL_GetKeyName(k.sym) << ": a repeat is no new press";
        Key(k.sym, false);
        Frame();
        EXPECT_TRUE(Input::GetKeyUp(k.key)) << SDL_GetKeyName(k.sym);
    }
    // Right Shift is not the shortcut's key.
    Key(SDLK_RSHIFT, true);
    Frame();
    // The loop has released Left Shift, so a held state here could only come from the Right Shift
    // press.
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));
}

}  // namespace
