#include "app/AudioSetup.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"

std::unique_ptr<engine::audio::AudioEngine> OpenAudio(bool headless) {
    using namespace engine::audio;
    std::string error;
    if (!headless) {
        auto sdl = std::make_unique<AudioEngine>(std::make_unique<SdlAudioDevice>());
        if (sdl->Start(error)) {
            AudioEngine::SetMain(sdl.get());
            return sdl;
        }
        engine::Log::Warning("Audio output unavailable (" + error + "); playing silently");
    }
    auto null = std::make_unique<AudioEngine>(std::make_unique<NullAudioDevice>());
    null->Start(error);
    AudioEngine::SetMain(null.get());
    return null;
}
