/*
 * Runs the controller against a rig that holds a world and an audio engine, stepping time by
 * frames or seconds and reading back mixer parameters, source state and counters. The fixture
 * calls Init itself, while Start waits for the first frame, so a test can install switches in
 * between. Preview tests add two songs and count start and end actions. The last test runs without
 * the rig, to show that the calls work with no engine.
 */
#include "game/audio/AudioController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "framework/GameSystem/ApplicationController.h"
#include "game/audio/SimpleSFXPlayer.h"
#include "engine/audio/testing/ToneFiles.h"
#include "game/audio/testing/AudioRig.h"

using game_testing::AudioRig;
using Output = AudioController::AudioOutput;

namespace {

class AudioControllerTest : public ::testing::Test {
protected:
    // The switches are static and would leak from one test to the next, so they are cleared here
    // and again in TearDown.
    void SetUp() override {
        AudioController::switches = {};
        go = rig.world.CreateGameObject("Audio");
        audio = go->AddComponent<AudioController>();
        // Has to exist before Init, or the line it logs would be missed.
        engine::LogCapture log;
        audio->Init();
        initLogged = log.Contains(engine::LogLevel::Info, "AudioController init");
        // 20 s long, so the random lobby start falls between 0 and 16 s.
        audio->defaultClip = AudioRig::Clip(20.f, 0.05f, 48000, "lobby");
    }
    void TearDown() override { AudioController::switches = {}; }

    AudioRig rig;
    engine::GameObject* go = nullptr;
    AudioController* audio = nullptr;
    bool initLogged = false;
};

TEST_F(AudioControllerTest, InitFindsGroupsVolumesBufferAndHooks) {
    EXPECT_TRUE(initLogged);
    ASSERT_NE(AudioController::musicMixerGroup, nullptr);
    EXPECT_EQ(AudioController::musicMixerGroup->name(), "Music");
    EXPECT_EQ(AudioController::lobbyMixerGroup->name(), "Lobby");
    EXPECT_EQ(AudioController::sfxMixerGroup->name(), "Sfx");
    EXPECT_EQ(AudioController::voiceMixerGroup->name(), "Voice");
    // The four levels differ, so a volume read under the wrong name would show.
    EXPECT_FLOAT_EQ(audio->oriVolumeSFX, -3.f);
    EXPECT_FLOAT_EQ(audio->oriVolumeVoice, -4.f);
    EXPECT_FLOAT_EQ(audio->oriVolumeMusic, -5.f);
    EXPECT_FLOAT_EQ(audio->oriVolumeLobby, -6.f);
    EXPECT_EQ(AudioController::bufferSize, 384);
    ASSERT_TRUE(audio->lowLatencySource);
    EXPECT_EQ(audio->lowLatencySource->maxPlayers(), 128);

    // UI controls sound through the controller's effects.
    ASSERT_TRUE(SimpleSFXPlayer::OnPlaySfx);
    SimpleSFXPlayer::OnPlaySfx(AudioRig::Clip(0.5f));
    // Exactly one source: Init makes none, and the music and lobby sources appear only when asked
    // for.
    ASSERT_EQ(go->GetComponents<engine::audio::AudioSourceComponent>().size(), 1u);
    auto* src = go->GetComponent<engine::audio::AudioSourceComponent>();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->outputAudioMixerGroup(), AudioController::sfxMixerGroup);
}

