#pragma once
// Reads one audio file through libsndfile (wav, ogg, flac, aiff, mp3) as interleaved float frames.
// Opening rejects files that are not audio or whose header promises more data than the file holds.
#include <cstdint>
#include <memory>
#include <string>

struct sf_private_tag;

namespace engine::audio {

struct SoundInfo {
    int channels = 0;
    int sampleRate = 0;
    std::int64_t frames = 0;
    // The frame count of an MPEG stream is an estimate; checks against it allow a small slack.
    bool estimatedLength = false;
};

class SoundFile {
public:
    // Returns null and a readable message in error when the file can't be read as audio.
    static std::unique_ptr<SoundFile> Open(const std::string& path, std::string& error);
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    const SoundInfo& info() const { return info_; }
    // Reads up to frames frames; returns how many were read (0 at the end or on a decoding error).
    std::int64_t Read(float* interleaved, std::int64_t frames);
    bool Seek(std::int64_t frame);
    // True when the last read stopped on a decoding error rather than the end of the data.
    bool failed() const;

    // The message for a file whose audio data stops before its declared length.
    static std::string CutShortMessage(const std::string& path);
    // Whether frames read fall short of the declared length (with slack for estimated lengths).
    bool IsShort(std::int64_t framesRead) const;

private:
    SoundFile(sf_private_tag* file, SoundInfo info) : file_(file), info_(info) {}
    sf_private_tag* file_;
    SoundInfo info_;
};

}  // namespace engine::audio
