/*
 * Plays music, lobby music, previews, effects and hit sounds, and reports the music's time. Init
 * finds the mixer groups and configured volumes that the later calls use, so it must run first;
 * Start then applies the player's switches. Music and previews share one source and stop the lobby
 * source, and the end of a preview starts the lobby again. Fades, previews and effects run as
 * routines over several frames. Hit sounds skip both the sources and the mixer groups and go to a
 * voice stream.
 */
#include "game/audio/AudioController.h"

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/Utility/Ease.h"
#include "framework/Utility/GlobalTimer.h"
#include "game/audio/SimpleSFXPlayer.h"

using engine::audio::AudioEngine;
using ZelkorGames::GameSystem::ApplicationController;

namespace {

// Start 0, change 1 and duration 1 map progress 0..1 onto 0..1, fast first and slow at the end:
// 0.5 gives about 0.707.
float EaseOutSine(float t) { return ZelkorGames::EaseImplement::SineEaseOut(t, 0.f, 1.f, 1.f); }

AudioController::MixerGroup* FirstGroup(engine::audio::AudioMixer* mixer, const char* name) {
    if (!mixer) return nullptr;
    auto groups = mixer->FindMatchingGroups(name);
    return groups.empty() ? nullptr : groups.front();
}

// Gives 0 dB when there is no mixer.
float ReadVolume(engine::audio::AudioMixer* mixer, const char* name) {
    float db = 0.f;
    if (mixer) mixer->GetFloat(name, db);
    return db;
}

}  // namespace

void AudioController::Init() {
    engine_ = AudioEngine::Main();
    // A mixer assigned beforehand is kept; the engine's own is only the fallback.
    if (!mixer && engine_) mixer = &engine_->mixer();
    sfxMixerGroup = FirstGroup(mixer, "Sfx");
    voiceMixerGroup = FirstGroup(mixer, "Voice");
    musicMixerGroup = FirstGroup(mixer, "Music");
    lobbyMixerGroup = FirstGroup(mixer, "Lobby");
    // These must be read before any switch mutes the mixer, or kMutedDb would be stored as the
    // level to restore.
    oriVolumeSFX = ReadVolume(mixer, "Sfx");
    oriVolumeVoice = ReadVolume(mixer, "Voice");
    oriVolumeMusic = ReadVolume(mixer, "Music");
    oriVolumeLobby = ReadVolume(mixer, "Lobby");
    bufferSize = engine_ ? engine_->bufferFrames() : 0;
    // The hook captures this controller, which is why OnDestroy has to clear it.
    SimpleSFXPlayer::OnPlaySfx = [this](const Clip& clip) { PlaySFX(clip, AudioOutput::Sfx); };
    engine::Log::Info("AudioController init");
    // Hit sounds go to their own stream past the mixer groups; the engine's device runs at 48000 Hz with
    // 384-frame blocks, as the stream asks.
    if (engine_) lowLatencySource = engine_->CreateVoiceStream(kLowLatencyMaxPlayers);
}

void AudioController::Start() {
    // With no switches installed the mixer keeps its configured levels.
    if (switches.isOn) {
        ApplyMusicState(switches.isOn(SoundSwitch::Music));
        ApplySFXState(switches.isOn(SoundSwitch::SFX));
    }
    if (switches.subscribe) settingConnection_ = switches.subscribe([this](int s, bool on) { OnSettingChange(s, on); });
}

void AudioController::OnDestroy() {
    // The handler holds a raw pointer to this controller, so it must not outlive it.
    settingConnection_.Disconnect();
    SimpleSFXPlayer::OnPlaySfx = nullptr;
}

// Other setting numbers arrive here too and are ignored.
void AudioController::OnSettingChange(int setting, bool isOn) {
    if (setting == static_cast<int>(SoundSwitch::Music)) ApplyMusicState(isOn);
    else if (setting == static_cast<int>(SoundSwitch::SFX)) ApplySFXState(isOn);
}

// Muting only lowers the level; the sources play on, so the music's clock keeps moving while it is
// silent.
void AudioController::ApplyMusicState(bool on) {
    if (!mixer) return;
    mixer->SetFloat("Music", on ? oriVolumeMusic : kMutedDb);
    mixer->SetFloat("Lobby", on ? oriVolumeLobby : kMutedDb);
}

void AudioController::ApplySFXState(bool on) {
    // Set before the mixer check because hit sounds bypass the mixer and need their own gain.
    lowLatencyVolume = on ? 1.f : 0.f;
    if (!mixer) return;
    mixer->SetFloat("Sfx", on ? oriVolumeSFX : kMutedDb);
    mixer->SetFloat("Voice", on ? oriVolumeVoice : kMutedDb);
}

