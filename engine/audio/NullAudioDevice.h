#pragma once
// The headless device: it renders as the frame clock advances, exactly the frames that the elapsed time covers,
// so a headless run and every test hear the same thing each time.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine::audio {

class NullAudioDevice : public AudioDevice {
public:
    explicit NullAudioDevice(int sampleRate = 48000, int bufferFrames = 384)
        : sampleRate_(sampleRate), bufferFrames_(bufferFrames) {}

    int sampleRate() const override { return sampleRate_; }
    int bufferFrames() const override { return bufferFrames_; }
    bool realTime() const override { return false; }
    bool Start(AudioEngine& engine, std::string& error) override;
    void Stop() override { engine_ = nullptr; }
    void Advance(float seconds) override;
    // Its clock is the frame clock: a block is played one block after it is rendered.
    double MeasuredLatencySeconds() const override {
        return sampleRate_ > 0 ? static_cast<double>(bufferFrames_) / sampleRate_ : 0.0;
    }

    // Receives every rendered block (interleaved stereo); tests listen here.
    void SetSink(std::function<void(const float*, int)> sink) { sink_ = std::move(sink); }
    // Off: nobody hears the device (a headless run with no capture), so while no sink listens it only keeps
    // time: sources and voices move on exactly as when mixed, and the output reads as silence.
    void SetHeard(bool heard) { heard_ = heard; }

private:
    int sampleRate_;
    int bufferFrames_;
    AudioEngine* engine_ = nullptr;
    double elapsed_ = 0.0;
    std::int64_t rendered_ = 0;
    std::vector<float> block_;
    std::function<void(const float*, int)> sink_;
    bool heard_ = true;
};

}  // namespace engine::audio
