/*
 * Plays a clip by turning elapsed seconds into frame numbers and copying the matching frame into a
 * texture. Prepare leaves a future in pending_, filled by a worker or on the spot, and Advance
 * polls it; the frames, the texture and the event therefore change on the thread that calls
 * Advance, not on the worker. The cancel flag is shared with that worker, and both Release and the
 * destructor set it before they wait.
 */
#include "engine/video/VideoPlayer.h"

#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"

namespace engine::video {

VideoPlayer::~VideoPlayer() {
    if (cancel_) cancel_->store(true);
    if (pending_.valid()) pending_.wait();
}

void VideoPlayer::Prepare() {
    // A clip that failed to load is neither prepared nor preparing, so calling this again retries
    // it.
    if (clip.empty() || (clip == preparedClip_ && (isPrepared() || isPreparing()))) return;
    if (pending_.valid()) pending_.wait();
    preparedClip_ = clip;
    frames_.reset();
    texture_.reset();
    playing_ = false;
    error_.clear();
    const std::string path = Paths::AssetsDir() + "/" + clip;
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    if (!picturesSeen()) {
        // Indexing takes microseconds: done here, so the clip is prepared on the next frame whatever the timing.
        std::promise<Loaded> done;
        Loaded loaded;
        loaded.frames = LoadClip(path, loaded.error, nullptr, /*pictures=*/false);
        // The promise is fulfilled before its future is stored, so Advance collects an indexed
        // clip by the same path as a decoded one.
        done.set_value(std::move(loaded));
        pending_ = done.get_future();
        return;
    }
    // The worker holds copies of the path and the flag and touches no member of the player.
    pending_ = std::async(std::launch::async, [path, cancel = cancel_] {
        Loaded loaded;
        loaded.frames = LoadClip(path, loaded.error, cancel.get());
        return loaded;
    });
}

void VideoPlayer::Release() {
    if (cancel_) cancel_->store(true);
    if (pending_.valid()) pending_.wait();
    pending_ = {};
    cancel_.reset();
    preparedClip_.clear();
    frames_.reset();
    texture_.reset();
    playing_ = false;
    frame_ = 0;
    time_ = 0.f;
}

void VideoPlayer::SetClip(const std::string& file) {
    clip = file;
    if (playOnAwake) Prepare();
}

void VideoPlayer::Play() {
    if (isPrepared()) {
        playing_ = true;
    } else {
        playOnAwake = true;
        Prepare();
    }
}

void VideoPlayer::Stop() {
    playing_ = false;
    time_ = 0.f;
    if (isPrepared()) ShowFrame(0);
}

void VideoPlayer::Update() { Advance(Time::unscaledDeltaTime()); }

void VideoPlayer::Advance(float seconds) {
    if (pending_.valid()) {
        if (pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        // get() leaves pending_ invalid, which is what ends isPreparing(), also after a failure.
        Loaded loaded = pending_.get();
        if (!loaded.frames) {
            error_ = loaded.error;
            Log::Warning("[VideoPlayer] " + error_);
            return;
        }
        frames_ = std::make_shared<const VideoFrames>(std::move(*loaded.frames));
        pictures_ = !frames_->rgba.empty();
        texture_ = std::make_shared<ui::Texture2D>(frames_->width, frames_->height);
        texture_->wrapMode = ui::TextureWrapMode::Clamp;
        time_ = 0.f;
        ShowFrame(0);
        // Set before the handlers run, so a handler that calls Stop has the last word.
        playing_ = playOnAwake;
        prepareCompleted.Invoke(*this);
        return;  // the first frame stays up for this frame
    }
    if (!playing_ || !frames_) return;
    time_ += seconds;
    const float length = static_cast<float>(frames_->frameCount()) / frames_->frameRate;
    if (time_ >= length) {
        if (!isLooping) {
            playing_ = false;
            ShowFrame(static_cast<int>(frames_->frameCount()) - 1);
            return;
        }
        // Keeps the overshoot: three frames at 10 a second last 0.3 s, so 0.35 becomes 0.05 and
        // shows frame 0.
        time_ = std::fmod(time_, length);
    }
    // The minimum guards against rounding that would give an index one past the end.
    const int index = std::min(static_cast<int>(time_ * frames_->frameRate), static_cast<int>(frames_->frameCount()) - 1);
    if (index != frame_) ShowFrame(index);
}

void VideoPlayer::ShowFrame(int index) {
    frame_ = index;
    // An indexed clip stops here, after frame_ has moved, so its frame numbers still advance.
    if (!frames_ || !texture_ || !pictures_) return;
    const auto& rgba = frames_->rgba[static_cast<std::size_t>(index)];
    const int w = frames_->width, h = frames_->height;
    std::vector<Color> pixels(static_cast<std::size_t>(w) * h);
    // Texture rows run from the bottom; the clip's from the top.
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(h - 1 - y) * w * 4;
        for (int x = 0; x < w; ++x)
            pixels[static_cast<std::size_t>(y) * w + x] = {row[4 * x] / 255.f, row[4 * x + 1] / 255.f,
                                                           row[4 * x + 2] / 255.f, 1.f};
    }
    texture_->SetPixels(std::move(pixels));
    texture_->Apply();
}

}  // namespace engine::video