TEST_F(AudioControllerTest, SwitchesMuteAtMinus80AndRestoreTheConfiguredVolumes) {
    bool music = false, sfx = false;
    std::function<void(int, bool)> changed;
    engine::Event<int, bool> event;
    // Both answers are false at the first frame, so Start must mute everything.
    AudioController::switches.isOn = [&](SoundSwitch s) { return s == SoundSwitch::Music ? music : sfx; };
    AudioController::switches.subscribe = [&](std::function<void(int, bool)> h) { return event.Connect(std::move(h)); };
    // Start runs within this frame, which is why the switches are installed before it.
    rig.Frame();  // the stored switches apply before the first frame
    EXPECT_FLOAT_EQ(rig.Param("Music"), -80.f);
    EXPECT_FLOAT_EQ(rig.Param("Lobby"), -80.f);
    EXPECT_FLOAT_EQ(rig.Param("Sfx"), -80.f);
    EXPECT_FLOAT_EQ(rig.Param("Voice"), -80.f);
    // Hit sounds do not pass the mixer groups, so their gain is checked on its own.
    EXPECT_FLOAT_EQ(audio->lowLatencyVolume, 0.f);

    event.Invoke(static_cast<int>(SoundSwitch::Music), true);
    EXPECT_FLOAT_EQ(rig.Param("Music"), -5.f);
    EXPECT_FLOAT_EQ(rig.Param("Lobby"), -6.f);
    EXPECT_FLOAT_EQ(rig.Param("Sfx"), -80.f);
    // This number matches neither switch, so the effects must stay muted.
    event.Invoke(2 /* vibration */, true);
    EXPECT_FLOAT_EQ(rig.Param("Sfx"), -80.f);

    // A hit sound made while effects are off keeps its silence; one made after switching on sounds.
    auto hit = AudioRig::Clip(0.5f);
    audio->TryPlaySFX_LowLatency(hit, Output::Sfx);
    EXPECT_FLOAT_EQ(audio->lowLatencyClipPlayer->volume(), 0.f);
    event.Invoke(static_cast<int>(SoundSwitch::SFX), true);
    EXPECT_FLOAT_EQ(rig.Param("Sfx"), -3.f);
    EXPECT_FLOAT_EQ(rig.Param("Voice"), -4.f);
    // Kept because the next hit replaces lowLatencyClipPlayer.
    auto first = audio->lowLatencyClipPlayer;
    audio->TryPlaySFX_LowLatency(hit, Output::Sfx);
    EXPECT_FLOAT_EQ(first->volume(), 0.f);
    EXPECT_FLOAT_EQ(audio->lowLatencyClipPlayer->volume(), 1.f);

    // The subscription ends with the controller.
    rig.world.Destroy(go);
    // The frame lets the destruction take effect, and OnDestroy then drops the connection.
    rig.Frame();
    EXPECT_EQ(event.Count(), 0u);
}

TEST_F(AudioControllerTest, MusicPlayTimeIsSamplesOverRateLessHalfTheBufferDelay) {
    EXPECT_FLOAT_EQ(audio->GetMusicPlayTime(), 0.f);  // no clip yet
    EXPECT_FLOAT_EQ(audio->musicBufferDelay, 0.f);
    // The clip's 44100 Hz differs from the output's 48000, so a mix-up of the two rates would
    // show: the position uses the first, the delay the second.
    audio->PlayMusic(AudioRig::Clip(30.f, 0.1f, 44100));
    EXPECT_FLOAT_EQ(audio->musicBufferDelay, 384.f / 48000.f);
    rig.Seconds(1.f);
    // Half of the 0.008 s delay is 0.004.
    const float expected = static_cast<float>(audio->GetMusicAudioSource()->timeSamples()) / 44100.f - 0.004f;
    EXPECT_FLOAT_EQ(audio->GetMusicPlayTime(), expected);
    EXPECT_NEAR(audio->GetMusicPlayTime(), 1.f - 0.004f, 1e-4f);
    EXPECT_TRUE(audio->IsMusicPlaying());

    audio->PauseMusic();
    rig.Seconds(0.5f);
    EXPECT_FALSE(audio->IsMusicPlaying());
    // Half a second passed while paused, yet the clock still reads 1 - 0.004.
    EXPECT_NEAR(audio->GetMusicPlayTime(), 0.996f, 1e-4f);
    audio->ResumeMusic();
    rig.Seconds(0.5f);
    EXPECT_NEAR(audio->GetMusicPlayTime(), 1.496f, 1e-4f);
    audio->SetMusicProgress(6.f);  // a continue rewinds the music
    // 6 - 0.004: a seek moves the clock at once, without a frame.
    EXPECT_NEAR(audio->GetMusicPlayTime(), 5.996f, 1e-4f);
    rig.Seconds(0.2f);
    EXPECT_NEAR(audio->GetMusicPlayTime(), 6.196f, 1e-4f);
    audio->StopMusic();
    EXPECT_FALSE(audio->IsMusicPlaying());
    // Stopping takes the position back to sample 0, which leaves only the delay term.
    EXPECT_NEAR(audio->GetMusicPlayTime(), -0.004f, 1e-6f);
}

TEST_F(AudioControllerTest, StreamedSongKeepsTheClockFromItsFile) {
    engine::audio::testing::TempDir dir;
    const std::string path = dir.File("song.ogg");
    // A 3 s stereo file; the seek to 2.5 below leaves half a second to play.
    ASSERT_TRUE(engine::audio::testing::WriteTone(path, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 3.0, 2, 44100));
    auto song = engine::audio::AudioClip::Load(path, engine::audio::AudioClipLoadType::Streaming);
    ASSERT_TRUE(song) << song.error;
    audio->PlayMusic(song.clip);
    rig.Seconds(1.f);
    EXPECT_NEAR(audio->GetMusicPlayTime(), 0.996f, 1e-4f);
    audio->SetMusicProgress(2.5f);
    rig.Seconds(0.2f);
    EXPECT_NEAR(audio->GetMusicPlayTime(), 2.696f, 1e-4f);
    // 2.7 + 0.5 passes the end at 3 s, so the source has stopped by itself.
    rig.Seconds(0.5f);
    EXPECT_FALSE(audio->IsMusicPlaying());
}

