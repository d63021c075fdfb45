/*
 * Collects pointer, mouse, key and text events as they arrive and turns them into one steady
 * picture per frame. The Feed functions append to queues in the single State object, so a fed
 * event stays invisible to the readers until the next BeginFrame. BeginFrame retires the touches
 * that ended last frame, clears the one-frame flags, applies the queues, asks the source for more
 * events and then rebuilds the touch list. Time has to advance before it runs, because the stamps
 * on the touches come from Time::frameCount.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>

#include "engine/core/Time.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {

// The slots are not divided between fingers and mouse: a press takes the first free one. A finger
// that lifts and presses again within one frame fills two slots for that frame.
constexpr int kPointerSlots = Input::kMaxTouches + 1;  // fingers and the mouse
constexpr int kButtons = 3;
constexpr int kKeys = static_cast<int>(KeyCode::Count);

// One press of one pointer, from its down to the frame that lists it as ended or canceled. A new
// press of the same id gets a fresh record.
struct Pointer {
    bool used = false;
    int id = 0;
    bool down = false;          // the finger is on the screen
    bool beganNow = false;      // went down in this frame
    bool endedNow = false;      // went up (or was cancelled) in this frame: listed once more, then gone
    bool canceled = false;
    bool pendingEnd = false;    // went up in the frame it came down: Began now, Ended next frame
    bool pendingCancel = false;
    Vector2 position;
    // Where the pointer stood when the frame began, before that frame's events; the delta is
    // measured from here.
    Vector2 lastPosition;
    std::int64_t beganFrame = 0;
    // Taken from State::nextOrder at the press, so fingers that come down in the same frame still
    // sort by arrival, which beganFrame could not decide.
    std::uint64_t order = 0;
};

// A two-state control (mouse button, key) whose press and release may both arrive within one frame: the
// press shows in that frame and the release in the next, so neither is lost.
struct Switch {
    bool held = false;
    bool downNow = false;
    bool upNow = false;
    bool pendingUp = false;

    // Has to run before the frame's events are applied: it clears the one-frame flags and lets a
    // release held over from the last frame show now.
    void BeginFrame() {
        downNow = upNow = false;
        if (pendingUp) {
            pendingUp = false;
            held = false;
            upNow = true;
        }
    }
    void Apply(bool down) {
        if (down) {
            // A repeated press of a held control, such as key repeat, changes nothing, so downNow
            // is not raised again.
            if (held && !pendingUp) return;
            // Released and pressed again within one frame: reads as a press of this frame.
            upNow = false;
            held = true;
            downNow = true;
            pendingUp = false;
        } else {
            if (!held) return;
            // The press still shows in this frame, so held stays true and the release waits for
            // the next BeginFrame.
            if (downNow)
                pendingUp = true;
            else {
                held = false;
                upNow = true;
            }
        }
    }
};

}  // namespace

struct Input::State {
    std::vector<PointerEvent> queued;
    std::vector<KeyEvent> queuedKeys;
    struct MouseEvent {
        int button;  // -1: a move
        bool down;
        Vector2 position;
    };
    // Moves and button changes share one queue and are applied in the order they were fed; the
    // last entry decides mousePosition.
    std::vector<MouseEvent> queuedMouse;
    std::vector<PointerEvent> polled;
    std::vector<KeyEvent> polledKeys;
    std::vector<TextInputEvent> queuedText;
    std::vector<TextInputEvent> text;  // this frame's

    std::array<Pointer, kPointerSlots> pointers{};
    std::array<Touch, kPointerSlots> touches{};
    // Slot numbers into pointers, sorted by order. Entries from touchCount on are leftovers.
    std::array<int, kPointerSlots> listOrder{};
    int touchCount = 0;
    std::uint64_t nextOrder = 1;
    IInputSource* source = nullptr;
    bool simulateMouseWithTouches = true;

    Vector2 mousePosition;
    Vector2 queuedScroll, scroll;  // wheel notches fed since the last frame, and this frame's
    std::array<Switch, kButtons> buttons{};
    bool feedMouseHeld = false;  // the primary button as the feeder last reported it
    std::array<Switch, kKeys> keys{};

    State() {
        // Starting capacities, not limits: the vectors grow when more events arrive.
        queued.reserve(32);
        queuedKeys.reserve(8);
        queuedMouse.reserve(32);
        polled.reserve(32);
        polledKeys.reserve(8);
    }

    // The live pointer of that id; one that ended in this frame only when there is no newer one.
    Pointer* Find(int id) {
        Pointer* ended = nullptr;
        for (auto& p : pointers)
            if (p.used && p.id == id) {
                if (!p.endedNow) return &p;
                ended = &p;
            }
        return ended;
    }
    Pointer* New(int id) {
        for (auto& p : pointers)
            if (!p.used) {
                // Wipes the flags and positions the slot's previous press left behind.
                p = Pointer{};
                p.used = true;
                p.id = id;
                return &p;
            }
        return nullptr;  // more fingers than the screen reports: ignored
    }

    void Apply(const PointerEvent& e, std::int64_t frame) {
        Pointer* p = Find(e.id);
        switch (e.phase) {
            case PointerPhase::Down:
                if (p && (p->down || p->pendingEnd || p->pendingCancel)) {
                    // Already down (or coming up next frame): a repeated down is only a move.
                    if (p->down) p->position = e.position;
                    return;
                }
                // An earlier press of this id that ended in this frame keeps its slot until the
                // next BeginFrame, so the new press takes another one and both are listed.
                p = New(e.id);
                if (!p) return;
                p->down = true;
                p->beganNow = true;
                p->position = p->lastPosition = e.position;
                p->beganFrame = frame;
                p->order = nextOrder++;
                return;
            case PointerPhase::Move:
                if (p && p->down) p->position = e.position;
                return;
            case PointerPhase::Up:
            case PointerPhase::Cancel: {
                // Ignores the end of a pointer that never got a slot or has already lifted.
                if (!p || !p->down) return;
                // The release carries a position too, so the last stretch of a drag counts: from x
                // 160 to a release at x 170, the ending touch has a delta of 10.
                p->position = e.position;
                p->down = false;
                bool cancel = e.phase == PointerPhase::Cancel;
                // A touch shows one phase per frame. Began is due in this one, so the end is
                // parked and BeginFrame raises it in the next.
                if (p->beganNow) {
                    (cancel ? p->pendingCancel : p->pendingEnd) = true;
                } else {
                    p->endedNow = true;
                    p->canceled = cancel;
                }
                return;
            }
        }
    }
};

Input::State& Input::state() {
    // Built on first use and shared by all the static functions of Input.
    static State s;
    return s;
}

int Input::touchCount() { return state().touchCount; }

Touch Input::GetTouch(int index) {
    State& s = state();
    // The array keeps old entries past touchCount, so the bound is the count and not the array's
    // size.
    if (index < 0 || index >= s.touchCount) return Touch{};
    return s.touches[static_cast<std::size_t>(index)];
}

bool Input::simulateMouseWithTouches() { return state().simulateMouseWithTouches; }
void Input::SetSimulateMouseWithTouches(bool on) { state().simulateMouseWithTouches = on; }
Vector2 Input::mousePosition() { return state().mousePosition; }

Vector2 Input::mouseScrollDelta() { return state().scroll; }

bool Input::GetMouseButton(int button) {
    return button >= 0 && button < kButtons && state().buttons[static_cast<std::size_t>(button)].held;
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < kButtons && state().buttons[static_cast<std::size_t>(button)].downNow;
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < kButtons && state().buttons[static_cast<std::size_t>(button)].upNow;
}

// KeyCode::Count equals kKeys and is refused, which keeps the index inside the keys array.
static bool ValidKey(KeyCode key) { return static_cast<int>(key) >= 0 && static_cast<int>(key) < kKeys; }
bool Input::GetKey(KeyCode key) { return ValidKey(key) && state().keys[static_cast<std::size_t>(key)].held; }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && state().keys[static_cast<std::size_t>(key)].downNow; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && state().keys[static_cast<std::size_t>(key)].upNow; }

// The reference stays good, but BeginFrame and Reset replace what it holds; copy what is needed
// beyond the frame.
const std::vector<TextInputEvent>& Input::textInput() { return state().text; }

Vector2 Input::screenSize() {
    return {static_cast<float>(ui::Screen::width()), static_cast<float>(ui::Screen::height())};
}

Vector2 Input::ToViewport(Vector2 p) {
    Vector2 size = screenSize();
    // A screen of zero width or height gives 0 on that axis instead of a division by zero.
    return {size.x > 0.f ? p.x / size.x : 0.f, size.y > 0.f ? p.y / size.y : 0.f};
}

Vector2 Input::FromWindow(float x, float yDown) { return {x, screenSize().y - yDown}; }

void Input::FeedPointer(int id, PointerPhase phase, Vector2 position) { state().queued.push_back({id, phase, position}); }

void Input::FeedMouseButton(int button, bool down, Vector2 position) {
    State& s = state();
    if (button < 0 || button >= kButtons) return;
    s.queuedMouse.push_back({button, down, position});
    // feedMouseHeld follows the feeder at once, while buttons[0] changes in BeginFrame. Comparing
    // with it drops repeated presses and releases, and lets a drag fed before the next frame reach
    // the touch.
    if (button == 0 && s.simulateMouseWithTouches && down != s.feedMouseHeld) {
        s.feedMouseHeld = down;
        s.queued.push_back({kMouseFingerId, down ? PointerPhase::Down : PointerPhase::Up, position});
    }
}

void Input::FeedMouseWheel(Vector2 notches, Vector2 position) {
    State& s = state();
    // Queued as a move, so the pointer's position is current even if no move was fed. Several
    // turns within one frame add up.
    s.queuedMouse.push_back({-1, false, position});
    s.queuedScroll = s.queuedScroll + notches;
}

void Input::FeedMouseMove(Vector2 position) {
    State& s = state();
    s.queuedMouse.push_back({-1, false, position});
    if (s.feedMouseHeld && s.simulateMouseWithTouches) s.queued.push_back({kMouseFingerId, PointerPhase::Move, position});
}

void Input::FeedKey(KeyCode key, bool down) {
    if (ValidKey(key)) state().queuedKeys.push_back({key, down});
}

void Input::FeedText(std::string_view utf8) {
    std::string clean;
    for (std::size_t i = 0; i < utf8.size();) {
        // A length of 0 marks an ill-formed byte: one byte is skipped and decoding resumes at the
        // next, so the text after it survives.
        const std::size_t len = Utf8SequenceLength(utf8, i);
        if (len == 0) {
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(utf8[i]);
        // C0 controls and DEL; the C1 controls U+0080..U+009F are the two-byte forms after 0xC2.
        const bool control = (len == 1 && (c < 0x20 || c == 0x7F)) ||
                             (len == 2 && c == 0xC2 && static_cast<unsigned char>(utf8[i + 1]) < 0xA0);
        if (!control) clean.append(utf8.substr(i, len));
        i += len;
    }
    // Text that was dropped entirely queues nothing, so readers get no empty piece.
    if (clean.empty()) return;
    State& s = state();
    // Consecutive text of one frame reads as one piece.
    if (!s.queuedText.empty() && s.queuedText.back().kind == TextInputEvent::Kind::Text)
        s.queuedText.back().text += clean;
    else
        s.queuedText.push_back({TextInputEvent::Kind::Text, std::move(clean), EditKey::Backspace});
}

void Input::FeedEditKey(EditKey key) {
    // The range check relies on End being the last enumerator; one added after it would be dropped
    // here.
    if (static_cast<int>(key) < 0 || static_cast<int>(key) > static_cast<int>(EditKey::End)) return;
    state().queuedText.push_back({TextInputEvent::Kind::Key, {}, key});
}

void Input::CancelAll() {
    State& s = state();
    // The cancels are queued and show in the next BeginFrame. A pointer whose end is already
    // pending has down false and is skipped.
    for (auto& p : s.pointers)
        if (p.used && p.down) s.queued.push_back({p.id, PointerPhase::Cancel, p.position});
    if (s.feedMouseHeld) {
        // Clearing this makes the window's own later release of the button queue no second end for
        // the mouse touch.
        s.feedMouseHeld = false;
        s.queuedMouse.push_back({0, false, s.mousePosition});
    }
}

void Input::SetSource(IInputSource* source) { state().source = source; }
IInputSource* Input::source() { return state().source; }

void Input::BeginFrame() {
    State& s = state();
    const std::int64_t frame = Time::frameCount();

    // Last frame's ended touches leave; touches that came up in the frame they went down end now.
    for (auto& p : s.pointers) {
        if (!p.used) continue;
        // Frees the slot before the new events are applied, so a press of this frame can already
        // use it.
        if (p.endedNow) {
            p.used = false;
            continue;
        }
        p.beganNow = false;
        // Taken before the events, so several moves in one frame add up to a single delta.
        p.lastPosition = p.position;
        if (p.pendingEnd || p.pendingCancel) {
            p.endedNow = true;
            p.canceled = p.pendingCancel;
            p.pendingEnd = p.pendingCancel = false;
        }
    }
    for (auto& b : s.buttons) b.BeginFrame();
    for (auto& k : s.keys) k.BeginFrame();

    for (const auto& m : s.queuedMouse) {
        s.mousePosition = m.position;
        if (m.button >= 0) s.buttons[static_cast<std::size_t>(m.button)].Apply(m.down);
    }
    s.queuedMouse.clear();
    s.scroll = s.queuedScroll;
    s.queuedScroll = {};
    for (const auto& k : s.queuedKeys) s.keys[static_cast<std::size_t>(k.key)].Apply(k.down);
    s.queuedKeys.clear();
    // The swap hands over the queued pieces; the clear then discards last frame's, which came back
    // in exchange.
    s.text.swap(s.queuedText);
    s.queuedText.clear();
    // Apply in place; a feeder called during the loop (none should) would only add to the next frame.
    for (std::size_t i = 0; i < s.queued.size(); ++i) s.Apply(s.queued[i], frame);
    s.queued.clear();

    // The source comes after the direct feeds, so for the same finger or key its events act on
    // what those left.
    if (s.source) {
        s.polled.clear();
        s.polledKeys.clear();
        s.source->Poll(frame, s.polled, s.polledKeys);
        for (const auto& e : s.polled) s.Apply(e, frame);
        // Polled keys bypass FeedKey and its check, so they are checked here before indexing.
        for (const auto& k : s.polledKeys)
            if (ValidKey(k.key)) s.keys[static_cast<std::size_t>(k.key)].Apply(k.down);
    }

    // This frame's list, oldest finger first.
    int n = 0;
    for (int i = 0; i < kPointerSlots; ++i)
        if (s.pointers[static_cast<std::size_t>(i)].used) s.listOrder[static_cast<std::size_t>(n++)] = i;
    // Order numbers are unique among the pointers, so the sort has no ties.
    std::sort(s.listOrder.begin(), s.listOrder.begin() + n, [&s](int a, int b) {
        return s.pointers[static_cast<std::size_t>(a)].order < s.pointers[static_cast<std::size_t>(b)].order;
    });
    for (int i = 0; i < n; ++i) {
        const Pointer& p = s.pointers[static_cast<std::size_t>(s.listOrder[static_cast<std::size_t>(i)])];
        Touch& t = s.touches[static_cast<std::size_t>(i)];
        t.fingerId = p.id;
        t.position = p.position;
        t.frame = frame;
        t.beganFrame = p.beganFrame;
        // The delta is zero even if moves followed the press within this frame; position already
        // includes them.
        if (p.beganNow) {
            t.phase = TouchPhase::Began;
            t.deltaPosition = {};
        } else {
            t.deltaPosition = p.position - p.lastPosition;
            // An ending touch reports its end rather than Moved, yet keeps the delta of its final
            // movement.
            if (p.endedNow)
                t.phase = p.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            else
                t.phase = (t.deltaPosition == Vector2{}) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
    }
    s.touchCount = n;
}

void Input::Reset() {
    State& s = state();
    s.queued.clear();
    s.queuedKeys.clear();
    s.queuedMouse.clear();
    s.polled.clear();
    s.polledKeys.clear();
    s.queuedText.clear();
    s.text.clear();
    s.pointers.fill(Pointer{});
    // Enough to hide the old entries in touches, which are left as they are.
    s.touchCount = 0;
    s.nextOrder = 1;
    s.source = nullptr;
    s.simulateMouseWithTouches = true;
    s.mousePosition = {};
    s.queuedScroll = s.scroll = {};
    s.buttons.fill(Switch{});
    s.feedMouseHeld = false;
    s.keys.fill(Switch{});
}

}  // namespace engine
