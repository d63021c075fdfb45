/*
 * Keeps the latest rendered frames as small textures and writes them out as a looping GIF through
 * giflib. Update runs the timing while recording and calls CaptureFrame, which takes pixels from
 * the frame source, shrinks them and adds them to frames_. Save turns the frame rate into a delay
 * and hands the frames to WriteGif, which checks them, encodes into a temporary file and renames
 * it. The frame source is shared by all recorders, while frames and state belong to each one.
 */
#include "platform/gif/GifRecorder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"

namespace platform {

namespace {

// A function-local static is made at first use, so setting the source does not depend on the order
// in which files initialise their globals.
GifRecorder::FrameSource& Source() {
    static GifRecorder::FrameSource source;
    return source;
}

// A fixed 6 x 7 x 6 colour cube: every frame shares one palette, so quantising is a lookup.
constexpr int kRed = 6, kGreen = 7, kBlue = 6;

// Clamps first, so out-of-range colours cannot leave the cube, then rounds to the nearest level:
// 0.5 with six levels is 2.5, which becomes 3.
int Level(float c, int levels) {
    return static_cast<int>(std::lround(std::clamp(c, 0.f, 1.f) * static_cast<float>(levels - 1)));
}

// The highest index is (5 * 7 + 6) * 6 + 5 = 251, so it fits a byte. CubePalette must fill its
// slots by the same formula, or the colours get mixed up.
GifByteType CubeIndex(const engine::Color& c) {
    return static_cast<GifByteType>((Level(c.r, kRed) * kGreen + Level(c.g, kGreen)) * kBlue + Level(c.b, kBlue));
}

ColorMapObject* CubePalette() {
    // giflib accepts only powers of two as the size. The cube needs 6 * 7 * 6 = 252 entries, and
    // the last four stay black and unused.
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    if (!map) return nullptr;
    for (int i = 0; i < 256; ++i) map->Colors[i] = {0, 0, 0};
    for (int r = 0; r < kRed; ++r)
        for (int g = 0; g < kGreen; ++g)
            for (int b = 0; b < kBlue; ++b) {
                GifColorType& c = map->Colors[(r * kGreen + g) * kBlue + b];
                // Spreads the levels over 0 to 255, both ends included: red and blue go in steps
                // of 51.
                c.Red = static_cast<GifByteType>(r * 255 / (kRed - 1));
                c.Green = static_cast<GifByteType>(g * 255 / (kGreen - 1));
                c.Blue = static_cast<GifByteType>(b * 255 / (kBlue - 1));
            }
    return map;
}

// The result is always false, so a caller can set the error and return in one statement.
bool Fail(std::string& error, const std::string& what, int code) {
    error = what + ": " + (GifErrorString(code) ? GifErrorString(code) : "unknown error");
    return false;
}

// Needs at least one frame and all of them the size of the first, which WriteGif has checked. It
// leaves gif open on success and failure alike; closing it is the caller's part.
bool Encode(GifFileType* gif, const std::vector<std::shared_ptr<engine::ui::Texture2D>>& frames, int delay,
            std::string& error) {
    const int width = frames.front()->width(), height = frames.front()->height();
    ColorMapObject* palette = CubePalette();
    if (!palette) return Fail(error, "no memory for the palette", D_GIF_ERR_NOT_ENOUGH_MEM);
    const int screen = EGifPutScreenDesc(gif, width, height, 8, 0, palette);
    // giflib keeps its own copy of the colour map, so ours is freed at once, before the result is
    // looked at, and no return path leaks it.
    GifFreeMapObject(palette);
    if (screen == GIF_ERROR) return Fail(error, "screen", gif->Error);
    // The application block that makes viewers loop the clip for ever.
    const GifByteType loopName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    const GifByteType loopForever[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, sizeof loopName, loopName) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, sizeof loopForever, loopForever) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif) == GIF_ERROR)
        return Fail(error, "loop block", gif->Error);
    GraphicsControlBlock control{};
    // Each frame covers the whole screen with opaque pixels, so nothing of the previous one has to
    // be cleared.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = delay;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType controlBytes[4];
    // The block is packed once and written before every image, which gives all frames the same
    // delay.
    EGifGCBToExtension(&control, controlBytes);
    std::vector<GifByteType> line(static_cast<std::size_t>(width));
    for (const auto& frame : frames) {
        // The null colour map makes the image use the shared palette of the screen descriptor.
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof controlBytes, controlBytes) == GIF_ERROR ||
            EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_ERROR)
            return Fail(error, "frame", gif->Error);
        // Texture rows run bottom up; GIF rows top down.
        for (int y = height - 1; y >= 0; --y) {
            // Alpha is dropped: CubeIndex looks at red, green and blue only.
            for (int x = 0; x < width; ++x) line[static_cast<std::size_t>(x)] = CubeIndex(frame->GetPixel(x, y));
            if (EGifPutLine(gif, line.data(), width) == GIF_ERROR) return Fail(error, "pixels", gif->Error);
        }
    }
    return true;
}

}  // namespace

