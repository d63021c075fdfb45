// A real headless play recorded through the null device's capture: with the music switched off, a hit sound
// starts within 20 ms of every judged note hit; with it on, the lobby music plays before the play.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/testing/RunProgram.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/PlayerPrefs.h"

namespace {

using app_testing::Launch;

// A recording as one channel (the mean of its channels).
struct Mono {
    std::vector<float> samples;
    int rate = 0;
    double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }
};

Mono ReadCapture(const std::string& path) {
    Mono m;
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return m;
    std::vector<float> interleaved(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(f, interleaved.data(), info.frames);
    sf_close(f);
    m.rate = info.samplerate;
    m.samples.resize(static_cast<size_t>(info.frames));
    for (sf_count_t i = 0; i < info.frames; ++i) {
        float sum = 0.f;
        for (int c = 0; c < info.channels; ++c) sum += interleaved[static_cast<size_t>(i * info.channels + c)];
        m.samples[static_cast<size_t>(i)] = sum / static_cast<float>(info.channels);
    }
    return m;
}

// Root mean square over [from, from + length) seconds.
double Rms(const Mono& m, double from, double length) {
    const auto a = static_cast<std::ptrdiff_t>(std::floor(from * m.rate));
    const auto b = a + std::max<std::ptrdiff_t>(1, static_cast<std::ptrdiff_t>(length * m.rate));
    double sum = 0.0;
    std::ptrdiff_t n = 0;
    for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(a, 0); i < b && i < static_cast<std::ptrdiff_t>(m.samples.size()); ++i, ++n)
        sum += static_cast<double>(m.samples[static_cast<size_t>(i)]) * m.samples[static_cast<size_t>(i)];
    return n > 0 ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

// The onset nearest to `at` within ± window seconds: a point where the level of the next 2 ms is at least
// four times that of the 10 ms before it, and loud. NaN when there is none.
double NearestOnset(const Mono& m, double at, double window) {
    double best = NAN;
    for (double t = at - window; t <= at + window; t += 0.0005) {
        const double now = Rms(m, t, 0.002);
        const double before = Rms(m, t - 0.012, 0.010);
        if (now > 0.02 && now > 4.0 * before + 1e-4 && (std::isnan(best) || std::abs(t - at) < std::abs(best - at))) best = t;
    }
    return best;
}

// Loudness in 10 ms frames.
constexpr double kFrame = 0.01;
std::vector<double> Envelope(const Mono& m, double from, double to) {
    std::vector<double> env;
    for (double t = from; t + kFrame <= to; t += kFrame) env.push_back(Rms(m, t, kFrame));
    return env;
}

// The best correlation of the loudness of the recording over `length` seconds starting anywhere in [from, to)
// with the loudness of the looping clip at any point of its cycle (aligned to the millisecond).
double BestLoopMatch(const Mono& recording, double from, double to, const Mono& loop, double length) {
    const std::vector<double> rec = Envelope(recording, from, to + length);
    // Two cycles end to end, so a window of the loudness may start anywhere in the first.
    Mono twice = loop;
    twice.samples.insert(twice.samples.end(), loop.samples.begin(), loop.samples.end());
    const auto cycleMs = static_cast<size_t>(loop.seconds() * 1000.0);
    const auto n = static_cast<size_t>(length / kFrame);
    const auto frameMs = static_cast<size_t>(kFrame * 1000.0);
    std::vector<double> cyc(cycleMs + n * frameMs);
    for (size_t ms = 0; ms < cyc.size(); ++ms) cyc[ms] = Rms(twice, static_cast<double>(ms) / 1000.0, kFrame);
    double best = -1.0;
    for (size_t w = 0; w + n <= rec.size(); ++w) {
        double mr = 0.0;
        for (size_t k = 0; k < n; ++k) mr += rec[w + k];
        mr /= static_cast<double>(n);
        if (mr < 0.01) continue;  // silence matches nothing
        for (size_t o = 0; o < cycleMs; ++o) {
            double mc = 0.0;
            for (size_t k = 0; k < n; ++k) mc += cyc[o + k * frameMs];
            mc /= static_cast<double>(n);
            double sxy = 0.0, sxx = 0.0, syy = 0.0;
            for (size_t k = 0; k < n; ++k) {
                const double x = rec[w + k] - mr, y = cyc[o + k * frameMs] - mc;
                sxy += x * y;
                sxx += x * x;
                syy += y * y;
            }
            if (sxx > 0.0 && syy > 0.0) best = std::max(best, sxy / std::sqrt(sxx * syy));
        }
    }
    return best;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Play {
    Mono capture;
    std::vector<double> hitTimes;
};

// One headless play of NightDrive from the data folder, recorded.
Play RecordPlay(const std::string& data) {
    const std::string wav = data + "/capture.wav", result = data + "/result.json";
    const auto r = Launch("--headless --song NightDrive --audio-capture " + wav + " --result-json " + result +
                          " --data-dir " + data);
    Play play;
    EXPECT_EQ(r.code, 0) << r.output;
    play.capture = ReadCapture(wav);
    const auto json = nlohmann::json::parse(ReadFile(result), nullptr, false);
    if (!json.is_discarded() && json.contains("hitTimes")) play.hitTimes = json["hitTimes"].get<std::vector<double>>();
    return play;
}

TEST(AudioCaptureTest, EveryJudgedHitSoundsAndTheLobbyMusicPlaysBeforeThePlay) {
    // A new player goes straight into the first song; the lobby (and its music) comes from the second play on.
    const std::string muted = app_testing::TempDir("tuneway_capture_", "muted");
    ASSERT_EQ(Launch("--headless --song NightDrive --data-dir " + muted).code, 0);
    const std::string music = muted + "_music";
    std::filesystem::remove_all(music);
    std::filesystem::copy(muted, music, std::filesystem::copy_options::recursive);
    // The player's music switch off, stored as the settings screen stores it: only the effects are heard.
    engine::PlayerPrefs::UseDataFolder(muted);
    engine::PlayerPrefs::SetInt("Music", 0);
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPlayerPrefsBackend>());

    // Each judged note hit has its hit sound's onset within 20 ms.
    const Play effects = RecordPlay(muted);
    ASSERT_EQ(effects.capture.rate, 48000);
    ASSERT_GT(effects.hitTimes.size(), 50u);
    double worst = 0.0;
    int missing = 0;
    for (double hit : effects.hitTimes) {
        const double onset = NearestOnset(effects.capture, hit, 0.02);
        if (std::isnan(onset)) {
            ADD_FAILURE() << "no hit sound within 20 ms of the hit at " << hit << " s";
            if (++missing > 5) break;
            continue;
        }
        worst = std::max(worst, std::abs(onset - hit));
    }
    std::printf("%zu hits, the farthest onset %.1f ms from its hit\n", effects.hitTimes.size(), worst * 1000.0);

    // With the music on, the lobby loop plays before the play (and is not heard with the music off).
    const Play withMusic = RecordPlay(music);
    ASSERT_GT(withMusic.hitTimes.size(), 50u);
    auto loopClip = engine::audio::AudioClip::Load(TUNEWAY_SOURCE_ASSETS "/sounds/LobbyLoop.ogg");
    ASSERT_TRUE(loopClip);
    const Mono loop{loopClip.clip->data(), loopClip.clip->frequency()};
    const double beforePlay = withMusic.hitTimes.front() - 4.0;
    ASSERT_GT(beforePlay, 1.0);
    const double lobbyMatch = BestLoopMatch(withMusic.capture, 0.0, beforePlay, loop, 0.8);
    const double mutedMatch = BestLoopMatch(effects.capture, 0.0, beforePlay, loop, 0.8);
    const double songMatch = BestLoopMatch(withMusic.capture, beforePlay + 4.0, beforePlay + 8.0, loop, 0.8);
    std::printf("lobby loop match: %.3f before the play, %.3f with the music off, %.3f in the song\n", lobbyMatch,
                mutedMatch, songMatch);
    // Other music of the same tempo matches the loop's loudness only loosely.
    EXPECT_GT(lobbyMatch, 0.98);
    EXPECT_LT(mutedMatch, 0.98);
    EXPECT_LT(songMatch, 0.98);
    std::filesystem::remove_all(muted);
    std::filesystem::remove_all(music);
}

}  // namespace
