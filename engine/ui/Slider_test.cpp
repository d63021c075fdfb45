// Sliders moved by touches through the pointer module: presses on the track and the handle, drags past both
// ends, whole numbers and reversed directions.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/testing/PointerCanvasTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInputModule.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace engine::ui {
namespace {

// Builds the slider that the tests below touch. Their coordinates rest on its geometry: the
// value's fraction is (x - 140) / 800, and the knob reaches 30 pixels to either side of its
// centre.
class SliderDragTest : public testing::PointerCanvasTest {
protected:
    void SetUp() override {
        // The 1080 x 1920 screen puts the centre at (540, 960), which is why the touches use y 960
        // to land on the slider.
        Screen::SetResolution(1080, 1920);
        PointerCanvasTest::SetUp();
    }
    // Zero size with anchors at opposite corners makes the rectangle follow its parent's full
    // extent.
    RectTransform* Stretch(const char* name, Transform* parent) {
        RectTransform* rt = Rect(name, {0.f, 0.f}, parent);
        rt->SetAnchorMin({0.f, 0.f});
        rt->SetAnchorMax({1.f, 1.f});
        return rt;
    }
    // As the settings box lays its slider out: an 800 x 60 hit area in the middle of the screen (x 140 to 940)
    // with a track and fill, and a handle area across the whole width holding a 60 x 60 knob.
    Slider* MakeSlider(Transform* parent = nullptr) {
        RectTransform* bar = Rect("slider", {800.f, 60.f}, parent ? parent : root->transform());
        bar->gameObject()->AddComponent<Image>()->SetColor({0.f, 0.f, 0.f, 0.f});
        RectTransform* track = Stretch("track", bar);
        RectTransform* fill = Stretch("fill", track);
        RectTransform* area = Stretch("handleArea", bar);
        RectTransform* knob = Rect("knob", {60.f, 60.f}, area);
        auto* slider = bar->gameObject()->AddComponent<Slider>();
        slider->fillRect = fill;
        // The knob's parent is the handle area, so positions are measured across that area rather
        // than the track that holds the fill.
        slider->handleRect = knob;
        return slider;
    }
};

// Each case replays touches on a fresh slider and checks the value after every step, then the full
// list of notifications, so an extra or missing event fails even when the values are right.
TEST_F(SliderDragTest, PressAndDragMoveTheValueWithinTheRange) {
    struct Step {
        PointerPhase phase;
        Vector2 at;
        float want;
    };
    struct Case {
        const char* name;
        float min, max;
        bool whole;
        Slider::Direction direction;
        float start;
        std::vector<Step> steps;
        // Shorter than the list of steps wherever a touch leaves the value as it was, since Set
        // notifies only on a change.
        std::vector<float> changes;  // onValueChanged, in order
    };
    using P = PointerPhase;
    const float y = 960.f;
    // In the first case the knob is centred at 540, so the press at 340 misses it and jumps to
    // 0.25; the later touches clamped to an end already reached add no event. In the second, 0.6
    // lies 0.5556 along the range from 0.1 to 1, hence the knob at 584.4. In the fourth, the knob
    // taken 20 pixels right of its centre turns 760 into 740, which is 0.75. In the last, 340 is a
    // quarter from the left and so 0.75 from the right.
    const Case cases[] = {
        {"a press on the track jumps, a drag runs to both ends and past them", 0.f, 1.f, false, Slider::Direction::LeftToRight, 0.5f,
         {{P::Down, {340.f, y}, 0.25f},
          {P::Move, {740.f, y}, 0.75f},
          {P::Move, {1060.f, y + 300.f}, 1.f},  // off the slider and past the right end
          {P::Move, {940.f, y}, 1.f},
          {P::Move, {20.f, y}, 0.f},
          {P::Move, {140.f, y - 400.f}, 0.f},
          {P::Up, {140.f, y - 400.f}, 0.f}},
         {0.25f, 0.75f, 1.f, 0.f}},
        {"the settings' range keeps its minimum at the left end", 0.1f, 1.f, false, Slider::Direction::LeftToRight, 0.6f,
         {{P::Down, {584.f, y}, 0.6f},  // on the knob (centred at 584.4): no jump
          {P::Move, {-20.f, y}, 0.1f},
          {P::Move, {1080.f, y}, 1.f},
          {P::Up, {1080.f, y}, 1.f}},
         {0.1f, 1.f}},
        {"whole numbers round to the nearest step while dragging", 0.f, 10.f, true, Slider::Direction::LeftToRight, 0.f,
         {{P::Down, {404.f, y}, 3.f},  // 3.3
          {P::Move, {508.f, y}, 5.f},  // 4.6
          {P::Move, {520.f, y}, 5.f},  // 4.75: no change, no event
          {P::Move, {2000.f, y}, 10.f},
          {P::Move, {-50.f, y}, 0.f},
          {P::Up, {-50.f, y}, 0.f}},
         {3.f, 5.f, 10.f, 0.f}},
        {"the handle grabbed off its centre keeps that offset", 0.f, 1.f, false, Slider::Direction::LeftToRight, 0.5f,
         {{P::Down, {560.f, y}, 0.5f},
          {P::Move, {760.f, y}, 0.75f},
          {P::Up, {760.f, y}, 0.75f}},
         {0.75f}},
        {"right to left runs the other way", 0.f, 1.f, false, Slider::Direction::RightToLeft, 0.f,
         {{P::Down, {340.f, y}, 0.75f},
          {P::Move, {940.f, y}, 0.f},
          {P::Move, {0.f, y}, 1.f},
          {P::Up, {0.f, y}, 1.f}},
         {0.75f, 0.f, 1.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slider* slider = MakeSlider();
        slider->direction = c.direction;
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        // Set after the range, because the default range of 0 to 1 would clamp a larger start. The
        // listener is connected later still, so changes made by this setup are not recorded.
        slider->SetValueWithoutNotify(c.start);
        Frame();
        std::vector<float> changes;
        auto connection = slider->onValueChanged.Connect([&](float v) { changes.push_back(v); });
        for (const Step& s : c.steps) {
            Touch(s.phase, s.at);
            EXPECT_NEAR(slider->value(), s.want, 1e-5f) << "at x " << s.at.x;
        }
        // Stops the test on a length mismatch, because the loop below indexes both lists with the
        // same counter.
        ASSERT_EQ(changes.size(), c.changes.size());
        for (std::size_t i = 0; i < changes.size(); ++i) EXPECT_NEAR(changes[i], c.changes[i], 1e-5f);
        // The fill and the handle follow the dragged value.
        const float n = slider->normalizedValue();
        // Reversed, the fill's minimum anchor is the one that moves, while its maximum stays at 1.
        const bool reversed = c.direction == Slider::Direction::RightToLeft;
        EXPECT_FLOAT_EQ(reversed ? slider->fillRect->anchorMin().x : slider->fillRect->anchorMax().x, reversed ? 1.f - n : n);
        EXPECT_FLOAT_EQ(slider->handleRect->anchorMin().x, reversed ? 1.f - n : n);
        // The next case builds its slider in the same spot, so this one must not remain to take
        // its touches.
        world.Destroy(slider->gameObject());
        Frame();
    }
}

// Without the interactable check these touches would show: 240 maps to 0.125 and 900 to 0.95, both
// far from the starting 0.5.
TEST_F(SliderDragTest, ANonInteractableSliderIgnoresTouches) {
    Slider* slider = MakeSlider();
    slider->SetValueWithoutNotify(0.5f);
    slider->SetInteractable(false);
    Frame();
    Touch(PointerPhase::Down, {240.f, 960.f});
    Touch(PointerPhase::Move, {900.f, 960.f});
    Touch(PointerPhase::Up, {900.f, 960.f});
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
}

// A slider in a scrolling list takes the drag itself; the list stays where it was.
TEST_F(SliderDragTest, ASliderInsideAScrollViewTakesTheDrag) {
    RectTransform* view = Rect("view", {1000.f, 1200.f}, root->transform());
    view->gameObject()->AddComponent<Image>();
    // Twice the height of the view, so the list has room to scroll and an unmoved position means
    // something.
    RectTransform* content = Rect("content", {1000.f, 2400.f}, view);
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    // Lets the list scroll along the slider's own axis as well, so the two compete for the
    // sideways drag.
    scroll->horizontal = true;
    Slider* slider = MakeSlider(content);
    Frame();
    // Taken after the frame, so that the comparison at the end does not pick up movement from the
    // first layout.
    const Vector2 before = content->anchoredPosition();
    Touch(PointerPhase::Down, {340.f, 960.f});
    // The path runs diagonally to tempt the list; the slider reads only x, and ends at (740 - 140)
    // / 800 = 0.75. The press at 340 is clear of the knob, which sits at 140 for the starting
    // value 0, so no grab offset applies.
    Touch(PointerPhase::Move, {540.f, 1100.f});
    Touch(PointerPhase::Move, {740.f, 1200.f});
    Touch(PointerPhase::Up, {740.f, 1200.f});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-5f);
    EXPECT_EQ(content->anchoredPosition(), before);
}

}  // namespace
}  // namespace engine::ui
