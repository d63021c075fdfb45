#pragma once
// Touches, the mouse and the back key as the game reads them. Pointer events are fed in between frames (by
// the window's event pump, or by an input source in headless runs and tests); BeginFrame turns what arrived
// into this frame's touches with their phases, so every reader of one frame sees the same state.
//
// Positions are screen pixels with the origin at the bottom-left corner, y up (as the touch API of a phone
// engine reports them); Input::FromWindow converts a window's top-left position.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    // Movement since the previous frame (zero in the frame it began).
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    // Frame (Time::frameCount) of this state, and the frame in which the finger went down.
    std::int64_t frame = 0;
    std::int64_t beganFrame = 0;
};

// What a source or the window reports for one pointer.
enum class PointerPhase : int { Down = 0, Move = 1, Up = 2, Cancel = 3 };

struct PointerEvent {
    int id = 0;
    PointerPhase phase = PointerPhase::Down;
    Vector2 position;
};

// Keys read as held, pressed and released. Shift, Alt and B make the problem report's shortcut.
enum class KeyCode : int {
    Escape = 0, Space, Return, Backspace, Delete, LeftArrow, RightArrow, Home, End, LeftShift, LeftAlt, B, Count
};

struct KeyEvent {
    KeyCode key = KeyCode::Escape;
    bool down = true;
};

// What a text field reads: typed text and the edit keys, in the order they happened. A held edit key repeats
// (as the window's key repeat gives it), which the key states above never show.
enum class EditKey : int { Backspace = 0, Delete, Enter, Left, Right, Home, End };

struct TextInputEvent {
    enum class Kind : int { Text = 0, Key = 1 };
    Kind kind = Kind::Text;
    std::string text;  // Kind::Text: well-formed UTF-8 without control characters
    EditKey key = EditKey::Backspace;
};

// Produces the events of the coming frame (an autoplay, a script in a test or a headless run). It is asked
// once per frame from Input::BeginFrame, after the events fed directly.
class IInputSource {
public:
    virtual ~IInputSource() = default;
    // `frame` is the frame about to run; append this frame's events to `out` in the order they happen.
    virtual void Poll(std::int64_t frame, std::vector<PointerEvent>& out, std::vector<KeyEvent>& keys) = 0;
};

class Input {
public:
    // The finger id under which the primary mouse button appears as a touch.
    static constexpr int kMouseFingerId = 1000;
    static constexpr int kMaxTouches = 10;

    // ---- Reading (this frame) ----
    static int touchCount();
    // Touches in the order their fingers went down (touch 0 is the oldest); a default touch when out of range.
    static Touch GetTouch(int index);
    // The mouse shows as a touch while its primary button is held.
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool on);

    static Vector2 mousePosition();
    // Buttons 0 (primary), 1 (secondary), 2 (middle).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // The mouse wheel's turn in this frame, in notches (y up: away from the player).
    static Vector2 mouseScrollDelta();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // This frame's typed text and edit keys, oldest first.
    static const std::vector<TextInputEvent>& textInput();

    // The screen the positions are measured on (engine::ui::Screen), and a position in viewport units (0 to 1).
    static Vector2 screenSize();
    static Vector2 ToViewport(Vector2 screenPosition);
    // A window position (origin top-left, y down) as a screen position.
    static Vector2 FromWindow(float x, float yDown);

    // ---- Feeding (between frames) ----
    static void FeedPointer(int id, PointerPhase phase, Vector2 position);
    static void FeedPointer(const PointerEvent& e) { FeedPointer(e.id, e.phase, e.position); }
    static void FeedMouseButton(int button, bool down, Vector2 position);
    static void FeedMouseMove(Vector2 position);
    // A turn of the wheel with the mouse at `position` (notches, y up: away from the player).
    static void FeedMouseWheel(Vector2 notches, Vector2 position);
    static void FeedKey(KeyCode key, bool down);
    // Typed text (UTF-8, as the window's text input reports it). Ill-formed bytes and control characters are
    // dropped; an edit key comes through FeedEditKey instead.
    static void FeedText(std::string_view utf8);
    static void FeedEditKey(EditKey key);
    // Ends every held pointer (the window lost focus).
    static void CancelAll();

    // The source asked every frame; null for none. Not owned.
    static void SetSource(IInputSource* source);
    static IInputSource* source();

    // Builds this frame's state from everything fed since the last frame. The main loop calls it once per
    // frame, after Time::BeginFrame and before the world ticks.
    static void BeginFrame();
    // Nothing held, nothing queued, no source (tests).
    static void Reset();

private:
    // Everything fed, held and listed; kept in Input.cpp.
    struct State;
    static State& state();
};

}  // namespace engine
