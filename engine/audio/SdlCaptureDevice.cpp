/*
 * Records from SDL's default input in queue mode: SDL collects the samples and Read fetches them
 * by polling, with no callback of its own. OpenSdlCapture starts the audio subsystem, opens the
 * device and hands both to the returned object, whose destructor gives them back. Each failure
 * after the subsystem has started shuts it down again before returning null, which keeps SDL's
 * count of starts and quits balanced.
 */
#include "engine/audio/SdlCaptureDevice.h"

#include <SDL.h>

#include <algorithm>

namespace engine::audio {
namespace {

class SdlCapture final : public CaptureDevice {
public:
    SdlCapture(SDL_AudioDeviceID device, int frequency, int channels)
        : device_(device), frequency_(frequency), channels_(channels) {}
    ~SdlCapture() override {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    int Frequency() const override { return frequency_; }
    int Channels() const override { return channels_; }
    // Returns as soon as at least one whole sample is queued, so the result is often less than the
    // capacity. The queue is checked before the clock, so a timeout of 0 still picks up what is
    // there.
    int Read(float* samples, int capacity, long long timeoutNanos) override {
        if (capacity <= 0) return 0;
        const Uint64 start = SDL_GetPerformanceCounter();
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        for (;;) {
            if (SDL_GetQueuedAudioSize(device_) >= sizeof(float)) {
                const Uint32 bytes = SDL_DequeueAudio(device_, samples, static_cast<Uint32>(capacity) * sizeof(float));
                return static_cast<int>(bytes / sizeof(float));
            }
            const double waited = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency * 1e9;
            if (waited >= static_cast<double>(timeoutNanos)) return 0;
            // Sleeping between checks keeps the wait from spinning a core; it also means the wait
            // can overrun the timeout slightly.
            SDL_Delay(1);
        }
    }

private:
    SDL_AudioDeviceID device_;
    int frequency_;
    int channels_;
};

}  // namespace

std::unique_ptr<CaptureDevice> OpenSdlCapture(int sampleRate, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("No audio capture device: the audio system can't start: ") + SDL_GetError();
        return nullptr;
    }
    if (SDL_GetNumAudioDevices(1) <= 0) {
        const char* driver = SDL_GetCurrentAudioDriver();
        error = std::string("No audio capture device on the audio driver \"") + (driver ? driver : "none") + "\"";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = nullptr;  // queued: read with SDL_DequeueAudio
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (device == 0) {
        // The error text is fetched before the subsystem is shut down, as later SDL calls may
        // replace it.
        error = std::string("No audio capture device: the default one can't be opened: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The device opens paused, and nothing is queued until this call.
    SDL_PauseAudioDevice(device, 0);
    return std::make_unique<SdlCapture>(device, have.freq, have.channels);
}

}  // namespace engine::audio
