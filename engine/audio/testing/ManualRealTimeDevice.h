#pragma once
// Test helper: a real-time device that never pulls by itself. The test calls AudioEngine::Render and moves
// the engine's clock (SetClockForTesting), so a device's timing plays out without waiting for it.
#include "engine/audio/AudioDevice.h"

namespace engine::audio::testing {

class ManualRealTimeDevice : public AudioDevice {
public:
    int sampleRate() const override { return 48000; }
    int bufferFrames() const override { return 384; }
    bool realTime() const override { return true; }
    bool Start(AudioEngine&, std::string&) override { return true; }
    void Stop() override {}
};

}  // namespace engine::audio::testing
