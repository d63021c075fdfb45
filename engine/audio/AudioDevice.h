#pragma once
// An output device pulls mixed stereo blocks from an AudioEngine.
#include <string>

namespace engine::audio {

class AudioEngine;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int sampleRate() const = 0;
    // Frames per block handed to the device.
    virtual int bufferFrames() const = 0;
    // True when a real-time clock pulls the blocks; positions then move on with the wall clock between blocks.
    virtual bool realTime() const = 0;
    // Begins pulling blocks from the engine. False with error set when the device can't be opened.
    virtual bool Start(AudioEngine& engine, std::string& error) = 0;
    // Stops pulling; no block is rendered after it returns.
    virtual void Stop() = 0;
    // The frame clock moved on by this many seconds (devices that follow it render now).
    virtual void Advance(float /*seconds*/) {}
    // The output latency on the device's own clock: how long a block waits from its render until the device
    // plays it. 0 until the device has measured it. Safe to call from the main thread while it runs.
    virtual double MeasuredLatencySeconds() const { return 0.0; }
};

}  // namespace engine::audio
