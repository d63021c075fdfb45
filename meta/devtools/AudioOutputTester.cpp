/*
 * Runs the audio test scene on the main audio engine. Start opens a voice stream and prepares the
 * clips for the output rate; Update then plays a clip on touch, drains the microphone into the
 * file and refreshes the latency text. The toggles switch one mode each and tint the button they
 * were given. A missing engine, clip or microphone is reported in Description or passed over, so
 * the scene runs without them.
 */
#include "meta/devtools/AudioOutputTester.h"
#if defined(TUNEWAY_DEVELOPER)

#include <cstdio>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlCaptureDevice.h"
#include "engine/audio/Voices.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace {

// The device's capture device when there is one; otherwise a recorder that says why there is none.
class DeviceMicrophone final : public MicrophoneRecorder {
public:
    explicit DeviceMicrophone(int sampleRate) : capture_(engine::audio::OpenSdlCapture(sampleRate, message_)) {}
    bool Functional() const override { return capture_ != nullptr; }
    std::string Message() const override { return message_; }
    int Frequency() const override { return capture_ ? capture_->Frequency() : 0; }
    int Channels() const override { return capture_ ? capture_->Channels() : 0; }
    int Read(float* samples, int capacity, long long timeoutNanos) override {
        return capture_ ? capture_->Read(samples, capacity, timeoutNanos) : 0;
    }

private:
    // Must stay declared before capture_: members are built in this order, and opening the device
    // writes its reason into this string.
    std::string message_;
    std::unique_ptr<engine::audio::CaptureDevice> capture_;
};

constexpr int kSampleRate = 48000;
constexpr int kMaxPlayers = 128;

}  // namespace

// OnDestroy closes the file too; CloseFile does nothing when it is already closed, so both may
// run.
AudioOutputTester::~AudioOutputTester() { CloseFile(); }

void AudioOutputTester::Start() {
    engine::audio::AudioEngine* audio = engine::audio::AudioEngine::Main();
    if (audio) stream_ = audio->CreateVoiceStream(kMaxPlayers);
    Description += stream_ ? "Successfully created.\n" : "Failed to create.\n";
    Description += audio ? "Output at " + std::to_string(audio->outputSampleRate()) + " Hz, " +
                               std::to_string(audio->bufferFrames()) + " frames a buffer"
                         : "No audio output is open";
    // Without an engine there is no output rate to prepare the clips for, so they stay null and
    // touches play nothing.
    if (!audio) return;
    std::string error;
    if (testClip1) clip1_ = engine::audio::VoiceClip::Create(*testClip1, audio->outputSampleRate(), error);
    if (testClip2) clip2_ = engine::audio::VoiceClip::Create(*testClip2, audio->outputSampleRate(), error);
    if (!error.empty()) Description += "\n" + error;
}

void AudioOutputTester::Update() {
    if (isTouchPlay && stream_ && clip1_)
        for (int i = 0; i < engine::Input::touchCount(); ++i)
            if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began) {
                stream_->Play(clip1_, 1.f);
                // Several fingers landing in one frame start a single voice.
                break;
            }
    if (isRecording && recorder_) {
        float buffer[1024];
        // Takes blocks of up to 1024 samples until a read brings none. Each read may wait about
        // 8.3 ms, so the empty one that ends the loop can hold the frame that long.
        for (int read; (read = recorder_->Read(buffer, 1024, 8333333)) > 0;) {
            unsigned char bytes[sizeof buffer];
            std::memcpy(bytes, buffer, sizeof buffer);
            // Only the samples read are written, four bytes each: a read of 100 gives 400 bytes,
            // whatever else the buffer holds.
            if (fs_.is_open()) fs_.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(read) * 4);
        }
    }
    engine::audio::AudioEngine* audio = engine::audio::AudioEngine::Main();
    // As the output device times itself.
    const double ms = audio ? 1000.0 * audio->device().MeasuredLatencySeconds() : 0.0;
    char text[64];
    // A measured 0.0125 s becomes 12.5 and is shown as "12.50"; without an engine the text is
    // "0.00".
    std::snprintf(text, sizeof text, "%.2f", ms);
    Latency = std::string("Latency (AAudio Only): ") + text + " ms";
}

void AudioOutputTester::Colour(engine::ui::Button* button, bool on) const {
    // A null button is accepted, so a mode can be switched without one. White marks the off state.
    if (!button) return;
    if (auto* image = button->GetComponent<engine::ui::Image>()) image->SetColor(on ? EnableColor : engine::Color::White());
}

void AudioOutputTester::ToggleTouchPlay(engine::ui::Button* button) {
    isTouchPlay = !isTouchPlay;
    Colour(button, isTouchPlay);
}

void AudioOutputTester::ToggleMainPlay(engine::ui::Button* button) {
    if (isMainPlaying) {
        // player_ is null here when the first press found no engine or no clip.
        if (player_) player_->Stop();
        player_.reset();
    } else if (auto* audio = engine::audio::AudioEngine::Main(); audio && testClip2) {
        player_ = audio->CreateSource();
        player_->SetClip(testClip2);
        player_->SetLoop(true);
        player_->Play();
    }
    isMainPlaying = !isMainPlaying;
    Colour(button, isMainPlaying);
}

void AudioOutputTester::AdjustVolume(engine::ui::Slider* slider) {
    // A slider value reaches only a source that is playing; it is not kept for the next one.
    if (player_ && player_->isPlaying() && slider) player_->SetVolume(slider->value());
}

void AudioOutputTester::CloseFile() {
    if (fs_.is_open()) fs_.close();
}

void AudioOutputTester::ToggleRecording(engine::ui::Button* button) {
    if (isRecording) {
        recorder_.reset();
        CloseFile();
    } else {
        recorder_ = makeRecorder ? makeRecorder(kSampleRate) : nullptr;
        // Reached both when makeRecorder is unset and when it returns null.
        if (!recorder_) recorder_ = std::make_unique<DeviceMicrophone>(kSampleRate);
        // This exit and the one for the file return before the flag flips, so the mode and the
        // button stay off and no recorder is kept.
        if (!recorder_->Functional()) {
            // No microphone is no failure of the scene: say so and stay off.
            Description = recorder_->Message();
            recorder_.reset();
            return;
        }
        const std::string path = outputPath.empty() ? engine::Paths::InData("tmp.pcm") : outputPath;
        // Binary mode keeps sample bytes from being altered as line ends; truncation makes each
        // recording replace the last one.
        fs_.open(path, std::ios::binary | std::ios::trunc);
        if (!fs_.is_open()) {
            Description = "Open file failed\n" + path;
            recorder_.reset();
            return;
        }
        Description = "Recording Audio @" + std::to_string(recorder_->Frequency()) + "Hz, " +
                      std::to_string(recorder_->Channels()) + " channels, IEEE 32-Bit Float Format\nWrite to " + path;
    }
    isRecording = !isRecording;
    Colour(button, isRecording);
}

void AudioOutputTester::ToggleMuteVideo(engine::ui::Button* button) {
    // This build has no video player; the mode still flips for the button.
    isVideoMuted = !isVideoMuted;
    Colour(button, isVideoMuted);
}

void AudioOutputTester::OnDestroy() { CloseFile(); }

#endif
