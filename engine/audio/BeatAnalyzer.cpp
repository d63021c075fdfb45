#include "engine/audio/BeatAnalyzer.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

float BeatAnalysis::LargestTempo() const {
    float largest = 0.f;
    for (float t : beatTempos)
        if (std::isfinite(t)) largest = std::max(largest, t);
    return largest;
}

BeatAnalyzer::~BeatAnalyzer() { Cancel(); }

void BeatAnalyzer::Cancel() {
    cancel_.store(true);
    if (worker_.joinable()) worker_.join();
    cancel_.store(false);
}

void BeatAnalyzer::Start(std::vector<float> mono, int sampleRate) {
    Cancel();
    done_.store(false);
    samplesDone_.store(0);
    samplesTotal_ = static_cast<std::int64_t>(mono.size());
    result_ = {};
    worker_ = std::thread([this, mono = std::move(mono), sampleRate] {
        BeatAnalysis analysis = Analyse(mono, sampleRate, &samplesDone_, &cancel_);
        result_ = std::move(analysis);
        done_.store(true, std::memory_order_release);
    });
}

bool BeatAnalyzer::Start(const AudioClip& clip) {
    std::string error;
    std::vector<float> interleaved = clip.isStreamed() ? clip.DecodeAll(error) : clip.data();
    const int channels = std::max(1, clip.channels());
    if (interleaved.empty() || clip.frequency() <= 0) return false;
    std::vector<float> mono(interleaved.size() / static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < mono.size(); ++f) {
        float sum = 0.f;
        for (int c = 0; c < channels; ++c) sum += interleaved[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        mono[f] = sum / static_cast<float>(channels);
    }
    Start(std::move(mono), clip.frequency());
    return true;
}

float BeatAnalyzer::progress() const {
    if (isDone()) return 1.f;
    if (samplesTotal_ <= 0) return 0.f;
    return std::clamp(static_cast<float>(samplesDone_.load()) / static_cast<float>(samplesTotal_), 0.f, 1.f);
}

const BeatAnalysis& BeatAnalyzer::result() const { return isDone() ? result_ : empty_; }

BeatAnalysis BeatAnalyzer::Analyse(const std::vector<float>& mono, int sampleRate, std::atomic<std::int64_t>* samplesDone,
                                   const std::atomic<bool>* cancel) {
    BeatAnalysis out;
    if (sampleRate <= 0 || mono.empty()) return out;
    const auto rate = static_cast<uint_t>(sampleRate);
    aubio_tempo_t* tempo = new_aubio_tempo("default", kWindow, kHop, rate);
    // Spectral flux finds every click of a steady track where the default detector skips some.
    aubio_onset_t* onset = new_aubio_onset("specflux", kWindow, kHop, rate);
    fvec_t* in = new_fvec(kHop);
    fvec_t* beatOut = new_fvec(1);
    fvec_t* onsetOut = new_fvec(1);
    std::vector<float> loudness;
    loudness.reserve(mono.size() / kHop + 1);

    for (std::size_t pos = 0; pos < mono.size(); pos += kHop) {
        if (cancel && cancel->load(std::memory_order_relaxed)) break;
        const std::size_t n = std::min<std::size_t>(kHop, mono.size() - pos);
        double energy = 0.0;
        for (std::size_t i = 0; i < kHop; ++i) {
            const float s = i < n ? mono[pos + i] : 0.f;
            in->data[i] = s;
            energy += static_cast<double>(s) * s;
        }
        loudness.push_back(static_cast<float>(10.0 * std::log10(energy / kHop + 1e-10)));
        aubio_tempo_do(tempo, in, beatOut);
        if (beatOut->data[0] != 0.f) {
            out.beats.push_back(aubio_tempo_get_last_s(tempo));
            out.beatTempos.push_back(aubio_tempo_get_bpm(tempo));
        }
        aubio_onset_do(onset, in, onsetOut);
        if (onsetOut->data[0] != 0.f) {
            const float t = aubio_onset_get_last_s(onset);
            if (out.onsets.empty() || t > out.onsets.back().time) out.onsets.push_back({t, 0.f});
        }
        if (samplesDone) samplesDone->store(static_cast<std::int64_t>(pos + n), std::memory_order_relaxed);
    }
    del_fvec(onsetOut);
    del_fvec(beatOut);
    del_fvec(in);
    del_aubio_onset(onset);
    del_aubio_tempo(tempo);

    // The tracker's estimates of its first seconds come from a partly filled window and swing wide; a beat
    // found then carries the first settled estimate instead (on clips long enough to settle).
    const float settled = mono.size() > static_cast<std::size_t>(2 * kWarmUpSeconds * sampleRate) ? kWarmUpSeconds : 0.f;
    std::size_t firstSettled = 0;
    while (firstSettled < out.beats.size() && out.beats[firstSettled] < settled) ++firstSettled;
    if (firstSettled < out.beats.size())
        for (std::size_t i = 0; i < firstSettled; ++i) out.beatTempos[i] = out.beatTempos[firstSettled];
    out.segments = Segments(loudness, sampleRate, out.LargestTempo() > 0.f ? out.LargestTempo() : 96.f);
    return out;
}

// Strong changes of the music's loudness between the beat before and the beat after a moment, compared at
// about a beat's scale: mostly the entries and exits of parts. Peaks above a high threshold and at least a beat
// apart become segment times.
std::vector<float> BeatAnalyzer::Segments(const std::vector<float>& loudnessDb, int sampleRate, float tempo) {
    std::vector<float> segments;
    const double hopSeconds = static_cast<double>(kHop) / sampleRate;
    if (loudnessDb.size() < 8 || tempo <= 0.f) return segments;
    const double beat = 60.0 / tempo;
    const int half = std::max(2, static_cast<int>(std::lround(beat / hopSeconds)));
    const std::size_t n = loudnessDb.size();

    // Prefix sums make every window mean O(1).
    std::vector<double> prefix(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + std::max(loudnessDb[i], -80.f);
    auto mean = [&](std::size_t a, std::size_t b) { return (prefix[b] - prefix[a]) / static_cast<double>(b - a); };

    std::vector<double> novelty(n, 0.0);
    for (std::size_t i = static_cast<std::size_t>(half); i + static_cast<std::size_t>(half) <= n; ++i)
        novelty[i] = std::abs(mean(i, i + half) - mean(i - half, i));

    double sum = 0.0, sq = 0.0;
    for (double v : novelty) {
        sum += v;
        sq += v * v;
    }
    const double avg = sum / static_cast<double>(n);
    const double sd = std::sqrt(std::max(0.0, sq / static_cast<double>(n) - avg * avg));
    const double threshold = avg + 1.5 * sd;

    double last = -1e9;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double v = novelty[i];
        if (v < threshold || v < novelty[i - 1] || v < novelty[i + 1]) continue;
        const double t = static_cast<double>(i) * hopSeconds;
        if (t - last < beat) {
            // Within a beat of the last one: keep the stronger of the two.
            if (!segments.empty() && v > novelty[static_cast<std::size_t>(std::lround(last / hopSeconds))]) {
                segments.back() = static_cast<float>(t);
                last = t;
            }
            continue;
        }
        segments.push_back(static_cast<float>(t));
        last = t;
    }
    return segments;
}

}  // namespace engine::audio
