#pragma once
// Plays a clip into a texture that a raw image shows. `Prepare` reads and decodes the clip on a worker thread;
// the frame after it is done the player raises `prepareCompleted` on the main thread and, when it plays on
// awake, starts at the first frame. Time runs unscaled, so a paused game still shows its lessons.
// In a run nobody looks at (`SetPicturesSeen(false)`: headless, no renderer) a clip is only indexed: it
// prepares, plays, loops and ends on the same frames, but no picture is decoded and the texture stays blank.
#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Texture2D.h"
#include "engine/video/VideoClip.h"

namespace engine::video {

class VideoPlayer : public Cloneable<VideoPlayer> {
public:
    VideoPlayer() = default;
    VideoPlayer(const VideoPlayer& o)
        : Cloneable<VideoPlayer>(o), clip(o.clip), playOnAwake(o.playOnAwake), isLooping(o.isLooping) {}
    ~VideoPlayer() override;

    // The clip's file, relative to the assets folder.
    std::string clip;
    // Prepares a clip as soon as it is given and plays it once prepared.
    bool playOnAwake = true;
    bool isLooping = true;

    Event<VideoPlayer&> prepareCompleted;

    // Gives the player a clip; with playOnAwake it starts preparing it.
    void SetClip(const std::string& file);
    // Starts reading the clip (again, when it changed); no effect while the same clip is prepared or preparing.
    void Prepare();
    bool isPreparing() const { return pending_.valid(); }
    bool isPrepared() const { return frames_ != nullptr; }
    bool isPlaying() const { return playing_; }
    void Play();
    void Stop();
    // Lets the clip go: its frames, or the reading of them when not done (given up between two frames). The
    // picture goes with them; the next Prepare reads the clip afresh.
    void Release();

    // The picture: the current frame once prepared, else none.
    const std::shared_ptr<ui::Texture2D>& texture() const { return texture_; }
    int frame() const { return frame_; }
    int frameCount() const { return frames_ ? static_cast<int>(frames_->frameCount()) : 0; }
    // Why the last clip could not be read; empty when it could.
    const std::string& error() const { return error_; }

    // Whether anyone sees the pictures of players that prepare from now on (default yes).
    static void SetPicturesSeen(bool seen) { picturesSeen_.store(seen); }
    static bool picturesSeen() { return picturesSeen_.load(); }

    void Update() override;
    // Steps the clip by `seconds` (the per-frame step; tests call it).
    void Advance(float seconds);

private:
    struct Loaded {
        std::optional<VideoFrames> frames;
        std::string error;
    };
    void ShowFrame(int index);

    static inline std::atomic<bool> picturesSeen_{true};

    std::future<Loaded> pending_;
    std::shared_ptr<std::atomic<bool>> cancel_;  // set to stop the pending read
    std::string preparedClip_;
    std::shared_ptr<const VideoFrames> frames_;
    bool pictures_ = true;  // frames_ holds pictures
    std::shared_ptr<ui::Texture2D> texture_;
    bool playing_ = false;
    int frame_ = 0;
    float time_ = 0.f;
    std::string error_;
};

}  // namespace engine::video