// Writes to path + ".part" and renames at the end, so a failed encode leaves an existing clip at
// path as it was. On false, error says why.
bool WriteGif(const std::string& path, const std::vector<std::shared_ptr<engine::ui::Texture2D>>& frames,
              int delayCentiseconds, std::string& error) {
    if (frames.empty()) {
        error = "no frames";
        return false;
    }
    // The first pass tests the front frame itself for null, so later passes can read its size. GIF
    // stores width and height in 16 bits, hence the limit of 0xffff.
    for (const auto& f : frames)
        if (!f || f->width() != frames.front()->width() || f->height() != frames.front()->height() ||
            f->width() <= 0 || f->height() <= 0 || f->width() > 0xffff || f->height() > 0xffff) {
            error = "frames of different or unusable sizes";
            return false;
        }
    std::error_code ec;
    const std::filesystem::path target(path);
    // A failure here is not reported by itself; opening the file below then fails and gives the
    // error.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string temporary = path + ".part";
    int code = 0;
    // With false, a ".part" file left from an earlier run is overwritten.
    GifFileType* gif = EGifOpenFileName(temporary.c_str(), false, &code);
    if (!gif) return Fail(error, "cannot open " + temporary, code);
    // The loop and delay blocks are extensions of GIF89a, and the version has to be set before the
    // screen descriptor is written.
    EGifSetGifVersion(gif, true);
    const bool encoded = Encode(gif, frames, std::clamp(delayCentiseconds, 1, 0xffff), error);
    // Closing also frees gif, so it happens even after a failed encode. That is why Encode copies
    // gif->Error into the text beforehand.
    const bool closed = EGifCloseFile(gif, &code) != GIF_ERROR;
    if (encoded && !closed) Fail(error, "cannot finish " + temporary, code);
    if (encoded && closed) {
        // The rename has to follow the close, which writes the end of the file.
        std::filesystem::rename(temporary, target, ec);
        if (!ec) return true;
        error = "cannot move the clip to " + path + ": " + ec.message();
    }
    // Failures after the open end up here. Reusing ec leaves the message in error untouched.
    std::filesystem::remove(temporary, ec);
    return false;
}

void GifRecorder::SetFrameSource(FrameSource source) { Source() = std::move(source); }
bool GifRecorder::HasFrameSource() { return static_cast<bool>(Source()); }

// Starts or resumes recording; frames already held are kept. Without a source the state still
// changes, but each capture then fails, and the log says so once per process.
void GifRecorder::Record() {
    if (!HasFrameSource()) {
        static bool told = false;
        if (!told) engine::Log::Info("GIF recording: no rendered frames to capture (headless), nothing is recorded");
        told = true;
    }
    state_ = State::Recording;
    // The floor of 0.1 frames per second keeps a zero or negative rate from breaking the division.
    sinceCapture_ = 1.f / std::max(framesPerSecond, 0.1f);  // the first frame at once
}

void GifRecorder::Pause() {
    if (state_ == State::Recording) state_ = State::Paused;
}

void GifRecorder::FlushMemory() {
    frames_.clear();
    // A paused recorder goes back to Preparing, while one that is recording carries on with an
    // empty list.
    if (state_ == State::Paused) state_ = State::Preparing;
}

