#include "engine/audio/BeatAnalyzer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using engine::audio::BeatAnalyzer;

constexpr int kRate = 44100;

// A click track: a short decaying noise burst at every beat, louder on the first of four, for `seconds`.
std::vector<float> ClickTrack(float bpm, float seconds, std::vector<float>* clicks = nullptr) {
    std::vector<float> mono(static_cast<std::size_t>(seconds * kRate), 0.f);
    std::mt19937 noise(7);
    std::uniform_real_distribution<float> white(-1.f, 1.f);
    const double beat = 60.0 / bpm;
    int n = 0;
    for (double t = 0.5; t < seconds - 0.1; t += beat, ++n) {
        if (clicks) clicks->push_back(static_cast<float>(t));
        const auto start = static_cast<std::size_t>(t * kRate);
        const float gain = n % 4 == 0 ? 0.9f : 0.6f;
        for (std::size_t i = 0; i < 1200 && start + i < mono.size(); ++i)
            mono[start + i] += gain * white(noise) * std::exp(-static_cast<float>(i) / 250.f);
    }
    return mono;
}

float FMeasure(const std::vector<float>& truth, const std::vector<float>& found, float tolerance) {
    std::vector<bool> used(found.size(), false);
    int hits = 0;
    for (float t : truth) {
        for (std::size_t i = 0; i < found.size(); ++i) {
            if (used[i] || std::abs(found[i] - t) > tolerance) continue;
            used[i] = true;
            ++hits;
            break;
        }
    }
    if (truth.empty() || found.empty()) return 0.f;
    const float precision = static_cast<float>(hits) / static_cast<float>(found.size());
    const float recall = static_cast<float>(hits) / static_cast<float>(truth.size());
    return precision + recall > 0.f ? 2.f * precision * recall / (precision + recall) : 0.f;
}

// Tempo within 2 % (or its double or half, which the play's tempo rule folds), onsets within 50 ms.
TEST(BeatAnalyzerTest, ClickTracksGiveTheirTempoAndOnsets) {
    for (float bpm : {70.f, 100.f, 128.f, 174.f}) {
        std::vector<float> clicks;
        const auto mono = ClickTrack(bpm, 30.f, &clicks);
        const auto analysis = BeatAnalyzer::Analyse(mono, kRate, nullptr, nullptr);
        ASSERT_FALSE(analysis.beats.empty()) << bpm;
        // The tempo the tracker settles on over the track.
        std::vector<float> tail(analysis.beatTempos.end() - std::min<std::size_t>(analysis.beatTempos.size(), 8),
                                analysis.beatTempos.end());
        const float tempo = tail.back();
        const bool near = std::abs(tempo - bpm) <= 0.02f * bpm || std::abs(tempo - 2.f * bpm) <= 0.04f * bpm ||
                          std::abs(tempo - 0.5f * bpm) <= 0.01f * bpm;
        EXPECT_TRUE(near) << bpm << " detected " << tempo;
        std::vector<float> onsets;
        for (auto& o : analysis.onsets) {
            onsets.push_back(o.time);
            EXPECT_EQ(o.length, 0.f);
        }
        EXPECT_GE(FMeasure(clicks, onsets, 0.05f), 0.9f) << bpm;
        EXPECT_TRUE(std::is_sorted(onsets.begin(), onsets.end()));
    }
}

TEST(BeatAnalyzerTest, SilenceHasNoOnsetsAndSegmentsRiseStrictly) {
    const std::vector<float> silence(kRate * 10, 0.f);
    const auto quiet = BeatAnalyzer::Analyse(silence, kRate, nullptr, nullptr);
    EXPECT_TRUE(quiet.onsets.empty());
    EXPECT_EQ(quiet.LargestTempo(), quiet.beatTempos.empty() ? 0.f : quiet.LargestTempo());

    // A track that goes quiet and loud in turns has its changes in the segments track, strictly increasing.
    auto mono = ClickTrack(120.f, 40.f);
    for (std::size_t i = 0; i < mono.size(); ++i)
        if ((i / (kRate * 8)) % 2 == 1) mono[i] *= 0.05f;
    const auto analysis = BeatAnalyzer::Analyse(mono, kRate, nullptr, nullptr);
    ASSERT_FALSE(analysis.segments.empty());
    for (std::size_t i = 1; i < analysis.segments.size(); ++i) EXPECT_GT(analysis.segments[i], analysis.segments[i - 1]);
    // Each change at 8, 16, 24 and 32 s has a segment near it.
    for (float change : {8.f, 16.f, 24.f, 32.f}) {
        bool found = false;
        for (float s : analysis.segments) found = found || std::abs(s - change) < 1.f;
        EXPECT_TRUE(found) << change;
    }
}

TEST(BeatAnalyzerTest, RunsOnAWorkerWithProgressAndCanBeCancelled) {
    BeatAnalyzer analyzer;
    analyzer.Start(ClickTrack(100.f, 20.f), kRate);
    float last = 0.f;
    while (!analyzer.isDone()) {
        const float p = analyzer.progress();
        EXPECT_GE(p, last);
        last = p;
        std::this_thread::yield();
    }
    EXPECT_EQ(analyzer.progress(), 1.f);
    EXPECT_FALSE(analyzer.result().onsets.empty());

    analyzer.Start(ClickTrack(100.f, 60.f), kRate);
    analyzer.Cancel();  // returns once the worker has stopped
    EXPECT_FALSE(analyzer.isRunning());
}

}  // namespace
