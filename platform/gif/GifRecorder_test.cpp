/*
 * Runs the recorder without a renderer: the fixture installs a synthetic frame source, advances
 * the clock by hand and lets the world update the component. Saved files are read back with
 * giflib, so size, delay, looping and picture orientation are judged from the file and not from
 * the recorder's own state. The frame source is static and captures the fixture, so it is set
 * before the component is made and taken away again in TearDown. The writer's refusals are tested
 * apart, on textures made directly.
 */
#include "platform/gif/GifRecorder.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

// A delay of -1 means that the first image carried no graphics control block, which keeps it apart
// from a stored delay of 0.
struct Decoded {
    int width = 0, height = 0, frames = 0, delay = -1;
    bool loops = false;
    GifColorType topLeft{}, bottomLeft{};
};

// Reads a GIF back with giflib; false when it is not a valid file.
bool Decode(const std::string& path, Decoded& out) {
    int code = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
    if (!gif) return false;
    // The slurp reads the whole file into SavedImages; the images and their extension blocks can
    // be looked at only after it succeeded.
    const bool ok = DGifSlurp(gif) == GIF_OK;
    if (ok) {
        out.width = gif->SWidth;
        out.height = gif->SHeight;
        out.frames = gif->ImageCount;
        // giflib hands blocks before an image to that image.
        if (gif->ImageCount > 0)
            for (int i = 0; i < gif->SavedImages[0].ExtensionBlockCount; ++i)
                if (gif->SavedImages[0].ExtensionBlocks[i].Function == APPLICATION_EXT_FUNC_CODE) out.loops = true;
        // Only the first image's delay is looked at.
        GraphicsControlBlock gcb{};
        if (gif->ImageCount > 0 && DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK) out.delay = gcb.DelayTime;
        if (gif->ImageCount > 0) {
            const SavedImage& first = gif->SavedImages[0];
            // An image's own colour map takes precedence over the file's global one.
            const ColorMapObject* map = first.ImageDesc.ColorMap ? first.ImageDesc.ColorMap : gif->SColorMap;
            out.topLeft = map->Colors[first.RasterBits[0]];
            // RasterBits holds one palette index per pixel, row after row, so the last row of a
            // 320 x 240 picture starts at 320 * 239 = 76480. This counts on the first image
            // covering the whole canvas.
            out.bottomLeft = map->Colors[first.RasterBits[static_cast<std::size_t>(gif->SWidth) * (gif->SHeight - 1)]];
        }
    }
    // Closing frees the saved images and colour maps too, so what the tests need has been copied
    // into `out` before.
    DGifCloseFile(gif, &code);
    return ok;
}

class GifRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        // The random number keeps test processes running at the same time out of each other's
        // folder.
        dir = std::filesystem::temp_directory_path() / ("gif_" + std::to_string(std::random_device{}()));
        engine::Paths::SetDataDir(dir.string());
        // A 640 x 480 frame, red in its top half and blue below.
        platform::GifRecorder::SetFrameSource([this](int& w, int& h, std::vector<std::uint8_t>& rgba) {
            ++reads;
            w = 640;
            h = 480;
            // Filling with 255 also sets the alpha of every pixel to opaque; the loop then writes
            // just the three colours.
            rgba.assign(static_cast<std::size_t>(w) * h * 4, 255);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
                    // Rows 0 to 239 become red and rows 240 to 479 blue, so a flipped picture
                    // shows up in the corner pixels.
                    p[0] = y < h / 2 ? 255 : 0;
                    p[1] = 0;
                    p[2] = y < h / 2 ? 0 : 255;
                }
            return true;
        });
        recorder = world.CreateGameObject("gif")->AddComponent<platform::GifRecorder>();
    }
    void TearDown() override {
        // The source holds `this`, so it must be gone before the fixture is destroyed.
        platform::GifRecorder::SetFrameSource(nullptr);
        std::filesystem::remove_all(dir);
    }
    // Plays n frames of dt seconds; the time is set before the tick so that components update with
    // the new step.
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) {
            engine::Time::BeginFrame(dt);
            world.Tick();
        }
    }
    std::filesystem::path dir;
    engine::World world;
    platform::GifRecorder* recorder = nullptr;
    int reads = 0;
};

