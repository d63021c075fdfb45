/*
 * Exercises the game's audio singleton on a frame-stepped engine: mute flags, music and lobby
 * playback, and the reuse of effect sources. The fixture gives each test an in-memory preference
 * store and a null static mixer pointer, then the test builds its own AudioRig and asks for
 * Instance(). Where a mixer is wanted, the pointer is set between those two steps, and the lobby
 * group is expected to be there right after the first Instance().
 */
#include "game/audio/SimpleAudio.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/core/PlayerPrefs.h"
#include "game/audio/testing/AudioRig.h"

using game_testing::AudioRig;

namespace {

engine::audio::MixerSettings SimpleMixer() {
    engine::audio::MixerSettings s;
    // Four different levels, none of them 0 dB, so a value read back after unmuting can only be
    // that group's own configured one.
    s.groups = {{"Sfx", -2.f}, {"Voice", -3.f}, {"Music", -4.f}, {"LobbyMusic", -5.f}};
    return s;
}

class SimpleAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend is process-wide state; a new one per test keeps a mute flag saved by one
        // test out of the next.
        engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPlayerPrefsBackend>());
        SimpleAudio::mixerResource = nullptr;
    }
    // The mixer belongs to a rig local to the test body, which is gone by now, so the static
    // pointer must not outlive it.
    void TearDown() override { SimpleAudio::mixerResource = nullptr; }
};

TEST_F(SimpleAudioTest, WithoutAMixerTheEffectsStateAppliedLastSetsTheListenerVolume) {
    AudioRig rig;
    // Written before the first Instance(), so the component meets the flag as a saved setting and
    // not through its setter.
    engine::PlayerPrefs::SetInt("IsMusicMute", 1);
    SimpleAudio* audio = SimpleAudio::Instance();
    EXPECT_EQ(audio->gameObject()->name(), "SimpleAudio");
    EXPECT_EQ(SimpleAudio::Instance(), audio);
    EXPECT_TRUE(SimpleAudio::IsMusicMute());
    EXPECT_FALSE(SimpleAudio::IsSfxMute());
    // Music is muted, yet the listener stays at 1: without a mixer both states drive this one
    // volume, and the unmuted effects state has the last word.
    EXPECT_FLOAT_EQ(rig.engine.listenerVolume(), 1.f);
    SimpleAudio::SetIsSfxMute(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PP_IsSfxMute"), 1);
    EXPECT_FLOAT_EQ(rig.engine.listenerVolume(), 0.f);
}

TEST_F(SimpleAudioTest, WithTheMixerMutingSetsMinus80AndUnmutingRestores) {
    AudioRig rig(SimpleMixer());
    SimpleAudio::mixerResource = &rig.engine.mixer();
    SimpleAudio::Instance();
    ASSERT_NE(SimpleAudio::lobbyMixerGroup, nullptr);
    EXPECT_EQ(SimpleAudio::lobbyMixerGroup->name(), "LobbyMusic");
    SimpleAudio::SetIsMusicMute(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsMusicMute"), 1);
    EXPECT_FLOAT_EQ(rig.Param("Music"), -80.f);
    EXPECT_FLOAT_EQ(rig.Param("LobbyMusic"), -80.f);
    EXPECT_FLOAT_EQ(rig.Param("Sfx"), -2.f);
    SimpleAudio::SetIsMusicMute(false);
    EXPECT_FLOAT_EQ(rig.Param("Music"), -4.f);
    EXPECT_FLOAT_EQ(rig.Param("LobbyMusic"), -5.f);
    SimpleAudio::SetIsSfxMute(true);
    EXPECT_FLOAT_EQ(rig.Param("Sfx"), -80.f);
    EXPECT_FLOAT_EQ(rig.Param("Voice"), -80.f);
    // With a mixer the muting stays in the groups, so the listener keeps its 1 where the mixerless
    // test ends at 0.
    EXPECT_FLOAT_EQ(rig.engine.listenerVolume(), 1.f);
}

TEST_F(SimpleAudioTest, MusicPreviewAndLobby) {
    AudioRig rig;
    SimpleAudio* audio = SimpleAudio::Instance();
    auto song = AudioRig::Clip(40.f);
    auto lobby = AudioRig::Clip(5.f);
    EXPECT_FLOAT_EQ(audio->GetMusicProgress(), 0.f);
    audio->PlayLobbyMusic(lobby);
    audio->PlayMusicPreview(song);
    // A preview starts inside the song: 10 s into a clip of 40 s, hence the progress of 10 / 40 =
    // 0.25.
    EXPECT_FLOAT_EQ(audio->GetMusicPlayTime(), 10.f);
    EXPECT_FLOAT_EQ(audio->GetMusicProgress(), 0.25f);
    EXPECT_TRUE(audio->IsMusicPlaying(song));
    EXPECT_FALSE(audio->IsMusicPlaying(lobby));
    audio->StopMusic();
    audio->PlayLobbyMusic(lobby);
    rig.Seconds(6.f);  // the lobby loops
    EXPECT_TRUE(audio->gameObject()->GetComponents<engine::audio::AudioSourceComponent>()[1]->isPlaying());
    audio->PlayMusic(song);
    // Full playback starts at 0, unlike the preview, and silences the lobby source, the second one
    // on the object.
    EXPECT_FLOAT_EQ(audio->GetMusicPlayTime(), 0.f);
    EXPECT_FALSE(audio->gameObject()->GetComponents<engine::audio::AudioSourceComponent>()[1]->isPlaying());
}

TEST_F(SimpleAudioTest, EffectSourcesAreReused) {
    AudioRig rig;
    SimpleAudio* audio = SimpleAudio::Instance();
    auto clip = AudioRig::Clip(0.2f);
    audio->PlaySFX(clip, SimpleAudio::AudioOutput::Sfx);
    // Longer than the 0.2 s clip, so the source has finished and waits, disabled, in the pool.
    rig.Seconds(0.5f);
    ASSERT_EQ(audio->sources.size(), 1u);
    auto* first = audio->sources.front();
    EXPECT_FALSE(first->enabled());
    audio->PlaySFX(std::vector<SimpleAudio::Clip>{clip}, SimpleAudio::AudioOutput::Voice);
    EXPECT_TRUE(audio->sources.empty());
    EXPECT_TRUE(first->isPlaying());
    audio->PlaySFX(std::vector<SimpleAudio::Clip>{}, SimpleAudio::AudioOutput::Sfx);
    audio->PlaySFX(nullptr, SimpleAudio::AudioOutput::Sfx);
    // The only source is still busy and the pool is empty, so a count of 1 shows that an empty
    // list and a null clip claim no source.
    EXPECT_EQ(audio->gameObject()->GetComponents<engine::audio::AudioSourceComponent>().size(), 1u);
}

}  // namespace
