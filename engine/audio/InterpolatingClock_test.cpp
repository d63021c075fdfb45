#include "engine/audio/InterpolatingClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/testing/ManualRealTimeDevice.h"

namespace engine::audio {
namespace {

constexpr double kRate = 48000.0;

struct Reading {
    double time;
    std::int64_t position;
};

// A sound server pulling from the engine in real time, on a simulated clock: it wakes once a period (with
// jitter) and asks for that period's frames in blocks of the client's size, so a period larger than the block
// comes as a burst of callbacks and then a gap, as on desktop sound servers. A frame loop reads the source's
// position in between. A pace other than 1 is a device whose clock runs off its nominal rate.
class ServerRig {
public:
    ServerRig(int period, int block, double jitterSeconds, int clipRate = 48000, std::uint32_t seed = 7, double pace = 1.0)
        : period_(period), block_(block), jitter_(jitterSeconds), pace_(pace), rng_(seed),
          engine_(std::make_unique<testing::ManualRealTimeDevice>()) {
        engine_.SetClockForTesting([this] { return now_; });
        source_ = engine_.CreateSource();
        source_->SetClip(AudioClip::FromSamples("long", std::vector<float>(static_cast<size_t>(clipRate) * 40, 0.1f),
                                                1, clipRate));
        buffer_.resize(static_cast<size_t>(std::max(period, block)) * 2);
        Restart();
    }

    AudioSource& source() { return *source_; }
    double now() const { return now_; }
    // When the server's first wake after the last (re)start fell: the true position counts from there.
    double serverStart() const { return serverStart_; }

    // Runs for seconds of simulated time, reading every 1/fps (± 1 ms) and returning what was read.
    std::vector<Reading> Run(double seconds, double fps, bool pulling = true) {
        std::vector<Reading> readings;
        const double end = now_ + seconds;
        if (nextFrame_ < now_) nextFrame_ = now_;
        while (true) {
            const double wake = pulling ? NextWake() : end;
            if (nextFrame_ >= end && wake >= end) break;
            if (nextFrame_ <= wake) {
                now_ = nextFrame_;
                readings.push_back({now_, source_->timeSamples()});
                nextFrame_ += 1.0 / fps + (Uniform() * 2.0 - 1.0) * 0.001;
            } else {
                Wake(wake);
            }
        }
        now_ = end;
        if (!pulling) Restart();
        return readings;
    }

private:
    double Uniform() { return static_cast<double>(rng_()) / 4294967296.0; }

    void Restart() {
        serverStart_ = now_;
        wakes_ = 0;
        requestedBase_ = rendered_;
        wakeJitter_ = (Uniform() * 2.0 - 1.0) * jitter_;
    }
    double NextWake() const { return serverStart_ + wakes_ * period_ / (kRate * pace_) + wakeJitter_; }

    // One wake: callbacks a little apart until the server holds the next period.
    void Wake(double at) {
        now_ = at;
        const std::int64_t want = requestedBase_ + (wakes_ + 1) * period_;
        while (rendered_ < want) {
            engine_.Render(buffer_.data(), block_);
            rendered_ += block_;
            now_ += 50e-6;
        }
        ++wakes_;
        wakeJitter_ = (Uniform() * 2.0 - 1.0) * jitter_;
    }