TEST_F(AudioControllerTest, GameMusicStopsTheLobbyMusic) {
    audio->PlayLobbyMusic(false);
    auto* lobby = audio->GetLobbyMusicAudioSource();
    EXPECT_TRUE(lobby->isPlaying());
    EXPECT_TRUE(lobby->loop());
    EXPECT_EQ(lobby->outputAudioMixerGroup(), AudioController::lobbyMixerGroup);
    EXPECT_EQ(audio->GetMusicAudioSource()->outputAudioMixerGroup(), AudioController::musicMixerGroup);
    audio->PlayMusic(AudioRig::Clip(5.f));
    EXPECT_FALSE(lobby->isPlaying());
}

TEST_F(AudioControllerTest, LobbyMusicStartsInTheFirst80PercentAndIsNotRestarted) {
    // The start is random, so it is tried 20 times. Each try stops the lobby first, because
    // PlayLobbyMusic returns early while it plays.
    for (int i = 0; i < 20; ++i) {
        audio->StopLobbyMusic();
        audio->PlayLobbyMusic(false);
        const float t = audio->GetLobbyMusicAudioSource()->time();
        EXPECT_GE(t, 0.f);
        EXPECT_LE(t, 0.8f * 20.f);
    }
    const float at = audio->GetLobbyMusicAudioSource()->time();
    rig.Seconds(1.f);
    audio->PlayLobbyMusic(true);  // already playing: nothing, not even the fade
    EXPECT_NEAR(audio->GetLobbyMusicAudioSource()->time(), std::fmod(at + 1.f, 20.f), 1e-3f);
    // A fade would have set the volume to 0 at once, so 1 shows that none began.
    EXPECT_FLOAT_EQ(audio->GetLobbyMusicAudioSource()->volume(), 1.f);
}

TEST_F(AudioControllerTest, LobbyFadeInSwellsVolumeAndPitchFromZero) {
    audio->PlayLobbyMusic(true);
    auto* lobby = audio->GetLobbyMusicAudioSource();
    // Silent already before the first frame, so no full-volume block slips out ahead of the fade.
    EXPECT_FLOAT_EQ(lobby->volume(), 0.f);
    EXPECT_FLOAT_EQ(lobby->pitch(), 0.f);
    // 0.25 of 0.5 s is progress 0.5, and the sine ease gives sin(pi/4), about 0.707.
    rig.Frame(0.25f);
    const float half = std::sin(std::numbers::pi_v<float> / 4.f);
    EXPECT_NEAR(lobby->volume(), half, 1e-5f);
    EXPECT_NEAR(lobby->pitch(), half, 1e-5f);
    rig.Frame(0.25f);
    EXPECT_FLOAT_EQ(lobby->volume(), 1.f);
    EXPECT_FLOAT_EQ(lobby->pitch(), 1.f);
}

TEST_F(AudioControllerTest, LowPassTweensTo3200OnceAndOpensAtOnce) {
    EXPECT_FLOAT_EQ(rig.Param("LowPass"), 22000.f);
    audio->TweenLowpass(true, true);
    rig.Frame(0.25f);
    // Halfway in time the cut-off has gone 0.707 of the way: 22000 - 18800 * 0.707 is about 8706.
    EXPECT_NEAR(rig.Param("LowPass"), 22000.f + (3200.f - 22000.f) * std::sin(std::numbers::pi_v<float> / 4.f), 0.5f);
    rig.Seconds(0.5f);
    EXPECT_FLOAT_EQ(rig.Param("LowPass"), 3200.f);

    // Already at 3200: the second call leaves it be.
    rig.engine.mixer().SetFloat("LowPass", 3200.f);
    audio->TweenLowpass(true, false);
    rig.Frame(0.1f);
    EXPECT_FLOAT_EQ(rig.Param("LowPass"), 3200.f);

    audio->TweenLowpass(false, true);
    EXPECT_FLOAT_EQ(rig.Param("LowPass"), 22000.f);

    // Opened while a tween still runs: it stays open.
    audio->TweenLowpass(true, true);
    // Far enough in for the tween to be running, well short of its 0.5 s.
    rig.Frame(0.1f);
    audio->TweenLowpass(false, true);
    // Longer than the whole tween, so one that survived the opening would have pulled the cut-off
    // down by now.
    rig.Seconds(1.f);
    EXPECT_FLOAT_EQ(rig.Param("LowPass"), 22000.f);
}

