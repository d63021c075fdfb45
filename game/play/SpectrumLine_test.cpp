/*
 * Tests the widgets that follow the beat clock's spectrum: the line, the scaler and the vibrater.
 * The fixture fills the spectrum with a ramp of 0.01 per index, so an expected mean can be worked
 * out from the indices alone. The line is driven by whole world ticks, while the scaler and
 * vibrater are stepped by hand with a fixed frame time.
 */
#include "game/play/SpectrumLine.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/audio/AudioController.h"
#include "game/audio/BPMController.h"
#include "game/play/SpectrumScaler.h"
#include "game/play/SpectrumVibrater.h"

using engine::Vector3;

namespace {

// Owns a fresh world per test, with one beat clock in it that the tests pass to the widgets. The
// tests may overwrite its spectrum directly.
class SpectrumTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        // No game clock: the beat clock leaves its spectrum as the test sets it.
        bpm = world.CreateGameObject("BPM")->AddComponent<BPMController>();
        for (int i = 0; i < BPMController::kSpectrumSize; ++i) bpm->spectrum[static_cast<std::size_t>(i)] = 0.01f * static_cast<float>(i);
    }
    void Frame() {
        // The frame time is set before the tick, so that components updated in the tick read this
        // frame's value.
        engine::Time::BeginFrame(1.f / 60.f);
        world.Tick();
    }
    engine::World world;
    BPMController* bpm = nullptr;
};

}  // namespace

TEST_F(SpectrumTest, TheLineHasOnePointPerValueSpreadAcrossXAndRaisedByTheValue) {
    SpectrumLine* line = SpectrumLine::Create(world, nullptr, bpm, {2.f, 10.f, 1.f});
    Frame();
    const auto& points = line->lineRenderer->positions();
    ASSERT_EQ(points.size(), 64u);
    // Expected points for scale {2, 10}: index 32 is the middle of 64 values, so x is 0 and y is
    // 0.32 * 10 = 3.2. The last point stops one step short of +1, at 2 * 31 / 64.
    struct Case {
        std::size_t i;
        Vector3 p;
    };
    const Case cases[] = {{0, {-1.f, 0.f, 0.f}}, {32, {0.f, 3.2f, 0.f}}, {63, {2.f * 31.f / 64.f, 6.3f, 0.f}}};
    for (const Case& c : cases) {
        EXPECT_NEAR(points[c.i].x, c.p.x, 1e-5f) << c.i;
        EXPECT_NEAR(points[c.i].y, c.p.y, 1e-5f) << c.i;
        EXPECT_EQ(points[c.i].z, 0.f) << c.i;
    }
    // Points in the line's own space.
    EXPECT_FALSE(line->lineRenderer->useWorldSpace);
    // Two vertices per point: 64 points give 128.
    EXPECT_EQ(line->lineRenderer->mesh()->vertices.size(), 128u);
}