// Closing glides over half a second, opening jumps straight to lowpass_off.
void AudioController::TweenLowpass(bool isLowPass, bool /*isTween*/) {
    if (!mixer) return;
    // A tween still running would pull the cut-off back down after it was opened, so each call ends it.
    StopRoutine(lowpassTween_);
    lowpassTween_.reset();
    if (!isLowPass) {
        mixer->SetFloat(engine::audio::AudioMixer::kLowPassParameter, lowpass_off);
        return;
    }
    // Starting from the present cut-off lets a close that interrupts another go on without a jump.
    float from = lowpass_off;
    mixer->GetFloat(engine::audio::AudioMixer::kLowPassParameter, from);
    if (from == lowpass_on) return;
    lowpassTween_ = StartRoutine(LowpassTween(from));
}

engine::Routine AudioController::LowpassTween(float from) {
    constexpr float kDuration = 0.5f;
    float elapsed = 0.f;
    // The first change comes one frame after the call. Progress is capped at 1, so a long last
    // frame still lands on the target. From 22000, after 0.25 s: progress 0.5, eased 0.707,
    // cut-off about 8706.
    while (elapsed < kDuration) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
        const float t = std::min(elapsed / kDuration, 1.f);
        mixer->SetFloat(engine::audio::AudioMixer::kLowPassParameter, from + (lowpass_on - from) * EaseOutSine(t));
    }
}

// Made on first use. The group is assigned only here, so a source made before Init would have no
// group from it.
AudioController::Source* AudioController::GetMusicAudioSource() {
    if (!_musicAudioSource) {
        _musicAudioSource = gameObject()->AddComponent<Source>();
        _musicAudioSource->SetOutputAudioMixerGroup(musicMixerGroup);
    }
    return _musicAudioSource;
}

void AudioController::PlayMusic(Clip clip) {
    Source* src = GetMusicAudioSource();
    src->SetClip(std::move(clip));
    src->SetTime(0.f);
    src->Play();
    const int rate = engine_ ? engine_->outputSampleRate() : 0;
    // Length of one output block in seconds: 384 frames at 48000 Hz give 0.008.
    musicBufferDelay = rate > 0 ? static_cast<float>(bufferSize) / static_cast<float>(rate) : 0.f;
    if (GetLobbyMusicAudioSource()->isPlaying()) StopLobbyMusic();
}

void AudioController::StopMusic() { GetMusicAudioSource()->Stop(); }
void AudioController::PauseMusic() { GetMusicAudioSource()->Pause(); }
void AudioController::ResumeMusic() { GetMusicAudioSource()->UnPause(); }
bool AudioController::IsMusicPlaying() { return GetMusicAudioSource()->isPlaying(); }
void AudioController::SetMusicProgress(float seconds) { GetMusicAudioSource()->SetTime(seconds); }

// The played samples are divided by the clip's own rate, not the output's, and half an output
// block is taken off. With 44100 samples of a 44100 Hz clip and a delay of 0.008 this gives 1 -
// 0.004 = 0.996. At sample 0 the result is slightly negative.
float AudioController::GetMusicPlayTime() {
    Source* src = GetMusicAudioSource();
    const Clip clip = src->clip();
    if (!clip || clip->frequency() <= 0) return 0.f;
    return static_cast<float>(static_cast<double>(src->timeSamples()) / clip->frequency()) - 0.5f * musicBufferDelay;
}

// Counts what the output rendered, whether or not music plays, so pausing or seeking the music
// does not move it.
double AudioController::GetOutputTime() const {
    if (!engine_ || engine_->outputSampleRate() <= 0) return 0.0;
    return static_cast<double>(engine_->renderedFrames()) / engine_->outputSampleRate();
}

AudioController::Source* AudioController::GetLobbyMusicAudioSource() {
    if (!_lobbyMusicAudioSource) {
        _lobbyMusicAudioSource = gameObject()->AddComponent<Source>();
        _lobbyMusicAudioSource->SetOutputAudioMixerGroup(lobbyMixerGroup);
        _lobbyMusicAudioSource->SetLoop(true);
    }
    return _lobbyMusicAudioSource;
}

void AudioController::PlayLobbyMusic(bool isFadeIn) {
    Source* src = GetLobbyMusicAudioSource();
    // A call while the lobby plays changes nothing, and asks for no fade either.
    if (src->isPlaying()) return;
    src->SetClip(defaultClip);
    const float length = defaultClip ? defaultClip->length() : 0.f;
    // Starts at a random place in the first 80 percent: a 20 s clip begins between 0 and 16 s.
    // Without a clip the range shrinks to 0.
    src->SetTime(std::uniform_real_distribution<float>(0.f, 0.8f * length)(random_));
    src->Play();
    if (isFadeIn) {
        StopRoutine(lobbyFade_);
        // Zeroed here because the routine changes them only from the next frame on.
        src->SetVolume(0.f);
        src->SetPitch(0.f);
        lobbyFade_ = StartRoutine(LobbyFadeIn(src));
    }
}

engine::Routine AudioController::LobbyFadeIn(Source* source) {
    constexpr float kDuration = 0.5f;
    float elapsed = 0.f;
    while (elapsed < kDuration) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
        // Volume and pitch together: the music swells in and speeds up to its normal pitch.
        const float v = EaseOutSine(std::min(elapsed / kDuration, 1.f));
        source->SetVolume(v);
        source->SetPitch(v);
    }
}

