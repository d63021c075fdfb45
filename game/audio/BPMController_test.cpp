/*
 * Drives the beat clock with a hand-set time and checks the tempo halving, the phase and index on
 * both sides of zero, the standstill without a clock, and the spectrum of a generated tone. The
 * fixture's lambda reads the clock member whenever it is called, so a test sets it, runs a frame
 * and then reads the results. Tempo and progress are static and outlive a test, so SetUp zeroes
 * them.
 */
#include "game/audio/BPMController.h"

#include <gtest/gtest.h>

#include <numbers>

#include "engine/audio/AudioSource.h"
#include "game/audio/AudioController.h"
#include "game/audio/testing/AudioRig.h"

using game_testing::AudioRig;

namespace {

class BPMControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        BPMController::BPM = 0.f;
        BPMController::BPMProgress = 0.f;
        beat = rig.world.CreateGameObject("Beat")->AddComponent<BPMController>();
        beat->gameClock = [this] { return clock; };
    }
    AudioRig rig;
    BPMController* beat = nullptr;
    float clock = 0.f;
};

TEST(BPMTempo, HalvesEverythingAbove128) {
    struct Case {
        float in, out;
    };
    // The play hands slow songs over doubled (60 → 120); the beat clock only halves.
    for (Case c : {Case{120.f, 120.f}, Case{70.f, 70.f}, Case{128.f, 128.f}, Case{129.f, 64.5f}, Case{200.f, 100.f},
                   Case{300.f, 75.f}, Case{600.f, 75.f}}) {
        // 600 is halved three times (300, 150, 75); 128 stays because the loop asks for strictly
        // more.
        BPMController::SetBPM(c.in);
        EXPECT_FLOAT_EQ(BPMController::BPM, c.out) << c.in;
    }
}

TEST_F(BPMControllerTest, ProgressInsideTheBeatAndNegativeDuringTheCountIn) {
    BPMController::SetBPM(120.f);  // a 60 bpm song, doubled by the play: a beat of 0.5 s
    struct Case {
        float clock, progress;
        int index;
    };
    // At 2.6 s, five beats are over and 0.1 s of 0.5 s has run, so 0.2; at -2.9 s the remainder is
    // -0.4 s, so -0.8, and floor(-5.8) is -6.
    for (Case c : {Case{1.25f, 0.5f, 2}, Case{0.f, 0.f, 0}, Case{2.6f, 0.2f, 5}, Case{-0.25f, -0.5f, -1},
                   Case{-2.9f, -0.8f, -6}}) {
        clock = c.clock;
        rig.Frame();
        EXPECT_NEAR(BPMController::BPMProgress, c.progress, 1e-5f) << c.clock;
        EXPECT_EQ(beat->lastIndex, c.index) << c.clock;
    }
}

TEST_F(BPMControllerTest, StandsStillUntilAClockIsSet) {
    BPMController::SetBPM(120.f);
    // With mainGamePlayData null as well, LateUpdate returns before it reaches the progress, so
    // SetUp's zero remains.
    beat->gameClock = nullptr;
    rig.Frame();
    EXPECT_FLOAT_EQ(BPMController::BPMProgress, 0.f);
}

TEST_F(BPMControllerTest, SpectrumFollowsTheAudioBeingHeard) {
    auto* audioGo = rig.world.CreateGameObject("Audio");
    auto* audio = audioGo->AddComponent<AudioController>();
    audio->Init();
    beat->audioController = audio;
    EXPECT_EQ(beat->musicAudioSource(), audio->GetMusicAudioSource());

    rig.Frame();
    ASSERT_EQ(beat->GetSpectrum().size(), 64u);
    for (float v : beat->GetSpectrum()) EXPECT_FLOAT_EQ(v, 0.f);

    // A tone on bin 10 (10 × 48000 / 128 Hz) through the music group.
    std::vector<float> tone(48000 * 2);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 3750.0 * static_cast<double>(i) / 48000.0));
    audio->PlayMusic(engine::audio::AudioClip::FromSamples("tone", tone, 1, 48000));
    rig.Frame();
    rig.Frame();
    const auto& s = beat->GetSpectrum();
    const auto peak = std::max_element(s.begin(), s.end()) - s.begin();
    EXPECT_EQ(peak, 10);
    EXPECT_GT(s[10], 0.2f);
}

}  // namespace
