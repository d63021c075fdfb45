#pragma once
// Test scene of the low-latency output: one-shot clips on touch, a looping clip with volume, a microphone
// recorder writing raw float samples, a video's muted sound and the output latency. Built only with the
// developer switch.
#if defined(TUNEWAY_DEVELOPER)
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine::audio {
class AudioClip;
class AudioSource;
class VoiceClip;
class VoiceStream;
}  // namespace engine::audio
namespace engine::ui {
class Button;
class Slider;
}  // namespace engine::ui

// A microphone: the device's capture device unless a test gives another.
class MicrophoneRecorder {
public:
    virtual ~MicrophoneRecorder() = default;
    virtual bool Functional() const = 0;
    virtual std::string Message() const = 0;
    virtual int Frequency() const = 0;
    virtual int Channels() const = 0;
    // Up to `capacity` samples; the number read, 0 when none came within the time-out.
    virtual int Read(float* samples, int capacity, long long timeoutNanos) = 0;
};

class AudioOutputTester : public engine::Cloneable<AudioOutputTester> {
public:
    AudioOutputTester() = default;
    AudioOutputTester(const AudioOutputTester& o)
        : engine::Cloneable<AudioOutputTester>(o), Description(o.Description), Latency(o.Latency), EnableColor(o.EnableColor),
          testClip1(o.testClip1), testClip2(o.testClip2), outputPath(o.outputPath), makeRecorder(o.makeRecorder) {}
    ~AudioOutputTester() override;

    std::string Description;
    std::string Latency;
    engine::Color EnableColor{0.4f, 1.f, 0.4f, 1.f};
    std::shared_ptr<engine::audio::AudioClip> testClip1, testClip2;
    // Where the recording goes: the data folder's "tmp.pcm" unless set.
    std::string outputPath;
    // Opens the microphone at a sample rate; by default the device's capture device.
    std::function<std::unique_ptr<MicrophoneRecorder>(int sampleRate)> makeRecorder;

    bool isTouchPlay = false, isRecording = false, isMainPlaying = false, isVideoMuted = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ToggleTouchPlay(engine::ui::Button* button);
    void ToggleMainPlay(engine::ui::Button* button);
    void ToggleRecording(engine::ui::Button* button);
    void ToggleMuteVideo(engine::ui::Button* button);
    void AdjustVolume(engine::ui::Slider* slider);

    engine::audio::AudioSource* player() const { return player_.get(); }
    bool streamWorks() const { return stream_ != nullptr; }

private:
    void Colour(engine::ui::Button* button, bool on) const;
    void CloseFile();
    std::shared_ptr<engine::audio::VoiceStream> stream_;
    std::shared_ptr<const engine::audio::VoiceClip> clip1_, clip2_;
    std::shared_ptr<engine::audio::AudioSource> player_;
    std::unique_ptr<MicrophoneRecorder> recorder_;
    std::ofstream fs_;
};

#endif
