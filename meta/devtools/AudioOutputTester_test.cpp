/*
 * Runs the audio test scene against null and timed output devices, a scripted microphone and a
 * real file in the fixture's data folder. An engine has to be made main before the first frame,
 * because the component looks it up when it starts. Tests with an engine of their own destroy the
 * tester while that engine still lives, and TearDown clears the main pointer for the next test.
 */
#include "meta/devtools/AudioOutputTester.h"
#if defined(TUNEWAY_DEVELOPER)

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlCaptureDevice.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "meta/testing/ServicesFixture.h"

namespace {

// A microphone that hands out a fixed list of reads.
class ScriptedMicrophone final : public MicrophoneRecorder {
public:
    explicit ScriptedMicrophone(std::vector<int> reads) : reads_(std::move(reads)) {}
    bool Functional() const override { return true; }
    std::string Message() const override { return ""; }
    int Frequency() const override { return 48000; }
    int Channels() const override { return 1; }
    // Uses up one list entry per call, then returns 0, which is what ends the reading loop in
    // Update.
    int Read(float* samples, int capacity, long long) override {
        if (reads_.empty()) return 0;
        // An entry larger than the buffer is cut to capacity and its rest is dropped with the
        // entry.
        const int n = std::min(reads_.front(), capacity);
        reads_.erase(reads_.begin());
        for (int i = 0; i < n; ++i) samples[i] = 0.5f;
        return n;
    }

private:
    std::vector<int> reads_;
};

class AudioOutputTesterTest : public meta_testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        engine::GameObject* b = world.CreateGameObject("Button");
        // The scene tints the Image on the button's own object, so Lit() has something to read
        // only with this component.
        b->AddComponent<engine::ui::Image>();
        button = b->AddComponent<engine::ui::Button>();
    }
    void TearDown() override {
        engine::audio::AudioEngine::SetMain(nullptr);
        ServicesFixture::TearDown();
    }
    AudioOutputTester* MakeTester() {
        auto* t = world.CreateGameObject("Tester")->AddComponent<AudioOutputTester>();
        // 480 samples at 48000 Hz last 10 ms; the looping clip's 4800 last 100 ms.
        t->testClip1 = engine::audio::AudioClip::FromSamples("tick", std::vector<float>(480, 0.2f), 1, 48000);
        t->testClip2 = engine::audio::AudioClip::FromSamples("loop", std::vector<float>(4800, 0.1f), 1, 48000);
        t->outputPath = (dataDir / "tmp.pcm").string();
        return t;
    }
    // Compares with white, the off colour, so the check holds whatever EnableColor is set to.
    bool Lit() const { return button->GetComponent<engine::ui::Image>()->color() != engine::Color::White(); }
    engine::ui::Button* button = nullptr;
};

TEST_F(AudioOutputTesterTest, WithoutAnOutputTheSceneSaysSoAndStillShowsTheLatency) {
    AudioOutputTester* t = MakeTester();
    Frame();
    // rfind from position 0 can match only at the start, so this checks the prefix and leaves the
    // text after it open.
    EXPECT_EQ(t->Description.rfind("Failed to create.\n", 0), 0u);
    EXPECT_FALSE(t->streamWorks());
    EXPECT_EQ(t->Latency, "Latency (AAudio Only): 0.00 ms");
}

// A device that has timed its own blocks.
class TimedDevice final : public engine::audio::NullAudioDevice {
public:
    double MeasuredLatencySeconds() const override { return 0.0125; }
};

TEST_F(AudioOutputTesterTest, TheLatencyLineShowsWhatTheDeviceMeasured) {
    engine::audio::AudioEngine audio(std::make_unique<TimedDevice>());
    std::string error;
    ASSERT_TRUE(audio.Start(error)) << error;
    engine::audio::AudioEngine::SetMain(&audio);
    AudioOutputTester* t = MakeTester();
    Frame();
    EXPECT_EQ(t->Latency, "Latency (AAudio Only): 12.50 ms");
    // The tester's stream and clips were made for the local engine, so it has to go before the
    // engine leaves scope.
    world.DestroyImmediate(t->gameObject());
}

TEST_F(AudioOutputTesterTest, LoopingClipPlaysWithTheSliderVolumeAndStops) {
    // 384 frames at 48000 Hz last 8 ms, which is the figure the latency line must show below.
    engine::audio::AudioEngine audio(std::make_unique<engine::audio::NullAudioDevice>(48000, 384));
    std::string error;
    ASSERT_TRUE(audio.Start(error)) << error;
    engine::audio::AudioEngine::SetMain(&audio);
    AudioOutputTester* t = MakeTester();
    Frame();
    EXPECT_EQ(t->Description.rfind("Successfully created.\n", 0), 0u);
    EXPECT_EQ(t->Latency, "Latency (AAudio Only): 8.00 ms");
    t->ToggleMainPlay(button);
    ASSERT_NE(t->player(), nullptr);
    EXPECT_TRUE(t->player()->isPlaying());
    EXPECT_TRUE(t->player()->loop());
    EXPECT_TRUE(Lit());
    t->ToggleMainPlay(button);
    EXPECT_EQ(t->player(), nullptr);
    EXPECT_FALSE(Lit());
    world.DestroyImmediate(t->gameObject());
}

// Without a microphone of its own the scene records from the device's capture device when there is one (the
// test driver's gives silence), and says in one line why not when there is none.
TEST_F(AudioOutputTesterTest, RecordingWritesTheFloatSamplesReadOrSaysWhyThereIsNoMicrophone) {
    std::string noCapture;
    // The probe's device is released at the end of this statement, before the tester opens its
    // own. Its result decides what the unscripted case expects, and noCapture keeps the reason for
    // comparison.
    const bool deviceCapture = engine::audio::OpenSdlCapture(48000, noCapture) != nullptr;
    struct Case {
        bool scripted;
        bool recording;
    };
    for (const Case c : {Case{false, deviceCapture}, Case{true, true}}) {
        SCOPED_TRACE(c.scripted);
        AudioOutputTester* t = MakeTester();
        if (c.scripted)
            t->makeRecorder = [](int) { return std::make_unique<ScriptedMicrophone>(std::vector<int>{1024, 100}); };
        // Start appends to Description while ToggleRecording replaces it, so starting has to come
        // first for the text checks to hold.
        Frame();  // the scene starts
        t->ToggleRecording(button);
        EXPECT_EQ(t->isRecording, c.recording);
        EXPECT_EQ(Lit(), c.recording);
        // One update drains both scripted reads, 1024 and then 100 samples, and stops at the empty
        // third.
        Frame();
        if (c.recording) {
            EXPECT_NE(t->Description.find("Recording Audio @48000Hz, 1 channels"), std::string::npos) << t->Description;
            // Stopping closes the file, which flushes it; only then is its size final, 1124
            // samples or 4496 bytes for the script.
            t->ToggleRecording(button);
            if (c.scripted) EXPECT_EQ(std::filesystem::file_size(t->outputPath), (1024u + 100u) * 4u);
            else EXPECT_EQ(std::filesystem::file_size(t->outputPath) % 4u, 0u);
        } else {
            EXPECT_EQ(t->Description, noCapture);
            EXPECT_EQ(t->Description.rfind("No audio capture device", 0), 0u) << t->Description;
        }
        world.DestroyImmediate(t->gameObject());
    }
}

}  // namespace

#endif
