/*
 * Keeps the state behind every kind of sound: mixer groups and configured volumes from Init, one
 * music source and one lobby source made on first use, a pool of effect sources, and converted hit
 * sounds. Callers go through the public methods, while the private routines spread fades, previews
 * and effects over frames. Init has to come before Start and before the first source is made,
 * since sources take their group when they are created or played.
 */
#pragma once
// The game's one sound service: game music, looping lobby music, 10-second previews, pooled effects and
// low-latency hit sounds; the player's music and effect switches, the music's low-pass, and the play's clock.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSourceComponent.h"
#include "engine/audio/Voices.h"
#include "engine/core/Event.h"
#include "framework/GameSystem/LifeCycles.h"
#include "game/audio/AudioSwitches.h"

namespace engine::audio {
class AudioEngine;
}

class AudioController : public ZelkorGames::GameSystem::SceneLifeCycle {
public:
    using Clip = std::shared_ptr<engine::audio::AudioClip>;
    using Source = engine::audio::AudioSourceComponent;
    using MixerGroup = engine::audio::AudioMixerGroup;

    // Chooses the mixer group of an effect; hit sounds accept it but do not use it.
    enum class AudioOutput : std::int32_t { Sfx = 0, Voice = 1 };

    // Cut-offs of the music's low-pass: the lower one muffles, the higher one leaves it open.
    static constexpr float lowpass_on = 3200.f;
    static constexpr float lowpass_off = 22000.f;
    static constexpr float kMutedDb = -80.f;
    static constexpr float kPreviewSeconds = 10.f;
    static constexpr int kLowLatencySampleRate = 48000;
    static constexpr int kLowLatencyBufferFrames = 384;
    static constexpr int kLowLatencyMaxPlayers = 128;

    // Installed by the settings service before the controller's first frame.
    static inline AudioSwitches switches;

    // Editor data.
    engine::Component* beatAnalyzer = nullptr;  // the beat analyser of the player's own songs
    Clip defaultClip;                           // the lobby music
    engine::audio::AudioMixer* mixer = nullptr; // the main audio engine's mixer when not set

    // Shared by all controllers and set again by each Init; null when there is no mixer or no
    // matching group.
    static inline MixerGroup* musicMixerGroup = nullptr;
    static inline MixerGroup* lobbyMixerGroup = nullptr;
    static inline MixerGroup* sfxMixerGroup = nullptr;
    static inline MixerGroup* voiceMixerGroup = nullptr;

    // Decibel levels to return to when a switch goes back on.
    float oriVolumeSFX = 0.f;
    float oriVolumeVoice = 0.f;
    float oriVolumeMusic = 0.f;
    float oriVolumeLobby = 0.f;
    static inline std::int32_t bufferSize = 0;
    // In seconds; worked out by PlayMusic and not by previews.
    float musicBufferDelay = 0.f;

    // Identifies a second tap on the same song; cleared by StopPreviewMusic.
    Clip lastPreview;
    // Stays set after a preview ends, so it can run more than once.
    std::function<void()> lastPreviewEnd;
    std::shared_ptr<engine::RoutineHandle> previewMusicRoutine;
    // Holds idle effect sources only; one that is sounding is absent until its routine returns it.
    std::deque<Source*> sources;

    Clip sfxUIFail;
    Clip sfxWear;

    std::shared_ptr<engine::audio::VoiceStream> lowLatencySource;
    // Keyed by the clip's instance ID; nothing here removes entries.
    std::map<std::int32_t, std::shared_ptr<const engine::audio::VoiceClip>> lowLatencyClips;
    // The latest hit's player, null if the stream refused it.
    std::shared_ptr<engine::audio::VoicePlayer> lowLatencyClipPlayer;
    // A plain gain of 0 or 1 handed over when a hit starts; hits already sounding keep theirs.
    float lowLatencyVolume = 1.f;

    void Init() override;
    void Start() override;
    void OnDestroy() override;

    void OnSettingChange(int setting, bool isOn);
    void ApplyMusicState(bool on);
    void ApplySFXState(bool on);
    void TweenLowpass(bool isLowPass, bool isTween);

    Source* GetMusicAudioSource();
    void PlayMusic(Clip clip);
    void StopMusic();
    void PauseMusic();
    void ResumeMusic();
    bool IsMusicPlaying();
    void SetMusicProgress(float seconds);
    // Can be slightly below zero at the very start of a clip.
    float GetMusicPlayTime();
    // Seconds of sound the output has mixed since it opened (0 without an output).
    double GetOutputTime() const;

    Source* GetLobbyMusicAudioSource();
    void PlayLobbyMusic(bool isFadeIn);
    void StopLobbyMusic();

    void PreviewMusic(Clip clip, float startTime, std::function<void()> OnPreviewStart,
                      std::function<void()> OnPreviewEnd);
    void PlayMusicPreview(Clip clip, float startTime);
    void StopPreviewMusic();

    void PlaySFX(Clip clip, AudioOutput output);
    void PlaySFX(const std::vector<Clip>& clips, AudioOutput output);
    void PlaySFX_UIFail() { PlaySFX(sfxUIFail, AudioOutput::Sfx); }
    void PlaySFX_Wear() { PlaySFX(sfxWear, AudioOutput::Sfx); }
    void TryPlaySFX_LowLatency(const Clip& clip, AudioOutput output);
    // The caller takes the source out of the pool and has to put it back, as SfxRoutine does.
    Source* GetAvailableSource();

private:
    engine::Routine PreviewRoutine(Clip clip, float startTime, std::function<void()> OnPreviewStart,
                                   std::function<void()> OnPreviewEnd);
    engine::Routine SfxRoutine(Source* source, Clip clip, AudioOutput output);
    engine::Routine LowpassTween(float from);
    engine::Routine LobbyFadeIn(Source* source);
    // Lets callers pass empty actions.
    static void Call(const std::function<void()>& action) {
        if (action) action();
    }

    engine::audio::AudioEngine* engine_ = nullptr;
    // Null until the matching getter is first called, so reach them through the getters.
    Source* _musicAudioSource = nullptr;
    Source* _lobbyMusicAudioSource = nullptr;
    std::shared_ptr<engine::RoutineHandle> lowpassTween_;
    std::shared_ptr<engine::RoutineHandle> lobbyFade_;
    engine::Connection settingConnection_;
    std::mt19937 random_{std::random_device{}()};
};
