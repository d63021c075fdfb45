#pragma once
// Short silent clips: VP8 frames in an IVF file (a 32-byte file header, then each frame's size and time stamp
// before its bytes). Decoding and encoding go through libvpx; frames are RGBA, top row first.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::video {

struct VideoFrames {
    int width = 0, height = 0;
    float frameRate = 0.f;  // frames a second
    std::vector<std::vector<std::uint8_t>> rgba;  // width × height × 4 bytes each
    // The frames of a clip read without its pictures (rgba stays empty).
    std::size_t countedFrames = 0;

    std::size_t frameCount() const { return rgba.empty() ? countedFrames : rgba.size(); }
};

// The frames of an IVF file of VP8 frames; none with `error` saying why (not IVF, another codec, a cut file,
// a frame the decoder refuses). Once `cancel` is set the decode gives up between frames, with none.
std::optional<VideoFrames> DecodeIvf(const std::vector<std::uint8_t>& bytes, std::string& error,
                                     const std::atomic<bool>* cancel = nullptr);
// The clip's size, rate and count of shown frames without decoding a picture, for players nobody looks at.
// It refuses what it can tell without decoding: not IVF, another codec, a cut file, a key frame of another
// size or without its start code.
std::optional<VideoFrames> IndexIvf(const std::vector<std::uint8_t>& bytes, std::string& error);
// The file decoded, or with `pictures` off only indexed.
std::optional<VideoFrames> LoadClip(const std::string& path, std::string& error,
                                    const std::atomic<bool>* cancel = nullptr, bool pictures = true);

// An IVF file of the frames, VP8 at about `bitsPerSecond`; empty with `error` on failure.
std::vector<std::uint8_t> EncodeIvf(const VideoFrames& frames, int bitsPerSecond, std::string& error);

}  // namespace engine::video
