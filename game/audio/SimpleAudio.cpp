/*
 * Keeps one manager object that owns a music source, a lobby source and a pool of effect sources,
 * all added on demand. Instance() creates it and then copies the mixer, its groups and its levels
 * into static fields, which the sources and the mute switches use from then on. The switches live
 * in PlayerPrefs, and each setter stores its value before applying it. Effects run as routines
 * that hold a source while it sounds and then hand it back.
 */
#include "game/audio/SimpleAudio.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/World.h"

namespace {

engine::audio::AudioMixerGroup* FirstGroup(engine::audio::AudioMixer* mixer, const char* name) {
    auto groups = mixer->FindMatchingGroups(name);
    return groups.empty() ? nullptr : groups.front();
}

// When the mixer leaves db unwritten, the result is 0 dB.
float Exposed(engine::audio::AudioMixer* mixer, const char* name) {
    float db = 0.f;
    mixer->GetFloat(name, db);
    return db;
}

void SetListenerVolume(float v) {
    if (auto* e = engine::audio::AudioEngine::Main()) e->SetListenerVolume(v);
}

}  // namespace

SimpleAudio* SimpleAudio::Instance() {
    if (_instance) return _instance.get();
    engine::World& world = engine::World::Current();
    engine::GameObject* go = world.CreateGameObject("SimpleAudio");
    world.DontDestroyOnLoad(go);
    _instance = engine::Ref<SimpleAudio>(go->AddComponent<SimpleAudio>());
    SetUp();
    return _instance.get();
}

void SimpleAudio::SetUp() {
    // Copied only here, so mixerResource has to be set before the first Instance() call to have an
    // effect.
    mixer = mixerResource;
    musicMixerGroup = lobbyMixerGroup = sfxMixerGroup = voiceMixerGroup = nullptr;
    if (mixer) {
        sfxMixerGroup = FirstGroup(mixer, "Sfx");
        voiceMixerGroup = FirstGroup(mixer, "Voice");
        musicMixerGroup = FirstGroup(mixer, "Music");
        lobbyMixerGroup = FirstGroup(mixer, "LobbyMusic");
        // The levels are read before the Apply calls below, which write to these same parameters.
        oriVolumeSFX = Exposed(mixer, "Sfx");
        oriVolumeVoice = Exposed(mixer, "Voice");
        oriVolumeMusic = Exposed(mixer, "Music");
        oriVolumeLobby = Exposed(mixer, "LobbyMusic");
    }
    ApplyMusicState();
    ApplySFXState();
}

void SimpleAudio::Start() {
    ApplyMusicState();
    ApplySFXState();
}

void SimpleAudio::OnDestroy() {
    // Only the current manager clears the reference, so destroying another copy leaves it in
    // place; after a clear, Instance() builds a new one.
    if (_instance.get() == this) _instance = engine::Ref<SimpleAudio>();
}

// A key that was never stored reads as 0, which means not muted.
bool SimpleAudio::IsMusicMute() { return engine::PlayerPrefs::GetInt(PP_IsMusicMute, 0) == 1; }
void SimpleAudio::SetIsMusicMute(bool mute) {
    engine::PlayerPrefs::SetInt(PP_IsMusicMute, mute ? 1 : 0);
    ApplyMusicState();
}
bool SimpleAudio::IsSfxMute() { return engine::PlayerPrefs::GetInt(PP_IsSfxMute, 0) == 1; }
void SimpleAudio::SetIsSfxMute(bool mute) {
    engine::PlayerPrefs::SetInt(PP_IsSfxMute, mute ? 1 : 0);
    ApplySFXState();
}

void SimpleAudio::ApplyMusicState() {
    const bool mute = IsMusicMute();
    if (!mixer) {
        SetListenerVolume(mute ? 0.f : 1.f);
        return;
    }
    mixer->SetFloat("Music", mute ? kMutedDb : oriVolumeMusic);
    mixer->SetFloat("LobbyMusic", mute ? kMutedDb : oriVolumeLobby);
}

