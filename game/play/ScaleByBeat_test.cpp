/*
 * Checks the pulse first through world ticks, which read the shared beat progress, and then
 * through direct Refresh calls with other curves.
 */
#include "game/play/ScaleByBeat.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/audio/AudioController.h"
#include "game/audio/BPMController.h"

TEST(ScaleByBeatTest, TheScaleFollowsTheCurveOverTheBeatsProgress) {
    engine::World world;
    auto* pulse = world.CreateGameObject("pulse")->AddComponent<ScaleByBeat>();
    struct Case {
        float progress;
        float scale;
    };
    // The default: a swell of 15 % at the beat that settles quadratically.
    const Case cases[] = {{0.f, 1.15f}, {0.5f, 1.0375f}, {1.f, 1.f}, {-0.5f, 1.15f}};
    // The progress is shared by the whole program, so it is put back at the end.
    const float saved = BPMController::BPMProgress;
    // At half the beat the swell is 0.15 * 0.25 = 0.0375; a progress of -0.5 is clamped to the
    // beat itself and gives the full 1.15.
    for (const Case& c : cases) {
        BPMController::BPMProgress = c.progress;
        engine::Time::BeginFrame(1.f / 60.f);
        world.Tick();
        const engine::Vector3 s = pulse->transform()->localScale();
        EXPECT_FLOAT_EQ(s.x, c.scale) << c.progress;
        EXPECT_EQ(s.x, s.y);
        EXPECT_EQ(s.x, s.z);
    }
    pulse->scaleCurve = [](float p) { return 2.f + p; };
    pulse->Refresh(0.25f);
    EXPECT_FLOAT_EQ(pulse->transform()->localScale().y, 2.25f);
    // A template's swell: [rest, peak].
    pulse->SetSwell({0.5f, 1.5f});
    // SetSwell replaces the straight line set above: the peak comes first and the rest last.
    for (const Case& c : {Case{0.f, 1.5f}, Case{0.5f, 0.75f}, Case{1.f, 0.5f}}) {
        pulse->Refresh(c.progress);
        EXPECT_FLOAT_EQ(pulse->transform()->localScale().x, c.scale) << c.progress;
    }
    BPMController::BPMProgress = saved;
}
