/*
 * Runs the limiter over sine bursts and a hand-made block, and checks both the samples it writes
 * back and the gain it ends with. Each test makes its own limiter, because the gain carries over
 * from one Process call to the next. The recovery test relies on that carry-over: it sends a loud
 * burst and then a quiet one through the same object.
 */
#include "engine/audio/MasterLimiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine::audio {
namespace {

constexpr int kRate = 48000;

std::vector<float> Sine(float amplitude, int frames, float hz = 440.f) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i)
        out[2 * i] = out[2 * i + 1] = amplitude * std::sin(2.f * 3.14159265f * hz * static_cast<float>(i) / kRate);
    return out;
}

// The range counts samples, not frames; the end is clamped to the size, so the default reaches the
// last sample, and an empty range gives 0.
float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0.f;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

// Quiet mixes pass untouched; loud ones never pass the threshold, whatever their level.
TEST(MasterLimiterTest, PassesQuietMixesAndHoldsLoudOnesUnderFullScale) {
    struct Case {
        float amplitude;
        bool untouched;
    } cases[] = {{0.3f, true}, {0.9f, true}, {1.0f, true}, {1.6f, false}, {4.f, false}};
    for (const auto& c : cases) {
        auto signal = Sine(c.amplitude, kRate / 4);
        const auto before = signal;
        MasterLimiter limiter(kRate);
        limiter.Process(signal.data(), kRate / 4);
        EXPECT_LE(Peak(signal), MasterLimiter::kThreshold + 1e-6f) << c.amplitude;
        // Exact equality works because the gain stays at exactly 1: the release step adds (1 - 1)
        // * release_, and a peak of 1.0 isn't above the threshold.
        if (c.untouched) EXPECT_EQ(signal, before) << c.amplitude;
        else EXPECT_GT(Peak(signal), 0.85f * MasterLimiter::kThreshold) << "held near the threshold, not squashed";
    }
}

// After a loud hit the gain comes back: the quiet song under it is at its own level again a little later.
TEST(MasterLimiterTest, TheGainComesBackAfterALoudPeak) {
    auto loud = Sine(3.f, kRate / 20);
    auto quiet = Sine(0.5f, kRate / 2);
    MasterLimiter limiter(kRate);
    limiter.Process(loud.data(), kRate / 20);
    // Amplitude 3 pulls the gain down to about 1/3, and the release wins back little between two
    // crests.
    EXPECT_LT(limiter.gain(), 0.5f);
    const auto before = quiet;
    limiter.Process(quiet.data(), kRate / 2);
    // The size counts two samples per frame, so 48000 / 5 = 9600 samples are 4800 frames.
    const size_t tail = quiet.size() - kRate / 5;  // the last 0.1 s
    EXPECT_NEAR(Peak(quiet, tail), Peak(before, tail), 0.01f);
    EXPECT_GT(limiter.gain(), 0.99f);
}

TEST(MasterLimiterTest, ASampleThatIsNotANumberIsSilencedAndLeavesTheGainAlone) {
    std::vector<float> block = {NAN, 0.2f, INFINITY, -0.2f, 0.5f, 0.5f};
    MasterLimiter limiter(kRate);
    limiter.Process(block.data(), 3);
    EXPECT_EQ(block[0], 0.f);
    EXPECT_EQ(block[2], 0.f);
    EXPECT_FLOAT_EQ(block[4], 0.5f);
    EXPECT_FLOAT_EQ(limiter.gain(), 1.f);
}

}  // namespace
}  // namespace engine::audio