// Adds two long songs and separate end counters, so a test can tell whose end action ran.
class PreviewTest : public AudioControllerTest {
protected:
    int starts = 0, ends = 0, otherEnds = 0;
    std::shared_ptr<engine::audio::AudioClip> song = AudioRig::Clip(60.f, 0.1f, 48000, "song");
    std::shared_ptr<engine::audio::AudioClip> other = AudioRig::Clip(60.f, 0.1f, 48000, "other");
    void Preview(const std::shared_ptr<engine::audio::AudioClip>& clip, int* endCounter) {
        // The counter is passed by pointer so that each song's end action adds to its own count.
        audio->PreviewMusic(clip, 12.f, [this] { ++starts; }, [endCounter] { ++*endCounter; });
    }
};

TEST_F(PreviewTest, PlaysTenSecondsThenRunsItsEndAndBringsBackTheLobby) {
    audio->PlayLobbyMusic(false);
    Preview(song, &ends);
    // No frame has passed: the routine runs up to its first wait inside PreviewMusic.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(audio->lastPreview, song);
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_NEAR(audio->GetMusicAudioSource()->time(), 12.f, 1e-4f);
    EXPECT_FALSE(audio->GetLobbyMusicAudioSource()->isPlaying());

    // Stops just short of the 10 s limit; the 0.3 s further on crosses it.
    rig.Seconds(9.8f);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(audio->IsMusicPlaying());
    rig.Seconds(0.3f);
    // Once from the sequence and once more from StopPreviewMusic, which runs the kept end action.
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(audio->IsMusicPlaying());
    EXPECT_TRUE(audio->GetLobbyMusicAudioSource()->isPlaying());
    EXPECT_EQ(audio->lastPreview, nullptr);
    // The handle stays after a natural end, so only IsRunning tells that the preview is over.
    EXPECT_FALSE(audio->previewMusicRoutine->IsRunning());

    // The kept end action runs once more when the next preview begins.
    Preview(other, &otherEnds);
    EXPECT_EQ(ends, 3);
}

TEST_F(PreviewTest, SecondTapOnTheSameSongStopsItsPreview) {
    audio->PlayLobbyMusic(false);
    Preview(song, &ends);
    rig.Seconds(2.f);
    Preview(song, &ends);
    // The second tap starts nothing, so its start action is not called.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 2);  // the tap's own end action, then the kept one from StopPreviewMusic
    EXPECT_FALSE(audio->IsMusicPlaying());
    EXPECT_TRUE(audio->GetLobbyMusicAudioSource()->isPlaying());
    // Outlasts the preview's full length, so a routine still alive would have raised the count.
    rig.Seconds(10.f);
    EXPECT_EQ(ends, 2);
}

TEST_F(PreviewTest, AnotherSongEndsThePreviousPreviewAndStartsAnew) {
    Preview(song, &ends);
    rig.Seconds(5.f);
    Preview(other, &otherEnds);
    // One call only: the stopped routine never reaches its end, and the new one runs the kept
    // action as it begins.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(audio->GetMusicAudioSource()->clip(), other);
    rig.Seconds(9.f);
    EXPECT_EQ(otherEnds, 0);  // the new preview has its own 10 s
    // 10.2 s into the second preview, though 15.2 s after the first one began.
    rig.Seconds(1.2f);
    EXPECT_EQ(otherEnds, 2);
}

TEST_F(PreviewTest, AGameStartedMeanwhileKeepsTheMusicAndSkipsTheEnd) {
    ZelkorGames::GameSystem::ApplicationController app;
    // The static points at a local object, so it must be cleared before this test returns.
    ZelkorGames::GameSystem::ApplicationController::Instance = &app;
    Preview(song, &ends);
    rig.Seconds(1.f);
    app.SetIsInGame(true);
    // Well past the 10 s limit, so a preview still counting would have stopped the music.
    rig.Seconds(12.f);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_FALSE(audio->previewMusicRoutine->IsRunning());
    ZelkorGames::GameSystem::ApplicationController::Instance = nullptr;
}