    int period_;
    int block_;
    double jitter_;
    double pace_;
    std::mt19937 rng_;
    double now_ = 1000.0;
    AudioEngine engine_;
    std::shared_ptr<AudioSource> source_;
    std::vector<float> buffer_;
    double serverStart_ = 0.0;
    double nextFrame_ = 0.0;
    double wakeJitter_ = 0.0;
    std::int64_t wakes_ = 0;
    std::int64_t rendered_ = 0;
    std::int64_t requestedBase_ = 0;
};

// The longest time the readings stood still, and whether any went back.
struct Motion {
    double longestStill = 0.0;
    bool wentBack = false;
};

Motion MotionOf(const std::vector<Reading>& readings) {
    Motion m;
    double stillSince = -1.0;
    for (size_t i = 1; i < readings.size(); ++i) {
        if (readings[i].position < readings[i - 1].position) m.wentBack = true;
        if (readings[i].position <= readings[i - 1].position) {
            if (stillSince < 0.0) stillSince = readings[i - 1].time;
            m.longestStill = std::max(m.longestStill, readings[i].time - stillSince);
        } else {
            stillSince = -1.0;
        }
    }
    return m;
}

// Errors in seconds of each reading against a steady pace of clipRate frames a second from position `from`
// at time `start`.
std::vector<double> ErrorsAgainstPace(const std::vector<Reading>& readings, double start, double from,
                                      double clipRate = kRate) {
    std::vector<double> errors;
    for (const Reading& r : readings)
        errors.push_back((static_cast<double>(r.position) - from) / clipRate - (r.time - start));
    return errors;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The 99th percentile of the distance from the median: how unevenly the clock moves against the pace.
double P99Spread(const std::vector<double>& errors) {
    const double median = Median(errors);
    std::vector<double> spread;
    for (double e : errors) spread.push_back(std::abs(e - median));
    std::sort(spread.begin(), spread.end());
    return spread[spread.size() * 99 / 100];
}

TEST(SmoothClock, FollowsTheAudioPaceEvenlyAtEveryServerPeriod) {
    struct Case {
        int period;
        int block;
        int clipRate;
    };
    // Blocks of our 384 frames asked in bursts by larger periods, devices that pull whole periods, and a song
    // at 44.1 kHz resampled to the device's 48 kHz.
    const Case cases[] = {{384, 384, 48000},   {512, 384, 48000},  {1024, 384, 48000}, {2048, 384, 48000},
                          {512, 512, 48000},   {1024, 1024, 48000}, {1024, 384, 44100}};
    for (const Case& c : cases) {
        for (double fps : {60.0, 144.0}) {
            SCOPED_TRACE("period " + std::to_string(c.period) + ", block " + std::to_string(c.block) + ", clip " +
                         std::to_string(c.clipRate) + " Hz, " + std::to_string(static_cast<int>(fps)) + " fps");
            ServerRig rig(c.period, c.block, 0.001, c.clipRate);
            rig.source().Play();
            const std::vector<Reading> readings = rig.Run(20.0, fps);
            ASSERT_GT(readings.size(), 1000u);
            const Motion motion = MotionOf(readings);
            EXPECT_FALSE(motion.wentBack);
            EXPECT_LE(motion.longestStill, 0.005);
            const std::vector<double> errors = ErrorsAgainstPace(readings, rig.serverStart(), 0.0, c.clipRate);
            EXPECT_LE(P99Spread(errors), 0.002);
            // Ahead of what the server has played by less than one of its periods (what it holds).
            EXPECT_LE(std::abs(Median(errors)), c.period / kRate);
        }
    }
}

// A device off its nominal rate (SDL's dummy output runs at about 0.79 of it, sound cards a little off): the
// engine measures its pace from its blocks, so once it has run a moment (the game's output runs from start-up)
// the clock follows the device's own pace as evenly as a nominal one's.
TEST(SmoothClock, FollowsADeviceOffItsNominalRate) {
    for (double pace : {0.79, 0.97, 1.03}) {
        for (int period : {384, 1024}) {
            SCOPED_TRACE("pace " + std::to_string(pace) + ", period " + std::to_string(period));
            ServerRig rig(period, 384, 0.001, 48000, 7, pace);
            rig.Run(0.5, 60.0);
            rig.source().Play();
            std::vector<Reading> readings = rig.Run(10.0, 144.0);
            // From the first block the device takes after the play (until then nothing plays yet).
            while (!readings.empty() && readings.front().position == 0) readings.erase(readings.begin());
            ASSERT_GT(readings.size(), 1000u);
            const Motion motion = MotionOf(readings);
            EXPECT_FALSE(motion.wentBack);
            EXPECT_LE(motion.longestStill, 0.005);
            EXPECT_LE(P99Spread(ErrorsAgainstPace(readings, rig.serverStart(), 0.0, kRate * pace)), 0.002);
        }
    }
}

TEST(SmoothClock, ExactWhenBlocksComeOnTime) {
    ServerRig rig(384, 384, 0.0);
    rig.source().Play();
    for (const Reading& r : rig.Run(2.0, 144.0))
        EXPECT_NEAR(static_cast<double>(r.position), (r.time - rig.serverStart()) * kRate, 1.0) << r.time;
}

TEST(SmoothClock, SnapsToSeeksPausesResumesAndRestarts) {
    ServerRig rig(1024, 384, 0.001);
    AudioSource& src = rig.source();
    src.Play();
    rig.Run(1.0, 60.0);

    // A seek forward or back shows at once and the clock runs on from there.
    src.SetTime(10.f);
    EXPECT_EQ(src.timeSamples(), 480000);
    double seekedAt = rig.now();
    std::vector<Reading> after = rig.Run(1.0, 144.0);
    EXPECT_FALSE(MotionOf(after).wentBack);
    EXPECT_GE(after.front().position, 480000);
    for (double e : ErrorsAgainstPace(after, seekedAt, 480000.0)) EXPECT_NEAR(e, 0.0, 2 * 1024 / kRate);
    src.SetTime(1.f);
    EXPECT_EQ(src.timeSamples(), 48000);
    rig.Run(0.5, 60.0);

    // Paused: the position holds while the device pulls on; resumed: it moves on from where it held.
    src.Pause();
    const std::int64_t held = src.timeSamples();
    for (const Reading& r : rig.Run(1.0, 60.0)) EXPECT_EQ(r.position, held);
    src.UnPause();
    const double resumedAt = rig.now();
    after = rig.Run(1.0, 144.0);
    EXPECT_FALSE(MotionOf(after).wentBack);
    EXPECT_GE(after.front().position, held);
    for (double e : ErrorsAgainstPace(after, resumedAt, static_cast<double>(held)))
        EXPECT_NEAR(e, 0.0, 2 * 1024 / kRate);

    // Stop then play: from the start again.
    src.Stop();
    EXPECT_EQ(src.timeSamples(), 0);
    src.Play();
    const double playedAt = rig.now();
    after = rig.Run(1.0, 144.0);
    EXPECT_FALSE(MotionOf(after).wentBack);
    EXPECT_LT(after.front().position, 1024 + 384);
    for (double e : ErrorsAgainstPace(after, playedAt, 0.0)) EXPECT_NEAR(e, 0.0, 2 * 1024 / kRate);
}

TEST(SmoothClock, HoldsWhenTheDeviceStallsAndCatchesUpAfter) {
    ServerRig rig(1024, 384, 0.001);
    rig.source().Play();
    const std::vector<Reading> before = rig.Run(2.0, 144.0);
    const std::int64_t last = before.back().position;
    // No callback for 300 ms: the estimate runs on briefly, then holds instead of running away.
    const std::vector<Reading> stalled = rig.Run(0.3, 144.0, /*pulling=*/false);
    EXPECT_FALSE(MotionOf(stalled).wentBack);
    EXPECT_LE(stalled.back().position - last, static_cast<std::int64_t>(
                                                   (InterpolatingClock::kStallSeconds + 1024 / kRate) * kRate));
    EXPECT_EQ(stalled.back().position, stalled[stalled.size() - 10].position);
    // The server starts again: never back, and after a moment as even as before the stall.
    std::vector<Reading> resumed = rig.Run(5.0, 144.0);
    EXPECT_FALSE(MotionOf(resumed).wentBack);
    EXPECT_GE(resumed.front().position, stalled.back().position);
    resumed.erase(resumed.begin(), resumed.begin() + 144);
    EXPECT_LE(MotionOf(resumed).longestStill, 0.005);
    EXPECT_LE(P99Spread(ErrorsAgainstPace(resumed, 0.0, 0.0)), 0.002);
}

TEST(SmoothClock, WrapsWithTheLoopAndFollowsPitch) {
    ServerRig rig(1024, 384, 0.001);
    AudioSource& src = rig.source();
    src.SetClip(AudioClip::FromSamples("short", std::vector<float>(48000, 0.1f), 1, 48000));
    src.SetLoop(true);
    src.Play();
    std::vector<Reading> readings = rig.Run(3.5, 144.0);
    int wraps = 0;
    for (size_t i = 1; i < readings.size(); ++i) {
        if (readings[i].position < readings[i - 1].position) {
            ++wraps;
            EXPECT_GT(readings[i - 1].position, 48000 - 500);  // only at the end of the clip, to its start
            EXPECT_LT(readings[i].position, 500);
        }
        EXPECT_LT(readings[i].position, 48000);
    }
    EXPECT_EQ(wraps, 3);

    // Double speed: the position moves twice as fast, still evenly.
    src.SetPitch(2.f);
    rig.Run(0.5, 144.0);
    readings = rig.Run(0.4, 144.0);
    std::vector<double> steps;
    for (size_t i = 1; i < readings.size(); ++i) {
        const std::int64_t d = readings[i].position - readings[i - 1].position;
        if (d >= 0) steps.push_back(static_cast<double>(d) / (readings[i].time - readings[i - 1].time) / kRate);
    }
    EXPECT_NEAR(Median(steps), 2.0, 0.05);
}

}  // namespace
}  // namespace engine::audio
