#pragma once
// Captures the frames the renderer shows into a queue of small textures while recording, and writes them as
// a looping GIF (giflib) into the data folder's cache.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Texture2D.h"

namespace platform {

// Writes the frames (all of one size) as a looping GIF, `delayCentiseconds` a frame. The file appears whole or
// not at all. False with the cause in `error`.
bool WriteGif(const std::string& path, const std::vector<std::shared_ptr<engine::ui::Texture2D>>& frames,
              int delayCentiseconds, std::string& error);

class GifRecorder : public engine::Cloneable<GifRecorder> {
public:
    enum class State { Preparing, Recording, Paused };
    // The last frame drawn: RGBA8, top row first. False when there is none.
    using FrameSource = std::function<bool(int& width, int& height, std::vector<std::uint8_t>& rgba)>;
    // Set by the program when a renderer draws; without one nothing is recorded.
    static void SetFrameSource(FrameSource source);
    static bool HasFrameSource();

    float framesPerSecond = 16.5f;
    int maxSide = 320;     // frames are scaled down to fit this many pixels on their long side
    int maxFrames = 120;   // the oldest frame goes when the queue is full
    std::string fileName = "cache/gif/Play.gif";  // in the data folder

    void Record();
    void Pause();
    // Writes the queued frames, played `speedRatio` times as fast as they were captured. False when there are
    // no frames or the file can't be written (logged).
    bool Save(float speedRatio);
    State state() const { return state_; }
    const std::deque<std::shared_ptr<engine::ui::Texture2D>>& Frames() const { return frames_; }
    void FlushMemory();
    // The file of the last save (empty before one).
    const std::string& SavedFilePath() const { return savedPath_; }

    // Takes one frame from the frame source now.
    bool CaptureFrame();
    void Update() override;

private:
    State state_ = State::Preparing;
    std::deque<std::shared_ptr<engine::ui::Texture2D>> frames_;
    std::string savedPath_;
    float sinceCapture_ = 0.f;
};

}  // namespace platform
