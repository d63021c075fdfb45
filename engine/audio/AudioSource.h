#pragma once
// A playing voice of a clip: play, pause, stop, seek, volume, pitch (by resampling), loop and an output group.
// Decoded clips are read from memory; streamed clips through a StreamReader. Made by AudioEngine::CreateSource.
// All methods are for the main thread; the mixing thread reads the same state under the engine's lock.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/InterpolatingClock.h"

namespace engine::audio {

class AudioClip;
class AudioEngine;
class AudioMixerGroup;
class StreamReader;

class AudioSource {
public:
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // Setting a clip stops the source and moves it to the start.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }

    // From the current position when stopped, resumes when paused, restarts from 0 when playing.
    void Play();
    void Pause();
    void UnPause();
    // Stops and moves to the start.
    void Stop();
    bool isPlaying() const;
    bool isPaused() const;

    // The position heard. On a real-time device it is smoothed across the device's blocks (InterpolatingClock):
    // it moves on steadily between them and never runs backwards while the source plays without a seek, a
    // pause or the loop's wrap. On a device that follows the frame clock it is the read position.
    std::int64_t timeSamples() const;
    float time() const;
    void SetTimeSamples(std::int64_t frame);
    void SetTime(float seconds);

    float volume() const { return volume_; }
    void SetVolume(float volume);
    // Playback speed; 0 holds the position. Negative values count as 0.
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    AudioMixerGroup* outputAudioMixerGroup() const { return group_; }
    // Null mixes straight to the output.
    void SetOutputAudioMixerGroup(AudioMixerGroup* group);

private:
    friend class AudioEngine;
    enum class State { Stopped, Playing, Paused };

    explicit AudioSource(AudioEngine* engine);
    std::unique_lock<std::mutex> Lock() const;
    void SeekLocked(double frame);
    // Play state or position changed: the smoothed position starts again from the read position.
    void ResyncLocked();
    void EnsureStreamLocked();
    std::int64_t ReportedLocked() const;
    // Mixing thread: adds frames of this source into stereo at the device rate (null: only moves on as if
    // mixed). wait: block for streamed data.
    void Mix(float* stereo, int frames, int deviceRate, bool wait);
    // hollow: only counts the frames (an unheard mix), leaving the window's samples unset.
    bool FetchStream(std::int64_t needUpTo, bool wait, bool hollow);
    // Unheard: moves the position on from block frame i, a step a frame, while it is below until; returns
    // the frame it stopped at.
    int PassOver(int i, int frames, double step, double until);
    void FinishLocked();

    AudioEngine* engine_;
    std::shared_ptr<AudioClip> clip_;
    std::shared_ptr<StreamReader> stream_;
    State state_ = State::Stopped;
    float volume_ = 1.f;
    float pitch_ = 1.f;
    bool loop_ = false;
    AudioMixerGroup* group_ = nullptr;

    // Read position in clip frames. It counts on past the end while looping; wrapped when read.
    double pos_ = 0.0;
    // Frames of the loops wrapped since the last resync, so the clock sees one unbroken count.
    double loopBase_ = 0.0;
    // Read from const position getters; guarded by the engine's lock like the rest.
    mutable InterpolatingClock clock_;

    // Decoded frames of a streamed clip, starting at unwrapped frame streamStart_.
    std::vector<float> streamBuf_;
    std::int64_t streamStart_ = 0;
    std::int64_t streamFrames_ = 0;
    bool streamEnded_ = false;
    // Frames of the window were passed over unheard: their samples are not in streamBuf_.
    bool streamHollow_ = false;
};

}  // namespace engine::audio