// Takes one picture regardless of state and timing; false means that no frame was added.
bool GifRecorder::CaptureFrame() {
    if (!HasFrameSource()) return false;
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    // A buffer smaller than w * h RGBA pixels is refused, since the loops below index it without
    // further checks.
    if (!Source()(w, h, rgba) || w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * h * 4) return false;
    // Scale down by averaging whole boxes of pixels so the clip stays small.
    const int side = std::max(1, maxSide);
    // The cap of 1 means frames are never enlarged. A 1024 x 512 picture with maxSide 256 has
    // scale 0.25 and becomes 256 x 128.
    const float scale = std::min(1.f, static_cast<float>(side) / static_cast<float>(std::max(w, h)));
    const int tw = std::max(1, static_cast<int>(static_cast<float>(w) * scale));
    const int th = std::max(1, static_cast<int>(static_cast<float>(h) * scale));
    auto frame = std::make_shared<engine::ui::Texture2D>(tw, th);
    std::vector<engine::Color> pixels(static_cast<std::size_t>(tw) * th);
    for (int ty = 0; ty < th; ++ty) {
        const int y0 = ty * h / th, y1 = std::max(y0 + 1, (ty + 1) * h / th);
        for (int tx = 0; tx < tw; ++tx) {
            // Neighbouring boxes share their borders, so no source pixel is skipped or counted
            // twice: 10 columns shrunk to 4 split at 0, 2, 5, 7 and 10. The max keeps a box at
            // least one pixel wide.
            const int x0 = tx * w / tw, x1 = std::max(x0 + 1, (tx + 1) * w / tw);
            float sum[4] = {0.f, 0.f, 0.f, 0.f};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            // Dividing by 255 as well as by the pixel count turns the byte sums into averages from
            // 0 to 1.
            const float n = 255.f * static_cast<float>((y1 - y0) * (x1 - x0));
            // Source rows run top down; texture rows bottom up.
            pixels[static_cast<std::size_t>(th - 1 - ty) * tw + tx] = {sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n};
        }
    }
    frame->SetPixels(std::move(pixels));
    frame->Apply();
    // New frames go to the back and the oldest leave at the front, so the clip holds the last
    // maxFrames pictures.
    frames_.push_back(std::move(frame));
    while (static_cast<int>(frames_.size()) > std::max(1, maxFrames)) frames_.pop_front();
    return true;
}

void GifRecorder::Update() {
    if (state_ != State::Recording) return;
    const float interval = 1.f / std::max(framesPerSecond, 0.1f);
    // The small tolerance absorbs float rounding; without it, steps that should add up to exactly
    // one interval could miss it and delay the picture by a frame.
    if (sinceCapture_ + 1e-4f >= interval) {
        // The result is ignored, so a failed capture uses up its interval too.
        CaptureFrame();
        // A long frame takes one picture, not a burst.
        sinceCapture_ = std::clamp(sinceCapture_ - interval, 0.f, interval);
    }
    // Time is added after the check, so the full interval set by Record is due in the very first
    // Update.
    sinceCapture_ += engine::Time::deltaTime();
}

// Writes the frames held now and changes neither them nor the state, so recording can go on and
// the clip can be saved again.
bool GifRecorder::Save(float speedRatio) {
    if (frames_.empty()) {
        engine::Log::Warning("GIF recording: no frames to save");
        return false;
    }
    const float ratio = speedRatio > 0.f ? speedRatio : 1.f;
    // GIF delays count hundredths of a second: 10 frames per second at ratio 2 give 100 / 20 = 5,
    // twice the recorded speed. A result of 0 is raised to 1 in WriteGif.
    const int delay = static_cast<int>(std::lround(100.f / (std::max(framesPerSecond, 0.1f) * ratio)));
    const std::string path = engine::Paths::InData(fileName);
    std::string error;
    // The list passed on copies the shared pointers, not the pixels.
    if (!WriteGif(path, {frames_.begin(), frames_.end()}, delay, error)) {
        engine::Log::Error("GIF recording: could not write " + path + " (" + error + ")");
        return false;
    }
    // Set only after a successful write, so a failed save keeps the path of the last good clip.
    savedPath_ = path;
    engine::Log::Info("GIF recording: " + std::to_string(frames_.size()) + " frames written to " + path);
    return true;
}

}  // namespace platform
