/*
 * Drives Input the way a main loop would, feeding events by hand or through a scripted source,
 * stepping one frame at a time and checking what the readers report. The fixture resets the shared
 * static state around each test, so frame numbers start again at 1. The cases cover touch phases
 * and deltas, presses and releases that fall within one frame, the mouse as a touch, cancelling,
 * coordinate conversion, the slot limit, text cleaning and keys held together.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Screen.h"

using engine::Input;
using engine::KeyCode;
using engine::PointerEvent;
using engine::PointerPhase;
using engine::TouchPhase;
using engine::Vector2;

namespace {

// Plays a fixed list of events: frame number → events of that frame.
class ScriptedSource : public engine::IInputSource {
public:
    std::map<std::int64_t, std::vector<PointerEvent>> pointers;
    std::map<std::int64_t, std::vector<engine::KeyEvent>> keys;
    // The frame numbers Poll was called with, in order, so a test can prove it is asked once per
    // frame.
    std::vector<std::int64_t> polledFrames;

    // Appends and never clears, as the interface asks; a frame without an entry adds nothing.
    void Poll(std::int64_t frame, std::vector<PointerEvent>& out, std::vector<engine::KeyEvent>& keyOut) override {
        polledFrames.push_back(frame);
        if (auto it = pointers.find(frame); it != pointers.end()) out.insert(out.end(), it->second.begin(), it->second.end());
        if (auto it = keys.find(frame); it != keys.end()) keyOut.insert(keyOut.end(), it->second.begin(), it->second.end());
    }
};

// Input, Time and Screen keep static state that outlives a test, so it is reset both before and
// after.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        // FromWindow and ToViewport read this size, so a test of them that wants other numbers
        // sets its own.
        engine::ui::Screen::SetResolution(1080, 1920);
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        engine::ui::Screen::Reset();
        engine::Time::Reset();
    }
    // Time goes first because Input::BeginFrame stamps touches with the current frame number. The
    // first call after SetUp runs frame 1.
    static void Frame() {
        engine::Time::BeginFrame(1.f / 60.f);
        Input::BeginFrame();
    }
};

// What one frame should show. With a count of 0 the other fields are fillers and are not compared.
struct Expect {
    int count;
    TouchPhase phase;  // of touch 0
    Vector2 position;
    Vector2 delta;
};

}  // namespace

TEST_F(InputTest, ScriptedDragGoesThroughEveryPhaseWithDeltasAndFrameStamps) {
    ScriptedSource src;
    src.pointers[1] = {{7, PointerPhase::Down, {100, 200}}};
    src.pointers[2] = {{7, PointerPhase::Move, {130, 180}}};
    // frame 3: nothing happens
    src.pointers[4] = {{7, PointerPhase::Move, {150, 180}}, {7, PointerPhase::Move, {160, 190}}};
    // The release lies 10 to the right of the last move, so the Ended row expects a delta of {10,
    // 0}.
    src.pointers[5] = {{7, PointerPhase::Up, {170, 190}}};
    // Input keeps the bare pointer to this local. No frame runs between the end of the test body
    // and the Reset in TearDown, which drops it.
    Input::SetSource(&src);

    const Expect table[] = {
        {1, TouchPhase::Began, {100, 200}, {0, 0}},
        {1, TouchPhase::Moved, {130, 180}, {30, -20}},
        {1, TouchPhase::Stationary, {130, 180}, {0, 0}},
        {1, TouchPhase::Moved, {160, 190}, {30, 10}},  // several moves in a frame add up
        {1, TouchPhase::Ended, {170, 190}, {10, 0}},
        {0, TouchPhase::Began, {0, 0}, {0, 0}},
    };
    for (int f = 0; f < 6; ++f) {
        Frame();
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        ASSERT_EQ(Input::touchCount(), table[f].count);
        // The last row: the ended touch was listed in frame 5 and has left by frame 6.
        if (!table[f].count) continue;
        auto t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 7);
        EXPECT_EQ(t.phase, table[f].phase);
        EXPECT_EQ(t.position, table[f].position);
        EXPECT_EQ(t.deltaPosition, table[f].delta);
        // The loop counts from 0 and frames from 1.
        EXPECT_EQ(t.frame, f + 1);
        EXPECT_EQ(t.beganFrame, 1);
    }
    // Frame 3 has no events and frame 6 follows the release, yet both are polled.
    EXPECT_EQ(src.polledFrames, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(InputTest, TapWithinOneFrameBeginsThenEndsNextFrame) {
    Input::FeedPointer(1, PointerPhase::Down, {10, 10});
    // Comes while the press is still new, so the end is held back for one frame, but the position
    // {12, 10} is taken at once.
    Input::FeedPointer(1, PointerPhase::Up, {12, 10});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{12, 10}));
    // The ended touch was listed once and now frees its slot.
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TouchesAreListedOldestFirstAndOutOfRangeGivesADefault) {
    Input::FeedPointer(5, PointerPhase::Down, {1, 1});
    Frame();
    // The smaller id comes down later, so a list sorted by id would fail the checks below.
    Input::FeedPointer(2, PointerPhase::Down, {2, 2});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // Neither finger has id 0, so 0 can only come from the default Touch.
    EXPECT_EQ(Input::GetTouch(2).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(-1).fingerId, 0);
    // The oldest lifts: the other becomes touch 0 once the ended one has left.
    Input::FeedPointer(5, PointerPhase::Up, {1, 1});
    Frame();
    // A lifted finger keeps its place in the list for the frame of its end; indices shift in the
    // frame after.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(InputTest, LiftAndPressOfOneFingerInOneFrameShowsBoth) {
    Input::FeedPointer(1, PointerPhase::Down, {10, 10});
    Frame();
    Input::FeedPointer(1, PointerPhase::Up, {10, 10});
    Input::FeedPointer(1, PointerPhase::Down, {50, 50});
    Frame();
    // Both entries have finger id 1: the old press in its ending frame and the new one in a second
    // slot. The older press is listed first.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).position, (Vector2{50, 50}));
    // By the time this is applied the ended press has left, so the move reaches the new one: from
    // x 50 to x 60, a delta of 10.
    Input::FeedPointer(1, PointerPhase::Move, {60, 50});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{10, 0}));
}

TEST_F(InputTest, MouseIsATouchWhileItsPrimaryButtonIsHeld) {
    Input::FeedMouseMove({5, 5});  // hovering: no touch
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), (Vector2{5, 5}));
    // One call feeds both views of the mouse: button 0 and the touch with kMouseFingerId.
    Input::FeedMouseButton(0, true, {5, 5});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMouseFingerId);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // With the button held, the move is passed to the touch as well as to mousePosition.
    Input::FeedMouseMove({25, 5});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{20, 0}));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Input::FeedMouseButton(0, false, {25, 5});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The secondary button is no touch.
    Input::FeedMouseButton(1, true, {25, 5});
    Frame();
    // The primary button's touch ended in the frame before and has left, and button 1 starts none.
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
}

TEST_F(InputTest, EscapeKeyDownHeldAndUpEvenWithinOneFrame) {
    ScriptedSource src;
    // Press and release reach the key in the same frame, so the release is kept for frame 2.
    src.keys[1] = {{KeyCode::Escape, true}, {KeyCode::Escape, false}};
    Input::SetSource(&src);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    // Fed directly while the source is still set; its script has nothing for frames 3 and 4.
    Input::FeedKey(KeyCode::Escape, true);
    Frame();
    // No event arrives for this second frame: the key stays held and only the pressed flag goes.
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(InputTest, CancelAllEndsHeldTouchesAsCanceled) {
    Input::FeedPointer(1, PointerPhase::Down, {10, 10});
    Input::FeedMouseButton(0, true, {20, 20});
    // Needed before CancelAll, which looks at pointers already applied and not at presses still in
    // the queue.
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    Input::CancelAll();
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // Both touches began in an earlier frame, so the cancel shows at once instead of waiting a
    // frame.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    // CancelAll also queues a release of the primary button, apart from the cancel of its touch.
    EXPECT_FALSE(Input::GetMouseButton(0));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ViewportAndWindowConversionsUseTheScreen) {
    engine::ui::Screen::SetResolution(540, 960);
    // 270 / 540 is 0.5 and 240 / 960 is 0.25; both are exact in binary, so comparing with equality
    // works.
    EXPECT_EQ(Input::ToViewport({270, 240}), (Vector2{0.5f, 0.25f}));
    EXPECT_EQ(Input::FromWindow(10, 0), (Vector2{10, 960}));  // the window's top is the screen's top
    EXPECT_EQ(Input::FromWindow(10, 960), (Vector2{10, 0}));
    // A screen without size must give 0 on both axes, not infinity.
    engine::ui::Screen::SetResolution(0, 0);
    EXPECT_EQ(Input::ToViewport({3, 3}), (Vector2{0, 0}));
}

TEST_F(InputTest, FingersBeyondTheLimitAreIgnored) {
    // Fifteen presses, ids 0 to 14, compete for eleven slots; ids 0 to 10 get them.
    for (int i = 0; i < Input::kMaxTouches + 5; ++i) Input::FeedPointer(i, PointerPhase::Down, {1, 1});
    Frame();
    // The extra slot is not reserved for the mouse, so fingers alone can fill it.
    EXPECT_EQ(Input::touchCount(), Input::kMaxTouches + 1);
    // Moves and ups of ignored fingers do nothing.
    Input::FeedPointer(Input::kMaxTouches + 3, PointerPhase::Up, {1, 1});
    Frame();
    EXPECT_EQ(Input::touchCount(), Input::kMaxTouches + 1);
}

// Typed text and edit keys reach one frame in order, cleaned of what a field must never hold.
TEST_F(InputTest, TypedTextAndEditKeysArriveInOrderForOneFrame) {
    using engine::EditKey;
    using engine::TextInputEvent;
    // A readable form of a frame's stream: text as is, keys as [name].
    auto read = [] {
        // Indexed by the value of EditKey, so the names must follow the order of its enumerators.
        static const char* names[] = {"Back", "Del", "Enter", "Left", "Right", "Home", "End"};
        std::string out;
        for (const TextInputEvent& e : Input::textInput())
            out += e.kind == TextInputEvent::Kind::Text ? e.text : std::string("[") + names[static_cast<int>(e.key)] + "]";
        return out;
    };
    // Each text is a separate FeedText call, and a sequence cut off at the end of one is dropped,
    // not joined with the next. Some literals are split in two because a following b or c would
    // otherwise be read as another hex digit of the escape.
    const struct {
        const char* name;
        std::vector<std::string> texts;  // fed one after the other; "\b" stands for the Backspace key
        std::string want;
    } cases[] = {
        {"plain ASCII", {"ab", "c"}, "abc"},
        {"multi-byte characters stay whole", {"é", "日本", "\xF0\x9F\x8E\xB5"}, "é日本\xF0\x9F\x8E\xB5"},
        {"an edit key keeps its place between texts", {"ab", "\b", "c"}, "ab[Back]c"},
        {"control characters are dropped", {"a\tb\nc\x7F", "\xC2\x85"}, "abc"},
        {"ill-formed bytes are dropped, the rest kept", {"a\xFF" "b\xC3", "\xE2\x82", "\xC0\xAF" "c"}, "abc"},
        {"a surrogate's encoding is refused", {"x\xED\xA0\x80y"}, "xy"},
        {"nothing but garbage gives nothing", {"\xFF\xFE"}, ""},
    };
    for (const auto& c : cases) {
        for (const auto& t : c.texts) {
            if (t == "\b")
                Input::FeedEditKey(EditKey::Backspace);
            else
                Input::FeedText(t);
        }
        Frame();
        EXPECT_EQ(read(), c.want) << c.name;
        // A frame with nothing fed must clear the text; it also leaves a clean start for the next
        // case, as all of them share one Input.
        Frame();
        EXPECT_TRUE(Input::textInput().empty()) << c.name << ": kept into the next frame";
    }
    // The remaining edit keys, with Enter twice: key events are kept one by one, never merged as
    // text is.
    for (EditKey k : {EditKey::Delete, EditKey::Enter, EditKey::Left, EditKey::Right, EditKey::Home, EditKey::End, EditKey::Enter})
        Input::FeedEditKey(k);
    // Lies past EditKey::End, so it must be dropped; queued, it would index past the names in
    // read.
    Input::FeedEditKey(static_cast<EditKey>(42));
    Frame();
    EXPECT_EQ(read(), "[Del][Enter][Left][Right][Home][End][Enter]");
    Input::FeedText("left over");
    // The text is still queued here; without the reset the next frame would deliver it.
    Input::Reset();
    Frame();
    EXPECT_TRUE(Input::textInput().empty());
}

TEST_F(InputTest, ShortcutKeysReadAsHeldTogether) {
    Input::FeedKey(KeyCode::LeftShift, true);
    Input::FeedKey(KeyCode::LeftAlt, true);
    Frame();
    // Pressed a frame later than the others, so B reads as newly pressed while Shift and Alt read
    // as held without the pressed flag.
    Input::FeedKey(KeyCode::B, true);
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftAlt));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftShift));
}
