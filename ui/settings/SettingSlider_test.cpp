// The settings box's steering-sensitivity slider dragged by a finger on the real settings page.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"
#include "meta/settings/SettingController.h"
#include "ui/settings/UI_SettingBox.h"
#include "ui/testing/ScreenFixture.h"

namespace {

using engine::PointerPhase;
using engine::Vector2;

// Sends a finger through the real input path, from pointer event to world tick, so that hit
// testing and dragging are covered as well as the stored value.
class SettingSliderTest : public ui_testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Input is static, so a finger left down by an earlier test would otherwise still be
        // there; TearDown clears it again for the next one.
        engine::Input::Reset();
        SettingController::ResetCacheForTests();
        SettingController::SetSetting(IntSetting::SensitiveInt, 60);
        Boot();
        ShowOverlay(UI_SettingBox::kPage);
        box = world.FindObjectsOfType<UI_SettingBox>(true).front();
    }
    void TearDown() override {
        engine::Input::Reset();
        SettingController::ResetCacheForTests();
        ScreenFixture::TearDown();
    }
    // One call is one frame. The event is fed first, so that Input::BeginFrame can take it up
    // before the world ticks and the slider reacts. The number 1 stays the same, which makes Down,
    // Move and Up one gesture.
    void Touch(PointerPhase phase, Vector2 at) {
        engine::Input::FeedPointer(1, phase, at);
        engine::Time::BeginFrame(0.05f);
        engine::Input::BeginFrame();
        world.Tick();
    }
    // The slider's track on the screen.
    engine::Rect Track() const {
        // The track is taken to be the handle's parent, which must be a RectTransform: the cast
        // gives null for anything else.
        return dynamic_cast<engine::ui::RectTransform*>(box->sensitiveSlider->handleRect->parent())->worldRect();
    }
    // The screen point at a fraction of the track.
    Vector2 At(float fraction) const {
        // Fractions outside 0 to 1 are allowed and give points past the ends: -0.3 lies 0.3 track
        // widths to the left of it.
        const engine::Rect r = Track();
        return {r.x + r.width * fraction, r.center().y};
    }
    int Stored() const { return SettingController::GetSetting(IntSetting::SensitiveInt); }

    UI_SettingBox* box = nullptr;
};

TEST_F(SettingSliderTest, DraggingTheHandleStoresWholePercentsUpToBothEnds) {
    ASSERT_NE(box->sensitiveSlider.get(), nullptr);
    ASSERT_FLOAT_EQ(box->sensitiveSlider->value(), 0.6f);
    const float min = box->sensitiveSlider->minValue(), max = box->sensitiveSlider->maxValue();
    // The slider's range need not start at 0, so a value has to be mapped to its place on the
    // track. In a range from 0.2 to 1, for example, 0.6 would sit at 0.5.
    auto fractionOf = [&](float value) { return (value - min) / (max - min); };
    // Grabbed on the handle's centre, so the value follows the finger without a jump.
    Touch(PointerPhase::Down, At(fractionOf(0.6f)));
    EXPECT_EQ(Stored(), 60);
    const struct {
        float fraction;  // of the track, where the finger is
        int percent;
    } moves[] = {
        {fractionOf(0.35f), 35},
        {fractionOf(0.5f), 50},
        {-0.3f, static_cast<int>(min * 100.f + 0.5f)},  // past the left end
        {1.4f, 100},                                    // past the right end
        {fractionOf(0.6f), 60},
    };
    for (const auto& m : moves) {
        Touch(PointerPhase::Move, At(m.fraction));
        EXPECT_EQ(Stored(), m.percent) << m.fraction;
        EXPECT_EQ(box->sensitiveValueText->text(), std::to_string(m.percent) + "%");
    }
    EXPECT_EQ(box->paletteSensitiveHigh->palette.get(), box->paletteColorOn);
    // Lifting the finger where it already is must not change the value.
    Touch(PointerPhase::Up, At(fractionOf(0.6f)));
    EXPECT_EQ(Stored(), 60);
}

TEST_F(SettingSliderTest, ATapOnTheTrackMovesTheValueThere) {
    const float min = box->sensitiveSlider->minValue(), max = box->sensitiveSlider->maxValue();
    const float at = (0.35f - min) / (max - min);
    Touch(PointerPhase::Down, At(at));
    Touch(PointerPhase::Up, At(at));
    // From the stored 60, a tap without any Move has to bring the value to 35 and light the Mid
    // preset.
    EXPECT_EQ(Stored(), 35);
    EXPECT_EQ(box->paletteSensitiveMid->palette.get(), box->paletteColorOn);
}

}  // namespace
