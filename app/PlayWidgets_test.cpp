// The widgets of the real scene and templates during a real play: what pulses with the beat and what moves
// with the music's spectrum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/testing/OffscreenPlay.h"
#include "app/Boot.h"
#include "engine/core/World.h"
#include "framework/GameSystem/ApplicationController.h"
#include "game/audio/BPMController.h"
#include "game/play/MainGamePlayData.h"
#include "game/play/ScaleByBeat.h"
#include "game/play/SpectrumVibrater.h"

using app_testing::Play;

namespace {

float Swell(float rest, float peak, float progress) {
    const float fall = 1.f - std::clamp(progress, 0.f, 1.f);
    return rest + (peak - rest) * fall * fall;
}

float BassOfTheBeatClock() {
    BPMController* beat = BPMController::Main();
    if (!beat) return 0.f;
    const auto& s = beat->GetSpectrum();
    return (s[0] + s[1] + s[2] + s[3]) / 4.f;
}

}  // namespace

// A headless autoplayed play of NeonRush up to its first tap notes. Each frame's pulse follows the beat the
// clock had when the widgets updated (the beat clock moves on after them, in the frame's late update).
TEST(PlayWidgetsTest, TheScoreAndTheTapRingsPulseWithTheBeatAndTheSkyLiftsWithTheBass) {
    const auto data = std::filesystem::temp_directory_path() / ("tuneway_widgets_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    BootOptions options;
    options.headless = true;
    options.fixedDt = 1.f / 60.f;
    options.frames = 60 * 120;
    options.dataDir = data.string();
    options.assetsDir = TUNEWAY_SOURCE_ASSETS;
    options.play.autoplay = true;
    options.play.quitAfterResult = true;
    options.play.songName = "NeonRush";

    struct Pulse {
        int frames = 0, off = 0;
        float min = 1e9f, max = -1e9f;
        void Add(float scale, float expected) {
            ++frames;
            if (std::abs(scale - expected) > 1e-4f) ++off;
            min = std::min(min, scale);
            max = std::max(max, scale);
        }
    };
    Pulse score, rings;
    float lastProgress = 0.f;
    // Rings of the frame before: a ring that comes out of its pool shows its first pulse a frame later.
    std::vector<const ScaleByBeat*> ringsBefore, ringsNow;
    // The sky's lift above its rest place against the bass the beat clock heard a frame earlier (what the
    // widget read in its update).
    std::vector<float> lifts, basses;
    float lastBass = 0.f;
    RunGame(options, [] { return true; }, [&](engine::World& world) {
        MainGamePlayData* play = Play();
        if (!play || !MainGamePlayData::isGameReady) return true;
        const float clock = play->gameTimeCounter;
        ringsNow.clear();
        for (ScaleByBeat* pulse : world.FindObjectsOfType<ScaleByBeat>()) {
            const float scale = pulse->transform()->localScale().x;
            const std::string& name = pulse->gameObject()->name();
            if (name == "Score") score.Add(scale, Swell(1.f, 1.08f, lastProgress));
            if (name != "Ring") continue;
            ringsNow.push_back(pulse);
            if (std::find(ringsBefore.begin(), ringsBefore.end(), pulse) != ringsBefore.end())
                rings.Add(scale, Swell(1.f, 1.15f, lastProgress));
        }
        std::swap(ringsBefore, ringsNow);
        if (clock > 1.f)
            for (SpectrumVibrater* sky : world.FindObjectsOfType<SpectrumVibrater>()) {
                lifts.push_back(sky->transform()->localPosition().y - sky->originPos.y);
                basses.push_back(lastBass);
            }
        lastProgress = BPMController::BPMProgress;
        lastBass = BassOfTheBeatClock();
        // Up to the first tap notes (from 27.4 s) and a few of their beats.
        return clock < 29.f;
    });
    std::filesystem::remove_all(data);

    ASSERT_GT(score.frames, 60 * 20) << "the play's score was not on screen for 20 s";
    EXPECT_EQ(score.off, 0) << "of " << score.frames << " frames the score was off its beat swell";
    EXPECT_GT(score.max, 1.07f);
    EXPECT_LT(score.min, 1.01f);

    ASSERT_GT(rings.frames, 10) << "no tap note came";
    EXPECT_EQ(rings.off, 0) << "of " << rings.frames << " ring frames off the beat swell";
    EXPECT_GT(rings.max - rings.min, 0.05f);

    // One environment set's sky at a time, all through the song; it rises and falls with the bass.
    ASSERT_GT(lifts.size(), 60u * 20u) << "the environment's sky never showed";
    const auto [low, high] = std::minmax_element(lifts.begin(), lifts.end());
    EXPECT_GT(*high, 2.f) << "the sky never lifted with the bass";
    EXPECT_LT(*low, 0.5f) << "the sky never came down";
    double mx = 0, my = 0, sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < lifts.size(); ++i) mx += basses[i], my += lifts[i];
    mx /= static_cast<double>(lifts.size());
    my /= static_cast<double>(lifts.size());
    for (std::size_t i = 0; i < lifts.size(); ++i) {
        sxy += (basses[i] - mx) * (lifts[i] - my);
        sxx += (basses[i] - mx) * (basses[i] - mx);
        syy += (lifts[i] - my) * (lifts[i] - my);
    }
    const double correlation = sxy / std::sqrt(sxx * syy);
    std::printf("sky lift %.2f to %.2f, correlation with the bass %.2f\n", *low, *high, correlation);
    EXPECT_GT(correlation, 0.6) << "the sky does not follow the bass";
}
