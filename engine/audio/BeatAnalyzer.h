#pragma once
// Beat and onset analysis of a whole clip on a worker thread, over a mono mixdown: beats with the tempo at each,
// onsets, and a "Segments" track of the song's parts. The main thread polls the progress (samples done / total)
// each frame and reads the results once, when it is done.
#include <atomic>
#include <cstdint>
#include <functional>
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
    // Starts on the clip's whole length, mixed down on the worker; false when the clip has no samples.
    bool Start(std::shared_ptr<const AudioClip> clip);
    // Waits for the worker to stop; the results of a cancelled analysis are empty.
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
    // The clip's channels averaged into one; a streamed clip is read from its file. Empty on a read failure.
    static std::vector<float> Mixdown(const AudioClip& clip);

    // Per analysis hop: the loudness (dB) and the onset detector's strength.
    struct Envelope {
        std::vector<float> loudnessDb;
        std::vector<float> onsetStrength;
    };
    // The segments track from the envelope, the beats and the tempo (see the .cpp for what it marks).
    static std::vector<float> Segments(const Envelope& envelope, const std::vector<float>& beats, int sampleRate,
                                       float tempo);

private:
    void Launch(std::int64_t total, std::function<BeatAnalysis()> work);

    std::thread worker_;
    std::atomic<std::int64_t> samplesDone_{0};
    std::atomic<std::int64_t> samplesTotal_{0};
    std::atomic<bool> done_{false};
    std::atomic<bool> cancel_{false};
    BeatAnalysis result_;
    BeatAnalysis empty_;
};

}  // namespace engine::audio
