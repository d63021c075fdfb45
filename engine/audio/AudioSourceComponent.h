#pragma once
// An audio source on a scene object. It plays through the main audio engine; disabling the component stops it,
// and a disabled source does not start.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace engine::audio {

class AudioSourceComponent : public Component {
public:
    AudioSourceComponent();

    // Null when no audio engine was running at creation; every operation then does nothing.
    AudioSource* source() const { return source_.get(); }

    void SetClip(std::shared_ptr<AudioClip> clip);
    std::shared_ptr<AudioClip> clip() const;
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    std::int64_t timeSamples() const;
    float time() const;
    void SetTime(float seconds);
    float volume() const;
    void SetVolume(float volume);
    float pitch() const;
    void SetPitch(float pitch);
    bool loop() const;
    void SetLoop(bool loop);
    AudioMixerGroup* outputAudioMixerGroup() const;
    void SetOutputAudioMixerGroup(AudioMixerGroup* group);

    void OnDisable() override;

private:
    std::shared_ptr<AudioSource> source_;
};

}  // namespace engine::audio
