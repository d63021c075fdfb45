// The music clock the play reads: the cost of one reading, and how evenly it moves on this machine's sound
// device (its spread against the device's own steady pace at the 99th percentile and the longest time it stood
// still). Set SDL_AUDIODRIVER to try another output (the dummy driver plays at about 0.79 of real time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/audio/testing/ManualRealTimeDevice.h"

namespace {

using namespace engine::audio;

std::shared_ptr<AudioClip> Silence(int seconds) {
    return AudioClip::FromSamples("silence", std::vector<float>(static_cast<size_t>(48000 * seconds), 0.f), 1, 48000);
}

// A reading between device blocks, as the play takes it every frame.
void BM_ReadMusicClock(benchmark::State& state) {
    AudioEngine engine(std::make_unique<testing::ManualRealTimeDevice>());
    double now = 0.0;
    engine.SetClockForTesting([&now] { return now; });
    auto src = engine.CreateSource();
    src->SetClip(Silence(60));
    src->Play();
    std::vector<float> block(384 * 2);
    engine.Render(block.data(), 384);
    std::int64_t reads = 0;
    for (auto _ : state) {
        now += 1e-5;
        if (++reads % 800 == 0) engine.Render(block.data(), 384);
        benchmark::DoNotOptimize(src->timeSamples());
    }
}
BENCHMARK(BM_ReadMusicClock);

// Plays silence on the sound device for three seconds, reading the clock at about 144 Hz.
void BM_MusicClockOnTheSoundDevice(benchmark::State& state) {
    for (auto _ : state) {
        AudioEngine engine(std::make_unique<SdlAudioDevice>());
        std::string error;
        if (!engine.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // The game's output runs from start-up, long before a song plays.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        auto src = engine.CreateSource();
        src->SetClip(Silence(10));
        src->Play();
        using Clock = std::chrono::steady_clock;
        struct Reading {
            double time;
            std::int64_t position;
        };
        std::vector<Reading> readings;
        const auto start = Clock::now();
        while (Clock::now() - start < std::chrono::seconds(3)) {
            std::this_thread::sleep_for(std::chrono::microseconds(6944));
            const std::int64_t p = src->timeSamples();
            if (p > 0) readings.push_back({std::chrono::duration<double>(Clock::now() - start).count(), p});
        }
        engine.Stop();
        if (readings.size() < 10) {
            state.SkipWithError("the device pulled nothing");
            return;
        }
        // Even playback at the device's own pace: the least-squares line through the readings.
        double mt = 0.0, mp = 0.0;
        for (const Reading& r : readings) {
            mt += r.time;
            mp += static_cast<double>(r.position) / 48000.0;
        }
        mt /= static_cast<double>(readings.size());
        mp /= static_cast<double>(readings.size());
        double stt = 0.0, stp = 0.0;
        for (const Reading& r : readings) {
            stt += (r.time - mt) * (r.time - mt);
            stp += (r.time - mt) * (static_cast<double>(r.position) / 48000.0 - mp);
        }
        const double pace = stp / stt;
        std::vector<double> errors;
        double still = 0.0, stillSince = -1.0;
        for (size_t i = 0; i < readings.size(); ++i) {
            errors.push_back(static_cast<double>(readings[i].position) / 48000.0 - mp - pace * (readings[i].time - mt));
            if (i == 0) continue;
            if (readings[i].position <= readings[i - 1].position) {
                if (stillSince < 0.0) stillSince = readings[i - 1].time;
                still = std::max(still, readings[i].time - stillSince);
            } else {
                stillSince = -1.0;
            }
        }
        std::vector<double> sorted = errors;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        for (double& e : errors) e = std::abs(e - median);
        std::sort(errors.begin(), errors.end());
        state.counters["p99_spread_ms"] = errors[errors.size() * 99 / 100] * 1000.0;
        state.counters["longest_still_ms"] = still * 1000.0;
        state.counters["device_pace"] = pace;
    }
}
BENCHMARK(BM_MusicClockOnTheSoundDevice)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
