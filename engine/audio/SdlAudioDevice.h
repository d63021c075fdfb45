#pragma once
// Output through SDL2: 48000 Hz stereo float with a 384-frame buffer unless asked otherwise. SDL converts when
// the hardware differs.
#include <atomic>
#include <cstdint>

#include "engine/audio/AudioDevice.h"

namespace engine::audio {

class SdlAudioDevice : public AudioDevice {
public:
    explicit SdlAudioDevice(int sampleRate = 48000, int bufferFrames = 384)
        : sampleRate_(sampleRate), bufferFrames_(bufferFrames) {}
    ~SdlAudioDevice() override { Stop(); }

    int sampleRate() const override { return sampleRate_; }
    int bufferFrames() const override { return bufferFrames_; }
    bool realTime() const override { return true; }
    bool Start(AudioEngine& engine, std::string& error) override;
    void Stop() override;
    double MeasuredLatencySeconds() const override { return latencySeconds_.load(std::memory_order_relaxed); }

private:
    static void Callback(void* user, std::uint8_t* stream, int bytes);

    int sampleRate_;
    int bufferFrames_;
    AudioEngine* engine_ = nullptr;
    std::uint32_t device_ = 0;
    // The device's pulls, timed on the steady performance counter: a block rendered at one pull is played
    // once the device has used up the block of the pull before, so the latency is the pull interval.
    std::uint64_t lastPull_ = 0;
    double averagePull_ = 0.0;
    std::atomic<double> latencySeconds_{0.0};
};

}  // namespace engine::audio
