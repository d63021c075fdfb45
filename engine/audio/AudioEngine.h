#pragma once
// The audio engine: one output device, the mixer, the sources and the voice streams. The device pulls stereo
// blocks through Render; everything else is called from the main thread. One lock guards the mixing state.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/DevicePace.h"
#include "engine/audio/MasterLimiter.h"
#include "engine/audio/Spectrum.h"

namespace engine::audio {

class AudioSource;
class VoiceStream;

class AudioEngine {
public:
    // Frames of the final mix kept for GetOutputData and GetSpectrumData.
    static constexpr int kOutputHistoryFrames = 4096;

    explicit AudioEngine(std::unique_ptr<AudioDevice> device, const MixerSettings& mixer = MixerSettings::Default());
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // The engine the game plays through; set by whoever made it (the app, or a test).
    static AudioEngine* Main();
    static void SetMain(AudioEngine* engine);

    // Starts the device. False with error set when it can't be opened.
    bool Start(std::string& error);
    void Stop();

    int outputSampleRate() const { return sampleRate_; }
    int bufferFrames() const { return bufferFrames_; }
    AudioMixer& mixer() { return *mixer_; }
    const AudioDevice& device() const { return *device_; }

    // The one global volume (0 to 1) on everything the mixer puts out; the one-shot voices bypass it.
    void SetListenerVolume(float volume);
    float listenerVolume() const;

    std::shared_ptr<AudioSource> CreateSource();
    std::shared_ptr<VoiceStream> CreateVoiceStream(int maxPlayers);

    // Once a frame from the main thread: a device that follows the frame clock renders what the step covers.
    void Update(float unscaledDeltaTime);

    // Device side: mixes the next frames frames of interleaved stereo into out (overwritten).
    void Render(float* out, int frames);
    // Device side, for output nobody hears: moves everything on by frames frames as Render would (positions,
    // streams, ends, voices) without mixing; the output history reads as silence.
    void Pass(int frames);
    // Frames rendered since start.
    std::int64_t renderedFrames() const;
    // A real-time device's measured pace against its nominal rate (1 until measured; 1 for the null device).
    double devicePace() const;

    // The latest samples of the final mix on one channel (0 left, 1 right), oldest first; n ≤ history.
    void GetOutputData(float* out, int n, int channel) const;
    // A 64 to 2048-bin magnitude spectrum of the latest 2 × bins output samples of the channel.
    void GetSpectrumData(float* out, int bins, int channel, FFTWindow window) const;

    // Seconds of a steady clock, which source positions follow between device blocks; tests replace it to
    // play a device's timing without waiting for it.
    void SetClockForTesting(std::function<double()> clock);

private:
    friend class AudioSource;
    friend class VoiceStream;
    double Now() const;

    std::unique_ptr<AudioDevice> device_;
    int sampleRate_;
    int bufferFrames_;
    bool realTime_;
    mutable std::mutex mutex_;
    std::unique_ptr<AudioMixer> mixer_;
    std::vector<AudioSource*> sources_;
    std::vector<VoiceStream*> voiceStreams_;
    std::vector<float> direct_;  // sources with no group
    std::vector<float> history_;
    int historyWrite_ = 0;
    bool historySilent_ = false;  // cleared by Render, set once Pass has zeroed the history
    float listenerVolume_ = 1.f;
    std::int64_t renderedFrames_ = 0;
    double renderTime_ = 0.0;  // when the block being mixed began
    DevicePace pace_;
    MasterLimiter limiter_;
    bool limitOutput_ = true;
    std::function<double()> clock_;
    bool started_ = false;
};

}  // namespace engine::audio
