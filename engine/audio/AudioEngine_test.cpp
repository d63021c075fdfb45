/*
 * Runs the audio engine from sources and voices through the mixer groups to the output, checking
 * rendered samples against reported positions. Most tests use a rig on a null device that renders
 * when the test calls Update, so frame counts are exact and nothing has to sleep. Constant clips
 * let gains be read straight off the output, and ramps do the same for positions. Two tests need
 * real-time position estimates instead: one pulls blocks by hand under a fake clock, the other
 * opens an SDL device and polls it.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/audio/Voices.h"
#include "engine/audio/testing/ManualRealTimeDevice.h"
#include "engine/audio/testing/ToneFiles.h"

namespace engine::audio {
namespace {

using testing::TempDir;
using testing::ToneSamples;

std::shared_ptr<AudioClip> Constant(float value, std::int64_t frames, int rate = 48000, int channels = 1) {
    return AudioClip::FromSamples("constant", std::vector<float>(static_cast<size_t>(frames * channels), value),
                                  channels, rate);
}

// A clip whose sample i holds i, so the output tells which frames were read.
std::shared_ptr<AudioClip> Ramp(std::int64_t frames, int rate = 48000) {
    // Floats hold whole numbers exactly up to 2^24, far above the ramp lengths used here, so
    // samples can be compared with frame numbers.
    std::vector<float> s(static_cast<size_t>(frames));
    for (std::int64_t i = 0; i < frames; ++i) s[static_cast<size_t>(i)] = static_cast<float>(i);
    return AudioClip::FromSamples("ramp", std::move(s), 1, rate);
}

// A null-device engine whose rendered output the test can read.
struct NullRig {
    // Owned by the engine; this raw pointer only gives access to it. It must be declared before
    // engine, because members initialise in declaration order and the engine's initialiser wraps
    // this pointer.
    NullAudioDevice* device;
    AudioEngine engine;
    std::vector<float> out;  // interleaved stereo of everything rendered

    explicit NullRig(const MixerSettings& mixer = Unlimited())
        : device(new NullAudioDevice()), engine(std::unique_ptr<AudioDevice>(device), mixer) {
        // n counts frames, so the block holds 2 * n floats. The lambda captures this, so a rig
        // must stay at the address where it was built.
        device->SetSink([this](const float* s, int n) { out.insert(out.end(), s, s + 2 * n); });
        std::string error;
        EXPECT_TRUE(engine.Start(error)) << error;
    }
    // Turns a frame count into the seconds Update expects. The added nanosecond is about 0.00005
    // of a frame and offsets a quotient that rounds to just below n frames.
    void Frames(int n) { engine.Update(static_cast<float>(n) / 48000.f + 1e-9f); }
    // The tests read positions off ramps whose samples are their frame numbers: nothing may limit them.
    static MixerSettings Unlimited() {
        MixerSettings m = MixerSettings::Default();
        m.limitOutput = false;
        return m;
    }
    // The index counts from the first frame the rig ever rendered, not from the latest Frames
    // call: after Frames(1000) and Frames(500), the next call's output begins at 1500.
    float Left(size_t frame) const { return out[2 * frame]; }
    float Right(size_t frame) const { return out[2 * frame + 1]; }
};

TEST(NullDevice, RendersExactlyWhatTheFrameClockCovers) {
    NullRig rig;
    // Each step is worth 800 frames, but 1/60 has no exact float value, so the total also shows
    // that no frame is lost or gained to rounding over the 60 steps.
    for (int i = 0; i < 60; ++i) rig.engine.Update(1.f / 60.f);
    EXPECT_EQ(rig.engine.renderedFrames(), 48000);
    EXPECT_EQ(rig.out.size(), 96000u);
}

// The game's output: sources that add up past full scale come out within it.
TEST(NullDevice, TheGamesOutputStaysWithinFullScale) {
    // The default settings keep the limiter on, unlike the rig's own default. The two clips add up
    // to 0.8 + 0.7 = 1.5.
    NullRig rig(MixerSettings::Default());
    auto a = rig.engine.CreateSource();
    auto b = rig.engine.CreateSource();
    a->SetClip(Constant(0.8f, 4800));
    b->SetClip(Constant(0.7f, 4800));
    a->Play();
    b->Play();
    rig.Frames(2400);
    float peak = 0.f;
    for (float v : rig.out) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 1.f);
    // The lower bound rules out passing by turning the whole output far down.
    EXPECT_GT(peak, 0.9f);
}

// Nobody hears the device: every source, stream and voice moves on exactly as when mixed, the output reads as
// silence, and a sink set later is heard again.
TEST(NullDevice, UnheardKeepsTheSameTimeWithoutMixing) {
    TempDir dir;
    const std::string path = dir.File("song.flac");
    ASSERT_TRUE(testing::WriteTone(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0.5, 2, 48000, 300.0));
    auto streamed = AudioClip::Load(path, AudioClipLoadType::Streaming);
    ASSERT_TRUE(streamed);

    // What the two runs are compared on. Four sources over 120 updates give 480 positions and 480
    // flags, pushed in the same order in both runs.
    struct Run {
        std::vector<std::int64_t> positions;
        std::vector<bool> playing;
        int voices = 0;
        std::vector<float> history;
    };
    auto run = [&](bool heard) {
        NullRig rig;
        if (!heard) {
            // The rig installed a sink when it was built. It has to come off, since a listening
            // sink is what makes the device heard again further down.
            rig.device->SetSink(nullptr);
            rig.device->SetHeard(false);
        }
        std::vector<std::shared_ptr<AudioSource>> sources;
        for (int i = 0; i < 4; ++i) sources.push_back(rig.engine.CreateSource());
        sources[0]->SetClip(Ramp(30000, 24000));  // resampled, ends
        // The step is 1.5 * 24000 / 48000 = 0.75 clip frames per output frame, so the 30000 frames
        // run out after 40000 of the 96000 rendered, and fractional positions are covered too.
        sources[0]->SetPitch(1.5f);
        sources[1]->SetClip(Constant(0.25f, 7000));
        // 7000 does not divide the 800 frames of an update evenly, so the loop point falls inside
        // blocks.
        sources[1]->SetLoop(true);
        sources[2]->SetClip(streamed.clip);  // streamed, ends
        sources[3]->SetClip(streamed.clip);
        sources[3]->SetLoop(true);
        for (auto& s : sources) s->Play();
        auto voices = rig.engine.CreateVoiceStream(8);
        std::string error;
        auto clip = VoiceClip::Create(*Constant(0.5f, 5000), 48000, error);
        Run r;
        for (int frame = 0; frame < 120; ++frame) {
            if (frame % 30 == 0) voices->Play(clip, 1.f);
            // Seeks the looping stream mid-run. With 24000 frames in the clip it wraps 4000 frames
            // later, which covers a seek and a loop close together.
            if (frame == 50) sources[3]->SetTimeSamples(20000);
            rig.engine.Update(1.f / 60.f);
            for (auto& s : sources) {
                r.positions.push_back(s->timeSamples());
                r.playing.push_back(s->isPlaying());
            }
        }
        r.voices = voices->activePlayers();
        EXPECT_EQ(rig.engine.renderedFrames(), 96000);
        r.history.resize(256);
        // Reads back the latest 256 samples of channel 0, which the unheard run must report as
        // zeros.
        rig.engine.GetOutputData(r.history.data(), 256, 0);
        return r;
    };
    const Run heard = run(true), unheard = run(false);
    EXPECT_EQ(heard.positions, unheard.positions);
    EXPECT_EQ(heard.playing, unheard.playing);
    EXPECT_EQ(heard.voices, unheard.voices);
    // Two sources loop and still sound at the end, so the heard history is not silent; without
    // this check the comparison with zeros below would prove little.
    EXPECT_NE(heard.history, std::vector<float>(256, 0.f));
    EXPECT_EQ(unheard.history, std::vector<float>(256, 0.f));

    // The same device heard again once a sink listens: what it renders now is mixed.
    NullRig rig;
    rig.device->SetSink(nullptr);
    rig.device->SetHeard(false);
    auto src = rig.engine.CreateSource();
    src->SetClip(Constant(0.25f, 48000));
    src->Play();
    rig.Frames(1000);
    // Prefilled with ones, so the zeros expected below must have been written by the call.
    std::vector<float> spectrum(64, 1.f);
    rig.engine.GetSpectrumData(spectrum.data(), 64, 0, FFTWindow::Hanning);
    EXPECT_EQ(spectrum, std::vector<float>(64, 0.f)) << "silence has an empty spectrum";
    std::vector<float> out;
    rig.device->SetSink([&out](const float* s, int n) { out.insert(out.end(), s, s + 2 * n); });
    rig.Frames(1000);
    // Only the second 1000 frames reached the new sink, yet the position below counts all 2000.
    ASSERT_EQ(out.size(), 2000u);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_EQ(src->timeSamples(), 2000);
}

// A streamed clip passed over unheard (its samples never copied) sounds as it would have once a sink listens,
// before its end and after it has looped.
TEST(NullDevice, AStreamHeardAfterPassingUnheardPlaysItsOwnSamples) {
    TempDir dir;
    const std::string path = dir.File("song.flac");
    ASSERT_TRUE(testing::WriteTone(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0.5, 2, 48000, 300.0));
    auto streamed = AudioClip::Load(path, AudioClipLoadType::Streaming);
    ASSERT_TRUE(streamed);
    struct Case {
        bool loop;
        int unheardFrames;
    };
    // The clip has 24000 frames: 4800 stays well before its end, while 30000 has passed the loop
    // point once.
    for (const Case c : {Case{false, 4800}, Case{true, 30000}}) {
        SCOPED_TRACE(c.unheardFrames);
        NullRig heard;
        auto a = heard.engine.CreateSource();
        a->SetClip(streamed.clip);
        a->SetLoop(c.loop);
        a->Play();
        heard.Frames(c.unheardFrames);
        heard.Frames(4800);

        NullRig rig;
        rig.device->SetSink(nullptr);
        rig.device->SetHeard(false);
        auto b = rig.engine.CreateSource();
        b->SetClip(streamed.clip);
        b->SetLoop(c.loop);
        b->Play();
        rig.Frames(c.unheardFrames);
        // The first source has rendered 4800 frames more. When looping it stands at 34800,
        // reported as 10800, and this one at 30000, reported as 6000: the read position of a
        // stream runs on, and only the reported one is wrapped to the clip.
        EXPECT_EQ(b->timeSamples(), a->timeSamples() - 4800);
        std::vector<float> out;
        rig.device->SetSink([&out](const float* s, int n) { out.insert(out.end(), s, s + 2 * n); });
        rig.Frames(4800);
        ASSERT_EQ(out.size(), 9600u);
        ASSERT_EQ(heard.out.size(), static_cast<size_t>(2 * (c.unheardFrames + 4800)));
        // The last 9600 floats are the 4800 stereo frames that both rigs rendered over the same
        // stretch of the clip.
        const std::vector<float> expected(heard.out.end() - 9600, heard.out.end());
        // Exact equality is possible because Mix seeks the decoder to the read position modulo the
        // clip length, here 30000 % 24000 = 6000, before it copies samples again.
        EXPECT_EQ(out, expected);
        EXPECT_NE(out, std::vector<float>(9600, 0.f));
    }
}

TEST(SourcePosition, PlayPauseResumeSeekStop) {
    NullRig rig;
    auto src = rig.engine.CreateSource();
    src->SetClip(Ramp(48000));
    EXPECT_EQ(src->timeSamples(), 0);
    src->Play();
    rig.Frames(1000);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->timeSamples(), 1000);
    EXPECT_FLOAT_EQ(rig.Left(999), 999.f);

    src->Pause();
    rig.Frames(500);
    EXPECT_EQ(src->timeSamples(), 1000);
    EXPECT_FALSE(src->isPlaying());
    // The device keeps rendering while the source is paused, so output frames 1000 to 1499 exist
    // and are silent.
    EXPECT_FLOAT_EQ(rig.Left(1200), 0.f);
    src->UnPause();
    rig.Frames(500);
    EXPECT_EQ(src->timeSamples(), 1500);
    EXPECT_FLOAT_EQ(rig.Left(1500), 1000.f);  // picked up where it paused

    src->SetTime(0.5f);
    // A seek shows in the reported position at once, before another block is rendered: 0.5 s *
    // 48000 = 24000.
    EXPECT_EQ(src->timeSamples(), 24000);
    rig.Frames(100);
    EXPECT_EQ(src->timeSamples(), 24100);
    // Output frame 2000 is the first after the seek: 1000 played, 500 paused and 500 resumed came
    // before it.
    EXPECT_FLOAT_EQ(rig.Left(2000), 24000.f);
    EXPECT_NEAR(src->time(), 24100.f / 48000.f, 1e-6f);

    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->timeSamples(), 0);
    src->SetTimeSamples(10);
    // Play keeps the position of a stopped source; only a source that is already playing is
    // restarted from frame 0.
    src->Play();  // from where it was set
    rig.Frames(10);
    EXPECT_EQ(src->timeSamples(), 20);
}

TEST(SourcePosition, EndStopsAndRewindsUnlessLooping) {
    NullRig rig;
    auto once = rig.engine.CreateSource();
    auto looped = rig.engine.CreateSource();
    once->SetClip(Constant(0.25f, 1000));
    looped->SetClip(Constant(0.25f, 1000));
    looped->SetLoop(true);
    once->Play();
    looped->Play();
    // Runs 500 frames past both clips' end. The first source stops and rewinds to 0, the looping
    // one wraps to 1500 - 1000 = 500.
    rig.Frames(1500);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->timeSamples(), 0);
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_EQ(looped->timeSamples(), 500);
    // Both sources sound up to frame 999, giving 0.25 + 0.25; after that only the looping one is
    // left.
    EXPECT_FLOAT_EQ(rig.Left(999), 0.5f);
    EXPECT_FLOAT_EQ(rig.Left(1200), 0.25f);
}

TEST(SourcePitch, ResamplesAndScalesTheAdvance) {
    NullRig rig;
    auto src = rig.engine.CreateSource();
    src->SetClip(Ramp(48000, 24000));  // half the device rate: plays at half speed
    src->Play();
    rig.Frames(100);
    EXPECT_EQ(src->timeSamples(), 50);
    // At a step of 0.5 output frame 3 reads position 1.5, and on a ramp the interpolated value
    // equals the position.
    EXPECT_FLOAT_EQ(rig.Left(3), 1.5f);  // interpolated between frames 1 and 2
    // Pitch 2 at half the device rate gives a step of exactly 1, so 100 output frames advance the
    // clip by 100, from 50 to 150.
    src->SetPitch(2.f);
    rig.Frames(100);
    EXPECT_EQ(src->timeSamples(), 150);
    // A step of 0 holds the position without stopping the source.
    src->SetPitch(0.f);
    rig.Frames(100);
    EXPECT_EQ(src->timeSamples(), 150);
}

TEST(Listener, VolumeScalesTheMixButNotTheVoices) {
    NullRig rig;
    auto src = rig.engine.CreateSource();
    src->SetClip(Constant(0.5f, 100));
    src->Play();
    rig.engine.SetListenerVolume(0.f);
    auto stream = rig.engine.CreateVoiceStream(2);
    std::string error;
    stream->Play(VoiceClip::Create(*Constant(0.25f, 100), 48000, error), 1.f);
    rig.Frames(1);
    // The source is muted by the listener volume, so the voice's 0.25 is all that remains. One
    // frame later the source's 0.5 is back, which makes 0.75.
    EXPECT_FLOAT_EQ(rig.Left(0), 0.25f);
    rig.engine.SetListenerVolume(1.f);
    rig.Frames(1);
    EXPECT_FLOAT_EQ(rig.Left(1), 0.75f);
}

TEST(SourceMix, MonoGoesToBothSidesStereoStaysApartVolumeScales) {
    NullRig rig;
    auto mono = rig.engine.CreateSource();
    auto stereo = rig.engine.CreateSource();
    mono->SetClip(Constant(0.5f, 100));
    // Two interleaved stereo frames, left 0.1 and right -0.2 in each.
    std::vector<float> lr = {0.1f, -0.2f, 0.1f, -0.2f};
    stereo->SetClip(AudioClip::FromSamples("lr", lr, 2, 48000));
    mono->SetVolume(0.5f);
    mono->Play();
    stereo->Play();
    rig.Frames(1);
    EXPECT_FLOAT_EQ(rig.Left(0), 0.25f + 0.1f);
    EXPECT_FLOAT_EQ(rig.Right(0), 0.25f - 0.2f);
}

TEST(MixerGroups, VolumesInDecibelsAndSilenceAtMinus80) {
    MixerSettings settings = MixerSettings::Default();
    // Index 2 relies on the order in which MixerSettings::Default() lists the groups.
    settings.groups[2].volumeDb = -6.0206f;  // "Music": half amplitude
    NullRig rig(settings);
    AudioMixer& mixer = rig.engine.mixer();
    ASSERT_EQ(mixer.FindMatchingGroups("Music").size(), 1u);
    auto* music = mixer.FindMatchingGroups("Music")[0];
    auto* sfx = mixer.FindMatchingGroups("Sfx")[0];
    EXPECT_EQ(mixer.FindMatchingGroups("Nothing").size(), 0u);

    auto a = rig.engine.CreateSource();
    a->SetClip(Constant(0.5f, 48000));
    a->SetOutputAudioMixerGroup(music);
    a->Play();
    rig.Frames(10);
    EXPECT_NEAR(rig.Left(5), 0.25f, 1e-4f);

    float db = 0;
    EXPECT_TRUE(mixer.GetFloat("Music", db));
    EXPECT_NEAR(db, -6.0206f, 1e-4f);
    EXPECT_TRUE(mixer.SetFloat("Music", -80.f));
    rig.Frames(10);
    // Exactly zero, not merely quiet: the plain decibel formula would give a gain of 0.0001 at -80
    // dB.
    EXPECT_FLOAT_EQ(rig.Left(15), 0.f);
    // Values out of range are accepted and clamped, so this returns true and reads back as -80;
    // only an unknown name is refused.
    EXPECT_TRUE(mixer.SetFloat("Music", -200.f));
    EXPECT_TRUE(mixer.GetFloat("Music", db));
    EXPECT_FLOAT_EQ(db, -80.f);
    EXPECT_FALSE(mixer.SetFloat("Missing", 0.f));
    EXPECT_FALSE(mixer.GetFloat("Missing", db));

    a->SetOutputAudioMixerGroup(sfx);
    rig.Frames(10);
    EXPECT_NEAR(rig.Left(25), 0.5f, 1e-6f);
}

// Output level of a tone through the low-passed group, after the filter settles.
float LevelThroughMusic(float lowPassHz, double toneHz) {
    NullRig rig;
    rig.engine.mixer().SetFloat("LowPass", lowPassHz);
    auto src = rig.engine.CreateSource();
    src->SetClip(AudioClip::FromSamples("tone", ToneSamples(48000, 1, 48000, toneHz, 0.5f), 1, 48000));
    src->SetOutputAudioMixerGroup(rig.engine.mixer().FindGroup("Music"));
    src->Play();
    // The first 4800 frames give the filter time to settle. The measured 4800 hold whole cycles,
    // 800 at 8000 Hz and 20 at 200 Hz, so no partial cycle skews the RMS.
    rig.Frames(9600);
    double sum = 0;  // amplitude from the RMS: sample peaks of a fast tone fall between its crests
    for (size_t i = 4800; i < 9600; ++i) sum += static_cast<double>(rig.Left(i)) * rig.Left(i);
    // A sine's mean square is half its squared amplitude: at 0.5 it is 0.125, and sqrt(2 * 0.125)
    // gives 0.5 back.
    return static_cast<float>(std::sqrt(2.0 * sum / 4800.0));
}

TEST(MixerLowPass, MufflesHighToneAndIsBypassedAt22000) {
    EXPECT_NEAR(LevelThroughMusic(22000.f, 8000.0), 0.5f, 1e-4f);  // bypassed: untouched
    // The filter's gain at this tone is about 0.13, which puts the level near 0.067 against the
    // limit of 0.1.
    EXPECT_LT(LevelThroughMusic(3200.f, 8000.0), 0.5f * 0.2f);      // two octaves up: well down
    EXPECT_NEAR(LevelThroughMusic(3200.f, 200.0), 0.5f, 0.02f);     // pass band
    float hz = 0;
    NullRig rig;
    EXPECT_TRUE(rig.engine.mixer().GetFloat("LowPass", hz));
    EXPECT_FLOAT_EQ(hz, 22000.f);
}

TEST(StreamedSource, PlaysTheSameSamplesAsTheDecodedClip) {
    TempDir dir;
    const std::string path = dir.File("song.flac");
    ASSERT_TRUE(testing::WriteTone(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1.2, 2, 48000, 300.0));
    auto decoded = AudioClip::Load(path, AudioClipLoadType::DecompressOnLoad);
    auto streamed = AudioClip::Load(path, AudioClipLoadType::Streaming);
    ASSERT_TRUE(decoded && streamed);

    auto render = [](std::shared_ptr<AudioClip> clip, bool seek) {
        NullRig rig;
        auto src = rig.engine.CreateSource();
        src->SetClip(clip);
        src->SetLoop(true);
        src->Play();
        rig.Frames(20000);
        // The clip has 57600 frames, so from 50000 the loop comes after 7600 more; without the
        // seek it comes 37600 frames into the second call.
        if (seek) src->SetTimeSamples(50000);
        rig.Frames(60000);  // past the end: loops back to the start
        return rig.out;
    };
    EXPECT_EQ(render(decoded.clip, false), render(streamed.clip, false));
    EXPECT_EQ(render(decoded.clip, true), render(streamed.clip, true));

    NullRig rig;
    auto src = rig.engine.CreateSource();
    src->SetClip(streamed.clip);
    src->Play();
    rig.Frames(30000);
    EXPECT_EQ(src->timeSamples(), 30000);
    rig.Frames(30000);
    EXPECT_FALSE(src->isPlaying());  // a streamed clip ends like a decoded one
    EXPECT_EQ(src->timeSamples(), 0);
}

TEST(SourcePosition, MovesWithTheDeviceClockBetweenBlocksAndNeverBack) {
    // The engine is not started: the test stands in for the device by calling Render itself, so
    // block times are exactly those of the fake clock.
    AudioEngine engine(std::make_unique<testing::ManualRealTimeDevice>());
    double now = 100.0;
    engine.SetClockForTesting([&] { return now; });
    auto src = engine.CreateSource();
    src->SetClip(Constant(0.1f, 48000));
    src->Play();
    std::vector<float> block(384 * 2);
    const double blockSeconds = 384.0 / 48000.0;
    std::int64_t last = 0;
    // Blocks pulled on time: the position is exact at every block start and in between.
    for (int b = 0; b < 10; ++b) {
        // Mix reports the position at the start of the block to the clock, so right after this
        // call the source still reads b * 384, although its samples have already been mixed
        // further.
        engine.Render(block.data(), 384);
        EXPECT_EQ(src->timeSamples(), b * 384) << "at the block start the position is where the last block ended";
        // Each quarter moves the clock by 2 ms, or 96 frames. At q = 4 it reaches the start of the
        // next block, so last also carries the never-back check across the block boundary.
        for (int q = 1; q <= 4; ++q) {
            now += blockSeconds / 4;
            const std::int64_t p = src->timeSamples();
            EXPECT_GE(p, last);
            EXPECT_NEAR(static_cast<double>(p), b * 384 + q * 96, 1.0);
            last = p;
        }
    }
}

TEST(Voices, FinishedPlayersAreReleasedAndTheCapCountsOnlySoundingOnes) {
    NullRig rig;
    auto stream = rig.engine.CreateVoiceStream(VoiceStream::kDefaultMaxPlayers);
    std::string error;
    auto clip = VoiceClip::Create(*Constant(0.001f, 480, 24000), 48000, error);  // resampled to 960 frames
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frames(), 960);
    std::vector<std::shared_ptr<VoicePlayer>> players;
    for (int i = 0; i < 128; ++i) players.push_back(stream->Play(clip, 1.f));
    EXPECT_TRUE(players.back());
    // A refused Play returns a null player.
    EXPECT_FALSE(stream->Play(clip, 1.f)) << "129th while 128 still sound";
    rig.Frames(10);
    // All 128 players add up: 128 * 0.001 = 0.128.
    EXPECT_NEAR(rig.Left(5), 0.128f, 1e-5f);
    rig.Frames(1000);
    EXPECT_EQ(stream->activePlayers(), 0);
    // The test still holds this player, so the handle stays usable after the stream has let go of
    // it.
    EXPECT_FALSE(players.front()->isPlaying());
    // Hit after hit over a long song: never refused once earlier hits have played out.
    for (int hit = 0; hit < 1000; ++hit) {
        ASSERT_TRUE(stream->Play(clip, 0.5f)) << "hit " << hit;
        // A hit lasts 960 frames and a new one comes every 480, so about two overlap at a time,
        // far below the cap.
        rig.Frames(480);
    }
    EXPECT_LE(stream->activePlayers(), 2);
}

TEST(Voices, VolumeOfAPlayerScalesItsOutput) {
    NullRig rig;
    auto stream = rig.engine.CreateVoiceStream(4);
    std::string error;
    auto clip = VoiceClip::Create(*Constant(0.5f, 100), 48000, error);
    stream->Play(clip, 0.f);
    // The silent player adds nothing, so the output is 0.5 * 0.5 from this one alone.
    stream->Play(clip, 0.5f);
    rig.Frames(10);
    EXPECT_FLOAT_EQ(rig.Left(0), 0.25f);
}

TEST(Spectrum, ToneOnABinPeaksThere) {
    NullRig rig;
    auto src = rig.engine.CreateSource();
    // Bin k of a 64-bin spectrum is k × 48000 / 128 Hz.
    src->SetClip(AudioClip::FromSamples("tone", ToneSamples(4800, 1, 48000, 8 * 48000.0 / 128, 1.f), 1, 48000));
    src->Play();
    rig.Frames(2000);
    std::vector<float> spectrum(64);
    // The tone is 3000 Hz, 16 samples a cycle, so the 128 samples behind 64 bins hold 8 whole
    // cycles. That is why even a rectangular window leaks next to nothing into the other bins.
    rig.engine.GetSpectrumData(spectrum.data(), 64, 0, FFTWindow::Rectangular);
    EXPECT_NEAR(spectrum[8], 1.f, 0.01f);
    for (int k = 0; k < 64; ++k) {
        if (k != 8) {
            EXPECT_LT(spectrum[static_cast<size_t>(k)], 0.01f) << k;
        }
    }
    // This window spreads the tone over neighbouring bins, so only a bin well away from the peak
    // is checked for silence.
    rig.engine.GetSpectrumData(spectrum.data(), 64, 0, FFTWindow::BlackmanHarris);
    EXPECT_NEAR(spectrum[8], 1.f, 0.05f);
    EXPECT_LT(spectrum[20], 0.001f);
}

TEST(SdlDevice, PlaysThroughTheDummyDriverWithAPositionThatNeverRunsBack) {
    auto device = std::make_unique<SdlAudioDevice>();
    AudioEngine engine(std::move(device));
    std::string error;
    ASSERT_TRUE(engine.Start(error)) << error;
    EXPECT_EQ(engine.outputSampleRate(), 48000);
    EXPECT_EQ(engine.bufferFrames(), 384);
    auto src = engine.CreateSource();
    // Ten seconds of clip cannot run out within the 3 s limit below; an end would rewind the
    // position to 0 and look like running back.
    src->SetClip(Constant(0.1f, 48000 * 10));
    src->Play();
    std::int64_t last = 0;
    // At least 150 ms of readings, and on a busy machine until the device has pulled something (3 s at most).
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::steady_clock::now() - start; };
    while (elapsed() < std::chrono::milliseconds(150) || (last == 0 && elapsed() < std::chrono::seconds(3))) {
        const std::int64_t p = src->timeSamples();
        ASSERT_GE(p, last);
        last = p;
        // Far shorter than the 8 ms a 384-frame block lasts, so most readings fall between blocks,
        // where the position is estimated.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    EXPECT_GT(engine.renderedFrames(), 0);
    EXPECT_GT(last, 0);
    engine.Stop();
}

}  // namespace
}  // namespace engine::audio
