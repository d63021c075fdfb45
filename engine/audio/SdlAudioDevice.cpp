/*
 * Opens the default SDL output and lets SDL's audio thread pull blocks from the engine through
 * Callback. Start publishes the engine pointer before the device runs, and Stop clears it only
 * once the device is closed, so the callback has an engine whenever it is called. The callback
 * also times its own pulls and publishes their average as the latency.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include "engine/audio/AudioEngine.h"

namespace engine::audio {

bool SdlAudioDevice::Start(AudioEngine& engine, std::string& error) {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("Audio output unavailable: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate_;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(bufferFrames_);
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    engine_ = &engine;
    // Allowing no changes (the last 0) makes SDL convert to the hardware's format, so Callback can
    // count on stereo float.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        error = std::string("Audio output unavailable: ") + SDL_GetError();
        engine_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused, so the callback isn't running yet and these plain fields can be
    // reset without a lock. A zero lastPull_ keeps the time spent stopped out of the average.
    lastPull_ = 0;
    averagePull_ = 0.0;
    latencySeconds_.store(0.0);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::Stop() {
    if (!device_) return;
    // Closing waits for a running callback, so no block is rendered after this.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    engine_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* user, std::uint8_t* stream, int bytes) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    // A stereo float frame takes 8 bytes, so 3072 bytes are 384 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (self->lastPull_ != 0) {
        const double interval = static_cast<double>(now - self->lastPull_) / static_cast<double>(SDL_GetPerformanceFrequency());
        // A moving average over about 32 pulls smooths the scheduler's jitter.
        self->averagePull_ = self->averagePull_ > 0.0 ? self->averagePull_ + (interval - self->averagePull_) / 32.0 : interval;
        self->latencySeconds_.store(self->averagePull_, std::memory_order_relaxed);
    }
    self->lastPull_ = now;
    self->engine_->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine::audio