TEST_F(GifRecorderTest, ClipIsCapturedAtItsRateAndDecodesBackWithItsFramesAndSize) {
    recorder->framesPerSecond = 10.f;
    recorder->Record();
    // At 10 frames a second one capture falls on every sixth step of 1/60 s, which makes ten.
    Frames(60, 1.f / 60.f);  // one second
    recorder->Pause();
    Frames(30, 1.f / 60.f);  // paused: nothing more
    ASSERT_EQ(recorder->Frames().size(), 10u);
    EXPECT_EQ(recorder->state(), platform::GifRecorder::State::Paused);
    // 640 x 480 is halved to bring the long side down to the default limit of 320, giving 320 x
    // 240.
    EXPECT_EQ(recorder->Frames().front()->width(), 320);
    EXPECT_EQ(recorder->Frames().front()->height(), 240);

    ASSERT_TRUE(recorder->Save(1.1f));
    EXPECT_EQ(recorder->SavedFilePath(), engine::Paths::InData("cache/gif/Play.gif"));
    Decoded gif;
    ASSERT_TRUE(Decode(recorder->SavedFilePath(), gif));
    EXPECT_EQ(gif.frames, 10);
    EXPECT_EQ(gif.width, 320);
    EXPECT_EQ(gif.height, 240);
    EXPECT_EQ(gif.delay, 9);  // 10 cs a frame, 1.1 times as fast
    EXPECT_TRUE(gif.loops);
    // The picture stays upright: red on top, blue below.
    EXPECT_EQ(gif.topLeft.Red, 255);
    EXPECT_EQ(gif.topLeft.Blue, 0);
    EXPECT_EQ(gif.bottomLeft.Red, 0);
    EXPECT_EQ(gif.bottomLeft.Blue, 255);
}

TEST_F(GifRecorderTest, QueueKeepsTheNewestFramesAndFlushEmptiesIt) {
    recorder->maxFrames = 3;
    // CaptureFrame works without Record. Five captures into a queue of three push out the two
    // oldest.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(recorder->CaptureFrame());
    EXPECT_EQ(recorder->Frames().size(), 3u);
    recorder->FlushMemory();
    EXPECT_TRUE(recorder->Frames().empty());
    // With an empty queue the save fails and must leave the saved path as it was, here still
    // empty.
    EXPECT_FALSE(recorder->Save(1.1f));
    EXPECT_TRUE(recorder->SavedFilePath().empty());
}

TEST_F(GifRecorderTest, WithoutRenderedFramesNothingIsRecorded) {
    platform::GifRecorder::SetFrameSource(nullptr);
    recorder->Record();
    // Three seconds pass while recording, far more than one capture interval at the default rate,
    // so only the missing source explains an empty queue.
    Frames(30, 0.1f);
    EXPECT_TRUE(recorder->Frames().empty());
    EXPECT_FALSE(recorder->Save(1.1f));
}

TEST(GifWriter, RefusesUnusableFramesAndLeavesNoFile) {
    const auto path = (std::filesystem::temp_directory_path() / "gif_writer_refused.gif").string();
    auto a = std::make_shared<engine::ui::Texture2D>(4, 4);
    auto b = std::make_shared<engine::ui::Texture2D>(8, 4);
    struct Case {
        std::vector<std::shared_ptr<engine::ui::Texture2D>> frames;
        std::string path;
    };
    // The cases are no frames at all, frames of 4 x 4 and 8 x 4 in one clip, and a folder under
    // /proc that can't be created.
    const std::vector<Case> cases = {{{}, path}, {{a, b}, path}, {{a}, "/proc/no/such/folder/clip.gif"}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(platform::WriteGif(c.path, c.frames, 6, error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(std::filesystem::exists(c.path));
    }
}

}  // namespace
