#pragma once
// A self-creating audio manager: a music channel, a looping lobby-music channel, pooled effect sources and two
// stored mute switches. The game plays through AudioController instead; this one serves any scene without it.
#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSourceComponent.h"
#include "engine/core/GameObject.h"

class SimpleAudio : public engine::Component {
public:
    using Clip = std::shared_ptr<engine::audio::AudioClip>;
    using Source = engine::audio::AudioSourceComponent;
    enum class AudioOutput : std::int32_t { Sfx = 0, Voice = 1 };

    static constexpr const char* kMixerResource = "SimpleAudio/Mixer";
    static constexpr const char* PP_IsMusicMute = "IsMusicMute";
    static constexpr const char* PP_IsSfxMute = "PP_IsSfxMute";
    static constexpr float kMutedDb = -80.f;
    static constexpr float kPreviewStartSeconds = 10.f;

    // The application's "SimpleAudio/Mixer" resource; none when it ships without one.
    static inline engine::audio::AudioMixer* mixerResource = nullptr;

    static inline engine::audio::AudioMixer* mixer = nullptr;
    static inline engine::audio::AudioMixerGroup* musicMixerGroup = nullptr;
    static inline engine::audio::AudioMixerGroup* lobbyMixerGroup = nullptr;
    static inline engine::audio::AudioMixerGroup* sfxMixerGroup = nullptr;
    static inline engine::audio::AudioMixerGroup* voiceMixerGroup = nullptr;
    static inline float oriVolumeSFX = 0.f;
    static inline float oriVolumeVoice = 0.f;
    static inline float oriVolumeMusic = 0.f;
    static inline float oriVolumeLobby = 0.f;
    std::deque<Source*> sources;

    // The manager, made on first use on its own object that survives scene loads.
    static SimpleAudio* Instance();

    static bool IsMusicMute();
    static void SetIsMusicMute(bool mute);
    static bool IsSfxMute();
    static void SetIsSfxMute(bool mute);

    void PlayMusic(Clip clip);
    void PlayMusicPreview(Clip clip);
    void StopMusic();
    void PlayLobbyMusic(Clip clip);
    void StopLobbyMusic();
    bool IsMusicPlaying();
    bool IsMusicPlaying(const Clip& clip);
    float GetMusicProgress();
    float GetMusicPlayTime();
    void PlaySFX(Clip clip, AudioOutput output);
    void PlaySFX(const std::vector<Clip>& clips, AudioOutput output);
    static void ApplyMusicState();
    static void ApplySFXState();

    void Start() override;
    void OnDestroy() override;

private:
    static void SetUp();
    Source* MusicSource();
    Source* LobbySource();
    engine::Routine SfxRoutine(Source* source, Clip clip, AudioOutput output);

    static inline engine::Ref<SimpleAudio> _instance;
    Source* musicSource_ = nullptr;
    Source* lobbySource_ = nullptr;
    std::mt19937 random_{std::random_device{}()};
};
