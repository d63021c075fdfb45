#pragma once
// Beat and onset analysis of a whole clip on a worker thread, over a mono mixdown: beats with the tempo at each,
// onsets, and a coarse "Segments" track of strong changes in loudness. The main thread polls the progress
// (samples done / total) each frame and reads the results once, when it is done.
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace engine::audio {

class AudioClip;

// An onset as (time, length) in seconds. The analysis finds instants, so the length is always 0.
struct Onset {
    float time = 0.f;
    float length = 0.f;
};

struct BeatAnalysis {
    std::vector<float> beats;       // seconds, ascending
    std::vector<float> beatTempos;  // the tempo estimate (bpm) when each beat was found
    std::vector<Onset> onsets;      // ascending
    std::vector<float> segments;    // seconds, strictly increasing

    // The largest tempo among the beats; 0 without beats.
    float LargestTempo() const;
};

class BeatAnalyzer {
public:
    static constexpr int kHop = 512;
    static constexpr int kWindow = 1024;
    static constexpr float kWarmUpSeconds = 6.f;

    BeatAnalyzer() = default;
    ~BeatAnalyzer();
    BeatAnalyzer(const BeatAnalyzer&) = delete;
    BeatAnalyzer& operator=(const BeatAnalyzer&) = delete;

    // Starts on a mono signal (a running analysis is cancelled first).
    void Start(std::vector<float> mono, int sampleRate);
    // Starts on the clip's whole length; false when the clip has no samples to read.
    bool Start(const AudioClip& clip);
    void Cancel();

    bool isRunning() const { return worker_.joinable() && !done_.load(std::memory_order_acquire); }
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    // 0 to 1.
    float progress() const;
    // Valid once done; empty before.
    const BeatAnalysis& result() const;

    // The analysis itself, on the calling thread (the worker runs this).
    static BeatAnalysis Analyse(const std::vector<float>& mono, int sampleRate, std::atomic<std::int64_t>* samplesDone,
                                const std::atomic<bool>* cancel);
    // The segments track from a per-hop loudness envelope (dB) and the tempo.
    static std::vector<float> Segments(const std::vector<float>& loudnessDb, int sampleRate, float tempo);

private:
    std::thread worker_;
    std::atomic<std::int64_t> samplesDone_{0};
    std::int64_t samplesTotal_ = 0;
    std::atomic<bool> done_{false};
    std::atomic<bool> cancel_{false};
    BeatAnalysis result_;
    BeatAnalysis empty_;
};

}  // namespace engine::audio