void SimpleAudio::ApplySFXState() {
    const bool mute = IsSfxMute();
    if (!mixer) {
        SetListenerVolume(mute ? 0.f : 1.f);
        return;
    }
    mixer->SetFloat("Sfx", mute ? kMutedDb : oriVolumeSFX);
    mixer->SetFloat("Voice", mute ? kMutedDb : oriVolumeVoice);
}

SimpleAudio::Source* SimpleAudio::MusicSource() {
    if (!musicSource_) {
        musicSource_ = gameObject()->AddComponent<Source>();
        // The group is taken once, when the source is made, so SetUp must have run by then.
        musicSource_->SetOutputAudioMixerGroup(musicMixerGroup);
    }
    return musicSource_;
}

SimpleAudio::Source* SimpleAudio::LobbySource() {
    if (!lobbySource_) {
        lobbySource_ = gameObject()->AddComponent<Source>();
        lobbySource_->SetOutputAudioMixerGroup(lobbyMixerGroup);
        lobbySource_->SetLoop(true);
    }
    return lobbySource_;
}

// Music and previews share one source, so starting either replaces the other's clip. The lobby
// loop has its own source and is stopped separately.
void SimpleAudio::PlayMusic(Clip clip) {
    Source* src = MusicSource();
    src->SetClip(std::move(clip));
    src->SetTime(0.f);
    src->Play();
    if (LobbySource()->isPlaying()) StopLobbyMusic();
}

void SimpleAudio::PlayMusicPreview(Clip clip) {
    Source* src = MusicSource();
    src->SetClip(std::move(clip));
    src->SetTime(kPreviewStartSeconds);
    src->Play();
    if (LobbySource()->isPlaying()) StopLobbyMusic();
}

void SimpleAudio::StopMusic() { MusicSource()->Stop(); }

void SimpleAudio::PlayLobbyMusic(Clip clip) {
    Source* src = LobbySource();
    src->SetClip(std::move(clip));
    src->Play();
}

void SimpleAudio::StopLobbyMusic() { LobbySource()->Stop(); }
bool SimpleAudio::IsMusicPlaying() { return MusicSource()->isPlaying(); }
// Compares pointers: a second clip loaded from the same sound does not match.
bool SimpleAudio::IsMusicPlaying(const Clip& clip) { return MusicSource()->isPlaying() && MusicSource()->clip() == clip; }

float SimpleAudio::GetMusicProgress() {
    const Clip clip = MusicSource()->clip();
    // Guards the division; otherwise 30 s into a 120 s clip gives 0.25.
    if (!clip || clip->length() <= 0.f) return 0.f;
    return MusicSource()->time() / clip->length();
}

float SimpleAudio::GetMusicPlayTime() { return MusicSource()->time(); }

void SimpleAudio::PlaySFX(Clip clip, AudioOutput output) {
    if (!clip) return;
    Source* src = nullptr;
    // The source leaves the pool before its routine starts, so a second effect in the same frame
    // can't take it. The pool grows to the largest number of overlapping effects: three at once
    // need three sources.
    if (!sources.empty()) {
        src = sources.front();
        sources.pop_front();
    } else {
        src = gameObject()->AddComponent<Source>();
    }
    StartRoutine(SfxRoutine(src, std::move(clip), output));
}

void SimpleAudio::PlaySFX(const std::vector<Clip>& clips, AudioOutput output) {
    if (clips.empty()) return;
    // Both ends of the distribution are inclusive, hence size - 1, which would wrap around for an
    // empty list without the check above.
    PlaySFX(clips[std::uniform_int_distribution<size_t>(0, clips.size() - 1)(random_)], output);
}

engine::Routine SimpleAudio::SfxRoutine(Source* source, Clip clip, AudioOutput output) {
    // A pooled source was disabled when it was returned, so it is enabled again before it plays.
    source->SetEnabled(true);
    source->SetClip(std::move(clip));
    source->SetOutputAudioMixerGroup(output == AudioOutput::Voice ? voiceMixerGroup : sfxMixerGroup);
    source->Play();
    while (source->isPlaying()) co_await engine::NextFrame{};
    source->SetClip(nullptr);
    source->SetEnabled(false);
    // Handed back last, once the clip is released and the source is disabled, so the pool holds
    // only idle sources.
    sources.push_back(source);
}
