#pragma once
// Low-latency one-shot voices: clips converted once to the device's rate and layout, played by players that a
// voice stream mixes straight into the output, past the mixer groups. A player is released as soon as its clip
// has played, so the stream's cap counts only players that are still sounding.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

class AudioClip;
class AudioEngine;

class VoiceClip {
public:
    // The clip's samples as interleaved stereo at sampleRate. Null with error set when a streamed clip's file
    // can't be decoded.
    static std::shared_ptr<const VoiceClip> Create(const AudioClip& clip, int sampleRate, std::string& error);

    std::int64_t frames() const { return frames_; }
    const std::vector<float>& stereo() const { return stereo_; }

private:
    std::vector<float> stereo_;
    std::int64_t frames_ = 0;
};

class VoicePlayer {
public:
    explicit VoicePlayer(std::shared_ptr<const VoiceClip> clip, float volume) : clip_(std::move(clip)), volume_(volume) {}
    bool isPlaying() const { return playing_.load(); }
    float volume() const { return volume_.load(); }
    void SetVolume(float v) { volume_.store(v); }
    // Ends the player; the stream drops it at its next block.
    void Stop() { playing_.store(false); }

private:
    friend class VoiceStream;
    std::shared_ptr<const VoiceClip> clip_;
    std::atomic<float> volume_;
    std::atomic<bool> playing_{true};
    std::int64_t pos_ = 0;  // mixing thread only
};

class VoiceStream {
public:
    static constexpr int kDefaultMaxPlayers = 128;
    ~VoiceStream();
    VoiceStream(const VoiceStream&) = delete;
    VoiceStream& operator=(const VoiceStream&) = delete;

    // Starts a one-shot player of the clip at once. Null when maxPlayers players are still sounding.
    std::shared_ptr<VoicePlayer> Play(std::shared_ptr<const VoiceClip> clip, float volume);
    int maxPlayers() const { return maxPlayers_; }
    // Players still sounding.
    int activePlayers() const;

private:
    friend class AudioEngine;
    VoiceStream(AudioEngine* engine, int maxPlayers);
    // Mixing thread, under the engine's lock. Null stereo: the players only move on.
    void Mix(float* stereo, int frames);

    AudioEngine* engine_;
    int maxPlayers_;
    std::vector<std::shared_ptr<VoicePlayer>> players_;
};

}  // namespace engine::audio
