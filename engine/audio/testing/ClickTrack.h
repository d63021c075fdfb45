#pragma once
// Test helper: mono signals with known beats and parts for the beat analysis (clicks of decaying noise).
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

namespace engine::audio::testing {

constexpr int kClickRate = 44100;

// Adds a decaying noise burst at `seconds` (decay time constant `decay` seconds).
inline void AddClick(std::vector<float>& mono, double seconds, float gain, std::mt19937& noise, double decay = 0.0057,
                     double length = 0.027) {
    std::uniform_real_distribution<float> white(-1.f, 1.f);
    const auto start = static_cast<std::size_t>(seconds * kClickRate);
    const auto frames = static_cast<std::size_t>(length * kClickRate);
    const double k = 1.0 / (decay * kClickRate);
    for (std::size_t i = 0; i < frames && start + i < mono.size(); ++i)
        mono[start + i] += gain * white(noise) * static_cast<float>(std::exp(-static_cast<double>(i) * k));
}

// A click at every beat from 0.5 s, louder on the first of four, for `seconds`; the click times go to `clicks`.
inline std::vector<float> ClickTrack(float bpm, float seconds, std::vector<float>* clicks = nullptr) {
    std::vector<float> mono(static_cast<std::size_t>(seconds * kClickRate), 0.f);
    std::mt19937 noise(7);
    const double beat = 60.0 / bpm;
    int n = 0;
    for (double t = 0.5; t < seconds - 0.1; t += beat, ++n) {
        if (clicks) clicks->push_back(static_cast<float>(t));
        AddClick(mono, t, n % 4 == 0 ? 0.9f : 0.6f, noise);
    }
    return mono;
}

// A small song at 120 bpm over a held chord: a soft intro (0-8 s), drums (8-24 s), a breakdown of the chord
// alone with a soft kick on each bar (24-32 s), drums again from a crash at 32 s, and a fade from 44 s to 48 s.
inline std::vector<float> SongTrack() {
    constexpr double kBeat = 0.5;
    std::vector<float> mono(static_cast<std::size_t>(48.0 * kClickRate), 0.f);
    std::mt19937 noise(11);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const double t = static_cast<double>(i) / kClickRate;
        const double level = t < 8.0 ? 0.025 : 0.05;
        mono[i] += static_cast<float>(level * (std::sin(2 * M_PI * 220.0 * t) + std::sin(2 * M_PI * 277.2 * t) +
                                               std::sin(2 * M_PI * 329.6 * t)));
    }
    for (double t = 0.0; t < 8.0; t += kBeat / 2) AddClick(mono, t, 0.05f, noise, 0.002, 0.01);
    auto drums = [&](double from, double to) {
        for (double t = from; t < to - 1e-9; t += kBeat) {
            const int beat = static_cast<int>(std::lround(t / kBeat));
            AddClick(mono, t, beat % 2 == 0 ? 0.7f : 0.5f, noise, 0.02, 0.12);
            AddClick(mono, t + kBeat / 2, 0.12f, noise, 0.002, 0.01);
        }
    };
    drums(8.0, 24.0);
    drums(32.0, 48.0);
    for (double t = 24.0; t < 32.0; t += 4 * kBeat) AddClick(mono, t, 0.25f, noise, 0.02, 0.12);
    AddClick(mono, 32.0, 0.8f, noise, 0.4, 2.0);
    for (std::size_t i = static_cast<std::size_t>(44.0 * kClickRate); i < mono.size(); ++i) {
        const double x = (static_cast<double>(i) / kClickRate - 44.0) / 4.0;
        mono[i] *= static_cast<float>((1.0 - x) * (1.0 - x));
    }
    return mono;
}

}  // namespace engine::audio::testing
