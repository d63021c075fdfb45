#pragma once
// Sound data for sources and one-shot voices. Short effects are decoded whole into memory; long music keeps
// only its path and is streamed from the file while it plays.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine::audio {

enum class AudioClipLoadType { DecompressOnLoad = 0, Streaming = 1 };

class AudioClip;
class StreamReader;

struct ClipLoadResult {
    std::shared_ptr<AudioClip> clip;
    std::string error;
    explicit operator bool() const { return clip != nullptr; }
};

class AudioClip {
public:
    // Clips longer than this are streamed when the caller leaves the choice to Load.
    static constexpr double kStreamAboveSeconds = 20.0;

    static ClipLoadResult Load(const std::string& path);
    static ClipLoadResult Load(const std::string& path, AudioClipLoadType type);
    // A clip from samples already in memory (interleaved, frames × channels).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                  int frequency);

    const std::string& name() const { return name_; }
    // Unique for the life of the process, like the engine's instance ids.
    int GetInstanceID() const { return instanceId_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Length in sample frames.
    std::int64_t samples() const { return frames_; }
    float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / static_cast<float>(frequency_) : 0.f; }
    AudioClipLoadType loadType() const { return loadType_; }
    bool isStreamed() const { return loadType_ == AudioClipLoadType::Streaming; }
    const std::string& path() const { return path_; }
    // Interleaved samples of a decoded clip; empty for a streamed one.
    const std::vector<float>& data() const {
        if (deferred_) std::call_once(decodeOnce_, [this] { DecodeDeferred(); });
        return data_;
    }

    // An unheard device never reads samples: while this is on, clips decoded on load check their file's end
    // (as streamed ones do) and decode the rest when their samples are first asked for. The audio set-up
    // switches it on for a device nobody hears and off for every other.
    static void SetDecodeOnFirstUse(bool on);

    // The whole clip's samples, read from the file again for a streamed clip. Empty with error set on failure.
    std::vector<float> DecodeAll(std::string& error) const;

    // Main thread. A streamed clip about to be played starts decoding now, so the first source that takes it
    // (through TakePrimedStream) finds its read-ahead under way. No effect on a decoded clip or an unreadable file.
    void PrimeStream(bool waitingReader);
    // The primed reader, once, if it was primed for the same kind of reader; else null.
    std::shared_ptr<StreamReader> TakePrimedStream(bool waitingReader);

private:
    AudioClip() = default;
    static int NextInstanceId();
    void DecodeDeferred() const;

    std::string name_;
    std::string path_;
    int instanceId_ = 0;
    int channels_ = 0;
    int frequency_ = 0;
    std::int64_t frames_ = 0;
    AudioClipLoadType loadType_ = AudioClipLoadType::DecompressOnLoad;
    bool deferred_ = false;
    mutable std::once_flag decodeOnce_;
    mutable std::vector<float> data_;
    std::shared_ptr<StreamReader> primed_;
    bool primedForWaiting_ = false;
};

}  // namespace engine::audio