void AudioController::StopLobbyMusic() { GetLobbyMusicAudioSource()->Stop(); }

// Clips are compared by pointer. The same clip during its preview stops it, and both the passed
// and the kept end actions run. Another clip replaces the running routine, and the new routine
// runs the old end action.
void AudioController::PreviewMusic(Clip clip, float startTime, std::function<void()> OnPreviewStart,
                                   std::function<void()> OnPreviewEnd) {
    if (previewMusicRoutine && previewMusicRoutine->IsRunning()) {
        StopRoutine(previewMusicRoutine);
        previewMusicRoutine.reset();
        // A second tap on the song that is previewing stops its preview.
        if (lastPreview == clip) {
            Call(OnPreviewEnd);
            StopPreviewMusic();
            return;
        }
    }
    previewMusicRoutine = StartRoutine(PreviewRoutine(std::move(clip), startTime, std::move(OnPreviewStart),
                                                      std::move(OnPreviewEnd)));
}

engine::Routine AudioController::PreviewRoutine(Clip clip, float startTime, std::function<void()> OnPreviewStart,
                                                std::function<void()> OnPreviewEnd) {
    // Must come before the overwrite below: this is how an interrupted preview gets its end
    // action.
    Call(lastPreviewEnd);
    lastPreviewEnd = OnPreviewEnd;
    lastPreview = clip;
    PlayMusicPreview(clip, startTime);
    Call(OnPreviewStart);
    float elapsed = 0.f;
    while (elapsed < kPreviewSeconds) {
        elapsed += ZelkorGames::GlobalTimer::deltaTime();
        // A game started meanwhile takes over the music as it is.
        if (ApplicationController::Instance && ApplicationController::Instance->isInGame()) co_return;
        // Leaving the loop through the in-game check skips the end actions and leaves lastPreview
        // and lastPreviewEnd set.
        co_await engine::NextFrame{};
    }
    Call(OnPreviewEnd);
    StopPreviewMusic();
}

// Unlike PlayMusic, this starts at the given time and leaves musicBufferDelay as it was.
void AudioController::PlayMusicPreview(Clip clip, float startTime) {
    Source* src = GetMusicAudioSource();
    src->SetClip(std::move(clip));
    src->SetTime(startTime);
    src->Play();
    if (GetLobbyMusicAudioSource()->isPlaying()) StopLobbyMusic();
}

void AudioController::StopPreviewMusic() {
    StopMusic();
    PlayLobbyMusic(false);
    lastPreview.reset();
    // Kept after the call: end actions run again at the next preview and must be safe to repeat.
    Call(lastPreviewEnd);
}

void AudioController::PlaySFX(Clip clip, AudioOutput output) {
    if (!clip) return;
    StartRoutine(SfxRoutine(GetAvailableSource(), std::move(clip), output));
}

void AudioController::PlaySFX(const std::vector<Clip>& clips, AudioOutput output) {
    if (clips.empty()) return;
    // The distribution includes its upper bound, hence the minus one; on an empty list that would
    // wrap around.
    const auto i = std::uniform_int_distribution<size_t>(0, clips.size() - 1)(random_);
    PlaySFX(clips[i], output);
}

engine::Routine AudioController::SfxRoutine(Source* source, Clip clip, AudioOutput output) {
    source->SetEnabled(true);
    source->SetClip(std::move(clip));
    source->SetOutputAudioMixerGroup(output == AudioOutput::Voice ? voiceMixerGroup : sfxMixerGroup);
    source->Play();
    while (source->isPlaying()) co_await engine::NextFrame{};
    source->SetClip(nullptr);
    source->SetEnabled(false);
    // The source rejoins the pool only after its sound has ended and its clip is dropped, so
    // overlapping effects cannot share one.
    sources.push_back(source);
}

// Takes the source out of the pool. When none is idle a new one is added, so the pool grows to the
// largest overlap.
AudioController::Source* AudioController::GetAvailableSource() {
    if (!sources.empty()) {
        Source* s = sources.front();
        sources.pop_front();
        return s;
    }
    return gameObject()->AddComponent<Source>();
}

// Each clip is converted to the output rate at its first hit and then found by its instance ID.
void AudioController::TryPlaySFX_LowLatency(const Clip& clip, AudioOutput /*output*/) {
    if (!clip || !lowLatencySource || !engine_) return;
    const std::int32_t key = clip->GetInstanceID();
    auto it = lowLatencyClips.find(key);
    if (it == lowLatencyClips.end() || !it->second) {
        std::string error;
        auto converted = engine::audio::VoiceClip::Create(*clip, engine_->outputSampleRate(), error);
        if (!converted) {
            // Nothing is stored on failure, so the next hit with this clip tries the conversion
            // again.
            engine::Log::Error(error);
            return;
        }
        it = lowLatencyClips.insert_or_assign(key, std::move(converted)).first;
    }
    // Past the cap of sounding players the stream refuses; the earlier hits keep sounding.
    lowLatencyClipPlayer = lowLatencySource->Play(it->second, lowLatencyVolume);
}
