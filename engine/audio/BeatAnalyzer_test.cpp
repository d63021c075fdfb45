#include "engine/audio/BeatAnalyzer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/testing/ClickTrack.h"

namespace {

using engine::audio::BeatAnalyzer;
using engine::audio::testing::ClickTrack;
using engine::audio::testing::kClickRate;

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
        const auto analysis = BeatAnalyzer::Analyse(mono, kClickRate, nullptr, nullptr);
        ASSERT_FALSE(analysis.beats.empty()) << bpm;
        const float tempo = analysis.LargestTempo();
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

TEST(BeatAnalyzerTest, SilenceHasNoOnsetsNoTempoAndNoSegments) {
    const std::vector<float> silence(kClickRate * 10, 0.f);
    const auto quiet = BeatAnalyzer::Analyse(silence, kClickRate, nullptr, nullptr);
    EXPECT_TRUE(quiet.onsets.empty());
    EXPECT_TRUE(quiet.segments.empty());
    EXPECT_EQ(quiet.LargestTempo(), 0.f);
    EXPECT_TRUE(BeatAnalyzer::Analyse({}, kClickRate, nullptr, nullptr).beats.empty());
}

// A held tone has no onsets but its start: the detector's ripple on it is not taken for notes.
TEST(BeatAnalyzerTest, AHeldToneHasNoOnsetsButItsStart) {
    for (double swell : {0.0, 2.0}) {
        std::vector<float> tone(kClickRate * 8);
        for (std::size_t i = 0; i < tone.size(); ++i) {
            const double t = static_cast<double>(i) / kClickRate;
            tone[i] = static_cast<float>(0.4 * std::sin(2.0 * M_PI * 220.0 * t) * (swell > 0.0 ? std::min(1.0, t / swell) : 1.0));
        }
        const auto onsets = BeatAnalyzer::Analyse(tone, kClickRate, nullptr, nullptr).onsets;
        if (swell > 0.0) {
            EXPECT_TRUE(onsets.empty()) << onsets.size();
        } else {
            ASSERT_EQ(onsets.size(), 1u);
            EXPECT_LT(onsets[0].time, 0.05f);
        }
    }
}

// A per-hop envelope of parts at 120 bpm: {until second, loudness dB, onset strength}.
BeatAnalyzer::Envelope Parts(std::initializer_list<std::array<float, 3>> parts) {
    BeatAnalyzer::Envelope e;
    const double hop = static_cast<double>(BeatAnalyzer::kHop) / kClickRate;
    for (const auto& p : parts)
        while (static_cast<double>(e.loudnessDb.size()) * hop < p[0]) {
            e.loudnessDb.push_back(p[1]);
            e.onsetStrength.push_back(p[2]);
        }
    return e;
}

std::vector<float> Beats(float until) {
    std::vector<float> beats;
    for (float t = 0.25f; t < until; t += 0.5f) beats.push_back(t);
    return beats;
}

// The segments mark a breakdown between louder parts with one mark a beat from its first beat, stopping three
// beats before its end, and each strong entry with one mark; a quiet intro and the fade at the end mark nothing.
TEST(BeatAnalyzerTest, SegmentsMarkABreakdownBeatByBeatAndTheEntriesOnce) {
    const auto envelope = Parts({{8.f, -25.f, 2.f},      // soft intro
                                 {24.f, -12.f, 20.f},    // drums
                                 {32.f, -16.f, 5.f},     // breakdown
                                 {32.5f, -10.f, 200.f},  // crash
                                 {44.f, -12.f, 20.f},
                                 {48.f, -70.f, 0.f}});   // silence
    const auto segments = BeatAnalyzer::Segments(envelope, Beats(48.f), kClickRate, 120.f);
    ASSERT_FALSE(segments.empty());
    for (std::size_t i = 1; i < segments.size(); ++i) EXPECT_GT(segments[i], segments[i - 1]);

    std::vector<float> entries, road;
    for (float t : segments) (t > 22.f && t < 31.f ? road : entries).push_back(t);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NEAR(entries[0], 8.f, 0.6f);   // the drums come in
    EXPECT_NEAR(entries[1], 32.f, 0.6f);  // the crash
    ASSERT_GE(road.size(), 10u);
    EXPECT_GE(road.front(), 22.5f);
    EXPECT_LE(road.front(), 24.5f);
    EXPECT_LE(road.back(), 32.f - 1.5f + 0.01f);
    for (std::size_t i = 1; i < road.size(); ++i) EXPECT_NEAR(road[i] - road[i - 1], 0.5f, 1e-4f);
    // Found beats anchor the marks.
    EXPECT_NEAR(std::fmod(road.front() - 0.25f, 0.5f), 0.f, 1e-4f);
}

TEST(BeatAnalyzerTest, SegmentsOfEvenMusicAreEmpty) {
    EXPECT_TRUE(BeatAnalyzer::Segments(Parts({{60.f, -12.f, 20.f}}), Beats(60.f), kClickRate, 120.f).empty());
    EXPECT_TRUE(BeatAnalyzer::Segments(Parts({{60.f, -12.f, 20.f}}), {}, kClickRate, 0.f).empty());
    EXPECT_TRUE(BeatAnalyzer::Segments({}, {}, kClickRate, 120.f).empty());
}

// The whole analysis of a small song finds its breakdown and the crash after it.
TEST(BeatAnalyzerTest, ASongsBreakdownAndReentryReachTheSegments) {
    const auto analysis = BeatAnalyzer::Analyse(engine::audio::testing::SongTrack(), kClickRate, nullptr, nullptr);
    const float beat = 60.f / analysis.LargestTempo();
    std::vector<float> inBreak;
    bool reentry = false;
    for (float t : analysis.segments) {
        if (t > 23.f && t < 31.f) inBreak.push_back(t);
        reentry = reentry || std::abs(t - 32.f) < 1.f;
        EXPECT_FALSE(t < 7.f || t > 44.f) << t;
    }
    EXPECT_TRUE(reentry);
    ASSERT_GE(inBreak.size(), 6u);
    for (std::size_t i = 1; i < inBreak.size(); ++i) EXPECT_NEAR(inBreak[i] - inBreak[i - 1], beat, 1e-3f);
}

TEST(BeatAnalyzerTest, RunsOnAWorkerWithProgressAndCanBeCancelled) {
    BeatAnalyzer analyzer;
    analyzer.Start(ClickTrack(100.f, 20.f), kClickRate);
    float last = 0.f;
    while (!analyzer.isDone()) {
        const float p = analyzer.progress();
        EXPECT_GE(p, last);
        last = p;
        std::this_thread::yield();
    }
    EXPECT_EQ(analyzer.progress(), 1.f);
    EXPECT_FALSE(analyzer.result().onsets.empty());

    analyzer.Start(ClickTrack(100.f, 60.f), kClickRate);
    analyzer.Cancel();  // returns once the worker has stopped; a cancelled analysis reports nothing
    EXPECT_FALSE(analyzer.isRunning());
    EXPECT_TRUE(analyzer.result().onsets.empty());
}

// A stereo clip is mixed down on the worker; a clip without samples does not start.
TEST(BeatAnalyzerTest, StartsOnAClipsMixdown) {
    std::vector<float> clicks;
    const auto mono = ClickTrack(120.f, 12.f, &clicks);
    std::vector<float> stereo(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
    BeatAnalyzer analyzer;
    ASSERT_TRUE(analyzer.Start(engine::audio::AudioClip::FromSamples("clicks", std::move(stereo), 2, kClickRate)));
    while (!analyzer.isDone()) std::this_thread::yield();
    std::vector<float> onsets;
    for (auto& o : analyzer.result().onsets) onsets.push_back(o.time);
    EXPECT_GE(FMeasure(clicks, onsets, 0.05f), 0.9f);

    EXPECT_FALSE(analyzer.Start(engine::audio::AudioClip::FromSamples("empty", {}, 2, kClickRate)));
    EXPECT_FALSE(analyzer.Start(std::shared_ptr<const engine::audio::AudioClip>()));
}

}  // namespace
