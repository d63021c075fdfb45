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

    std::size_t frameCount() const { return rgba.size(); }
};

// The frames of an IVF file of VP8 frames; none with `error` saying why (not IVF, another codec, a cut file,
// a frame the decoder refuses). Once `cancel` is set the decode gives up between frames, with none.
std::optional<VideoFrames> DecodeIvf(const std::vector<std::uint8_t>& bytes, std::string& error,
                                     const std::atomic<bool>* cancel = nullptr);
std::optional<VideoFrames> LoadClip(const std::string& path, std::string& error,
                                    const std::atomic<bool>* cancel = nullptr);

// An IVF file of the frames, VP8 at about `bitsPerSecond`; empty with `error` on failure.
std::vector<std::uint8_t> EncodeIvf(const VideoFrames& frames, int bitsPerSecond, std::string& error);

}  // namespace engine::video