TEST_F(AudioControllerTest, EffectsReuseTheirSourcesAndGoToTheirGroup) {
    auto clip = AudioRig::Clip(0.25f);
    // Null and empty input return before a source is asked for, so none is added.
    audio->PlaySFX(nullptr, Output::Sfx);
    audio->PlaySFX(std::vector<AudioController::Clip>{}, Output::Sfx);
    EXPECT_TRUE(go->GetComponents<engine::audio::AudioSourceComponent>().empty());

    audio->PlaySFX(clip, Output::Voice);
    auto* first = go->GetComponent<engine::audio::AudioSourceComponent>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->outputAudioMixerGroup(), AudioController::voiceMixerGroup);
    // Twice the clip's length, enough for the routine to clear the source and return it.
    rig.Seconds(0.5f);
    EXPECT_FALSE(first->enabled());
    EXPECT_EQ(first->clip(), nullptr);
    ASSERT_EQ(audio->sources.size(), 1u);

    audio->PlaySFX(clip, Output::Sfx);  // takes the same source again
    EXPECT_EQ(go->GetComponents<engine::audio::AudioSourceComponent>().size(), 1u);
    EXPECT_TRUE(first->enabled());
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(first->outputAudioMixerGroup(), AudioController::sfxMixerGroup);
    // Overlapping effects grow the pool.
    audio->PlaySFX(std::vector<AudioController::Clip>{clip, clip}, Output::Sfx);
    audio->PlaySFX_UIFail();  // no clip set: nothing
    // The first source still sounds, so the pool is empty and the random pick needs a second one.
    EXPECT_EQ(go->GetComponents<engine::audio::AudioSourceComponent>().size(), 2u);
    rig.Seconds(0.5f);
    // Both sources are idle again once their sounds have ended.
    EXPECT_EQ(audio->sources.size(), 2u);
}

TEST_F(AudioControllerTest, HitSoundsConvertOnceAndLeaveTheStreamWhenPlayed) {
    auto hit = AudioRig::Clip(0.05f, 0.1f, 44100);
    audio->TryPlaySFX_LowLatency(nullptr, Output::Sfx);
    EXPECT_EQ(audio->lowLatencyClipPlayer, nullptr);
    // The clip lasts 0.05 s and each frame 0.1 s, so every hit ends before the next. 400 hits
    // would pass the cap of 128 if finished players kept their places.
    for (int i = 0; i < 400; ++i) {
        audio->TryPlaySFX_LowLatency(hit, Output::Sfx);
        ASSERT_TRUE(audio->lowLatencyClipPlayer) << "hit " << i;
        rig.Frame(0.1f);
    }
    // One entry for 400 hits: they all found the first conversion by the clip's ID.
    EXPECT_EQ(audio->lowLatencyClips.size(), 1u);
    EXPECT_EQ(audio->lowLatencySource->activePlayers(), 0);
    // A burst past the cap: the 129th is refused while 128 still sound.
    for (int i = 0; i < 128; ++i) audio->TryPlaySFX_LowLatency(hit, Output::Sfx);
    EXPECT_EQ(audio->lowLatencySource->activePlayers(), 128);
    audio->TryPlaySFX_LowLatency(hit, Output::Sfx);
    // The refused hit overwrites the last player with null.
    EXPECT_EQ(audio->lowLatencyClipPlayer, nullptr);
}

}  // namespace

namespace {

// A program that has not installed an audio engine still runs every sound call, silently.
TEST(AudioControllerWithoutEngine, EveryCallIsSilentAndSafe) {
    // No rig object is made here, only its static clip helper is used.
    engine::Time::Reset();
    engine::World world;
    auto* audio = world.CreateGameObject("Audio")->AddComponent<AudioController>();
    audio->Init();
    auto clip = AudioRig::Clip(0.1f);
    audio->PlayMusic(clip);
    EXPECT_FALSE(audio->IsMusicPlaying());
    // With no output rate the delay is 0, so the time is exactly 0 and not slightly negative.
    EXPECT_FLOAT_EQ(audio->GetMusicPlayTime(), 0.f);
    audio->PlaySFX(clip, Output::Sfx);
    audio->TryPlaySFX_LowLatency(clip, Output::Sfx);
    audio->TweenLowpass(true, true);
    audio->PlayLobbyMusic(true);
    // Null actions are skipped by Call.
    audio->PreviewMusic(clip, 0.f, nullptr, nullptr);
    engine::Time::BeginFrame(0.1f);
    world.Tick();
    // Nothing plays without an engine, so the effect's routine does not wait for an end and its
    // source goes to the pool.
    EXPECT_EQ(audio->sources.size(), 1u);
    world.Shutdown();
}

}  // namespace
