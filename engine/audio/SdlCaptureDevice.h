#pragma once
// Recording through SDL2's default capture device: mono 32-bit float samples at the asked rate (SDL converts
// when the hardware differs). Game code reads it through CaptureDevice.
#include <cstdint>
#include <memory>
#include <string>

namespace engine::audio {

class CaptureDevice {
public:
    virtual ~CaptureDevice() = default;
    virtual int Frequency() const = 0;
    virtual int Channels() const = 0;
    // Up to `capacity` samples; waits at most `timeoutNanos` for some to come. The number read, 0 when none.
    virtual int Read(float* samples, int capacity, long long timeoutNanos) = 0;
};

// The default capture device, recording from now on; null with `error` set to one line naming the cause when
// there is no capture device or it can't be opened.
std::unique_ptr<CaptureDevice> OpenSdlCapture(int sampleRate, std::string& error);

}  // namespace engine::audio
