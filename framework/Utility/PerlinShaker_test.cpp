/*
 * Drives shakes frame by frame through a real world and a hand-fed clock, then compares the target
 * with its start position. The fixture resets the clock and seeds the random generator, so the
 * noise path repeats from run to run. The tests cover the shared host, duration limits, overlap,
 * time scale and a target destroyed midway. A last test samples the noise function directly,
 * without the fixture.
 */
#include "framework/Utility/PerlinShaker.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/Utility/RandomUtility.h"

namespace ZelkorGames {
namespace {

class PerlinShakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        RandomUtility::Seed(11);
        target = world.CreateGameObject("badge")->transform();
        target->SetPosition(start);
    }
    // The clock is static, so it is reset here too and a changed time scale does not reach the
    // next test.
    void TearDown() override { engine::Time::Reset(); }
    void Frame(float dt = 1.f / 60.f) {
        // The frame time has to be set before the tick, as the routines resumed in it read that
        // value.
        engine::Time::BeginFrame(dt);
        world.Tick();
    }
    std::shared_ptr<engine::RoutineHandle> Shake(float duration, bool ignoreTimeScale = false) {
        return PerlinShaker::ShakePosition(target, {1.f, 2.f, 0.5f}, duration, 50.f, true, ignoreTimeScale,
                                           EaseStyle::QuadEaseOut);
    }
    static void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps = 1e-5f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }

    engine::World world;
    engine::Transform* target = nullptr;
    const engine::Vector3 start{1.f, 2.f, 3.f};
};

TEST_F(PerlinShakerTest, TheShakerIsOneSelfMadeObjectThatSurvivesLoads) {
    PerlinShaker* shaker = PerlinShaker::Instance();
    ASSERT_NE(shaker, nullptr);
    EXPECT_EQ(shaker->gameObject()->name(), "PerlinShaker");
    EXPECT_EQ(shaker->gameObject()->scene(), world.DontDestroyOnLoadScene());
    EXPECT_EQ(PerlinShaker::Instance(), shaker);
}

TEST_F(PerlinShakerTest, NoDurationEndsAtOnceAndLeavesThePosition) {
    for (const float duration : {0.f, -1.f}) {
        auto handle = Shake(duration);
        ASSERT_NE(handle, nullptr);
        // The routine finishes inside the call that starts it, before its first wait, so no frame
        // is needed.
        EXPECT_FALSE(handle->IsRunning());
        EXPECT_EQ(target->position(), start);
    }
}

TEST_F(PerlinShakerTest, ShakesWithinTheMagnitudeAndEndsWhereItStarted) {
    // Gives the clock a frame time first, because a shake takes its first step as soon as it is
    // started.
    Frame();
    auto handle = Shake(0.5f);
    float largest = 0.f;
    int frames = 0;
    // The frame limit keeps a shake that fails to end from hanging the test.
    while (handle->IsRunning() && frames < 100) {
        Frame();
        ++frames;
        const engine::Vector3 d = target->position() - start;
        EXPECT_LE(std::abs(d.x), 1.f + 1e-5f);
        EXPECT_LE(std::abs(d.y), 2.f + 1e-5f);
        EXPECT_LE(std::abs(d.z), 0.5f + 1e-5f);
        // Shows that the target moved at all; the limits above would also hold for a still one.
        largest = std::max(largest, d.Magnitude());
    }
    EXPECT_FALSE(handle->IsRunning());
    // At 1/60 s a 0.5 s shake has 30 steps. The first is taken at the start, 29 frames take the
    // rest and the 30th sees that the time is up; rounding may leave a sliver that costs one more.
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 32);
    EXPECT_GT(largest, 0.05f);
    ExpectNear(target->position(), start);
}

TEST_F(PerlinShakerTest, OverlappingShakesAndOtherMovesAddUp) {
    Frame();
    auto a = Shake(0.3f);
    Frame();
    auto b = Shake(0.2f);
    for (int i = 0; i < 5; ++i) Frame();
    // Must survive both shakes, which holds because they take off their own offsets instead of
    // writing back a stored position.
    target->Translate({10.f, 0.f, 0.f});  // someone else moves it meanwhile
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_FALSE(a->IsRunning());
    EXPECT_FALSE(b->IsRunning());
    ExpectNear(target->position(), start + engine::Vector3(10.f, 0.f, 0.f));
}

TEST_F(PerlinShakerTest, TimeScaleZeroStopsOnlyScaledShakes) {
    Frame();
    engine::Time::SetTimeScale(0.f);
    auto scaled = Shake(0.25f);
    // Runs on another object, so the final position of the target depends on the scaled shake
    // alone.
    auto unscaled = PerlinShaker::ShakePosition(world.CreateGameObject("other")->transform(), {1.f, 1.f, 1.f}, 0.25f,
                                                50.f, true, true, EaseStyle::SineEaseOut);
    // 30 frames are 0.5 s, twice the duration. The scaled shake gets a frame time of zero and so
    // does not age.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(unscaled->IsRunning());
    EXPECT_TRUE(scaled->IsRunning());
    engine::Time::SetTimeScale(1.f);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(scaled->IsRunning());
    ExpectNear(target->position(), start);
}

TEST_F(PerlinShakerTest, ADestroyedTransformEndsItsShake) {
    Frame();
    auto handle = Shake(1.f);
    Frame();
    world.Destroy(target->gameObject());
    // The routine learns of the loss when it is next resumed and finds its reference empty.
    Frame();
    Frame();
    EXPECT_FALSE(handle->IsRunning());
}

TEST(PerlinNoiseTest, SmoothAndWithinZeroToOne) {
    float low = 1.f, high = 0.f;
    float previous = PerlinShaker::PerlinNoise(-20.f, 3.3f);
    // Walks x from -20 to 20 in steps of 0.01, through negative cells and across cell borders,
    // where a faulty blend would show as a jump.
    for (int i = 1; i <= 4000; ++i) {
        const float x = -20.f + i * 0.01f;
        const float n = PerlinShaker::PerlinNoise(x, 3.3f + i * 0.003f);
        ASSERT_GE(n, 0.f);
        ASSERT_LE(n, 1.f);
        EXPECT_LT(std::abs(n - previous), 0.05f) << x;
        previous = n;
        low = std::min(low, n);
        high = std::max(high, n);
    }
    // Guards against noise that is smooth and in range merely because it hardly varies.
    EXPECT_LT(low, 0.3f);
    EXPECT_GT(high, 0.7f);
    EXPECT_FLOAT_EQ(PerlinShaker::PerlinNoise(5.f, 7.f), 0.5f);  // lattice points sit at the middle
    EXPECT_TRUE(std::isfinite(PerlinShaker::PerlinNoise(1e9f, -1e9f)));
}

}  // namespace
}  // namespace ZelkorGames
