#pragma once
// Test rig of the game's audio: a frame-clock audio engine installed as the main one, a world, and a frame
// step that advances the clock, the scene and the audio in that order.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace game_testing {

class AudioRig {
public:
    explicit AudioRig(const engine::audio::MixerSettings& mixer = DefaultMixer())
        : engine(std::make_unique<engine::audio::NullAudioDevice>(), mixer) {
        engine::Time::Reset();
        engine::audio::AudioEngine::SetMain(&engine);
        std::string error;
        engine.Start(error);
    }
    ~AudioRig() {
        world.Shutdown();
        engine::audio::AudioEngine::SetMain(nullptr);
    }

    // The game's mixer with configured volumes that are not 0 dB, so restoring can be told from resetting.
    static engine::audio::MixerSettings DefaultMixer() {
        auto s = engine::audio::MixerSettings::Default();
        s.groups[0].volumeDb = -3.f;  // Sfx
        s.groups[1].volumeDb = -4.f;  // Voice
        s.groups[2].volumeDb = -5.f;  // Music
        s.groups[3].volumeDb = -6.f;  // Lobby
        return s;
    }

    void Frame(float dt = 0.1f) {
        engine::Time::BeginFrame(dt);
        world.Tick();
        engine.Update(dt);
    }
    void Seconds(float seconds, float dt = 0.1f) {
        for (float t = 0.f; t < seconds - 1e-4f; t += dt) Frame(dt);
    }
    float Param(const char* name) {
        float v = 0.f;
        engine.mixer().GetFloat(name, v);
        return v;
    }

    // A mono clip of the given length whose samples are all value.
    static std::shared_ptr<engine::audio::AudioClip> Clip(float seconds, float value = 0.1f, int rate = 48000,
                                                          std::string name = "clip") {
        const auto frames = static_cast<size_t>(seconds * static_cast<float>(rate));
        return engine::audio::AudioClip::FromSamples(std::move(name), std::vector<float>(frames, value), 1, rate);
    }

    engine::audio::AudioEngine engine;
    engine::World world;
};

}  // namespace game_testing