TEST_F(SpectrumTest, ScalerAndVibraterApproachTheirOriginPlusTheMeanOfTheirRange) {
    struct Case {
        const char* name;
        IntPair range;
        float mean;
    };
    // Means follow from the ramp: indices 2 to 6 give (0.02 + 0.03 + 0.04 + 0.05 + 0.06) / 5 =
    // 0.04. Of 62 to 70 only 62 and 63 exist, which gives 0.625.
    const Case cases[] = {
        {"one value", {10, 10}, 0.1f},
        {"a stretch", {2, 6}, 0.04f},
        {"last before first: no values", {6, 2}, 0.f},
        {"past the spectrum's end: the values there", {62, 70}, 0.625f},
    };
    for (const Case& c : cases) {
        engine::GameObject* go = world.CreateGameObject(c.name);
        // Set before the components are added, because their Awake takes the current scale and
        // position as the origin.
        go->transform()->SetLocalScale({2.f, 2.f, 2.f});
        go->transform()->SetLocalPosition({1.f, 0.f, 0.f});
        auto* scaler = go->AddComponent<SpectrumScaler>();
        auto* vibrater = go->AddComponent<SpectrumVibrater>();
        scaler->bpmController = engine::Ref<BPMController>(bpm);
        vibrater->bpmController = engine::Ref<BPMController>(bpm);
        scaler->spectrumChannelRange = vibrater->spectrumChannelRange = c.range;
        scaler->scaleDiff = {1.f, 0.f, 0.f};
        vibrater->posDiff = {0.f, 1.f, 0.f};
        scaler->amplifyScale = vibrater->amplifyScale = 10.f;
        // Half the way each frame at 60 frames per second.
        scaler->Step(1.f / 60.f);
        vibrater->Step(1.f / 60.f);
        // The first step covers half the distance to the target: for a mean of 0.1 the target
        // scale is 2 + 10 * 0.1 = 3, so x is 2.5 after one step.
        EXPECT_NEAR(go->transform()->localScale().x, 2.f + 0.5f * 10.f * c.mean, 1e-5f) << c.name;
        EXPECT_NEAR(go->transform()->localPosition().y, 0.5f * 10.f * c.mean, 1e-5f) << c.name;
        // Each step halves the distance that is left, so after 60 more it is far below the
        // tolerance.
        for (int f = 0; f < 60; ++f) {
            scaler->Step(1.f / 60.f);
            vibrater->Step(1.f / 60.f);
        }
        EXPECT_NEAR(go->transform()->localScale().x, 2.f + 10.f * c.mean, 1e-4f) << c.name;
        // scaleDiff and posDiff are 0 on these axes, so the origin must come through unchanged.
        EXPECT_FLOAT_EQ(go->transform()->localScale().y, 2.f) << c.name;
        EXPECT_NEAR(go->transform()->localPosition().y, 10.f * c.mean, 1e-4f) << c.name;
        EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 1.f) << c.name;
        EXPECT_NEAR(scaler->lastSpectrum, c.mean, 1e-6f) << c.name;
    }
}

// Two steps, first with 0.5 and then with 0.1, show what is carried over in lastSpectrum.
TEST_F(SpectrumTest, TheVibratersCapHoldsTheHighestOrLowestMean) {
    using Cap = SpectrumVibrater::CapType;
    struct Case {
        Cap cap;
        float afterDrop;  // the mean used once the spectrum falls from 0.5 to 0.1
    };
    // lastSpectrum starts at 0, so the low cap takes min(0.5, 0) = 0 in the first step and stays
    // there. The high cap keeps max(0.1, 0.5) = 0.5.
    const Case cases[] = {{Cap::None, 0.1f}, {Cap::HighCap, 0.5f}, {Cap::LowCap, 0.f}};
    for (const Case& c : cases) {
        auto* vibrater = world.CreateGameObject("v")->AddComponent<SpectrumVibrater>();
        vibrater->bpmController = engine::Ref<BPMController>(bpm);
        vibrater->spectrumChannelRange = {0, 0};
        vibrater->captype = c.cap;
        bpm->spectrum[0] = 0.5f;
        vibrater->Step(1.f / 60.f);
        bpm->spectrum[0] = 0.1f;
        vibrater->Step(1.f / 60.f);
        EXPECT_FLOAT_EQ(vibrater->lastSpectrum, c.afterDrop) << static_cast<int>(c.cap);
        // The scaler has no cap.
        auto* scaler = world.CreateGameObject("s")->AddComponent<SpectrumScaler>();
        scaler->bpmController = engine::Ref<BPMController>(bpm);
        scaler->spectrumChannelRange = {0, 0};
        // The scaler gets the same cap setting, to show that it follows the spectrum down to 0.1
        // whatever the value.
        scaler->captype = static_cast<SpectrumScaler::CapType>(c.cap);
        bpm->spectrum[0] = 0.5f;
        scaler->Step(1.f / 60.f);
        bpm->spectrum[0] = 0.1f;
        scaler->Step(1.f / 60.f);
        EXPECT_FLOAT_EQ(scaler->lastSpectrum, 0.1f);
    }
}
