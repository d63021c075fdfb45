/*
 * Checks when a clip may start, when it ends, and what the preview does with its frames. A fake
 * frame source supplies plain pictures, so nothing has to be rendered, and each test moves time
 * forward itself with Frame and Frames, which puts the five-second and half-second limits at known
 * steps. Frames can also be captured by hand, which skips the clip and its wait.
 */
#include "meta/services/GifManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/ui/RawImage.h"
#include "meta/testing/ServicesFixture.h"

namespace {

class GifManagerTest : public meta_testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // The data folder and the frame source are shared by the whole process, so the old folder
        // is kept and TearDown puts both back for later tests.
        savedDataDir = engine::Paths::DataDir();
        engine::Paths::SetDataDir(dataDir.string());
        platform::GifRecorder::SetFrameSource([](int& w, int& h, std::vector<std::uint8_t>& rgba) {
            w = 36;
            h = 64;
            rgba.assign(static_cast<std::size_t>(w) * h * 4, 200);
            return true;
        });
        gif = world.CreateGameObject("gif")->AddComponent<GifManager>();
        // With a single preset the random choice has one possible result, so the position can be
        // checked.
        gif->cameraPresets = {{{1.f, 2.f, 3.f}, {0.f, 90.f, 0.f}, false}};
        gif->Init();
        image = world.CreateGameObject("image")->AddComponent<engine::ui::RawImage>();
    }
    void TearDown() override {
        platform::GifRecorder::SetFrameSource(nullptr);
        engine::Paths::SetDataDir(savedDataDir);
        ServicesFixture::TearDown();
    }
    GifManager* gif = nullptr;
    engine::ui::RawImage* image = nullptr;
    std::string savedDataDir;
};

TEST_F(GifManagerTest, ClipStartsAtAPresetPausesAfterFiveSecondsAndIsWrittenForSharing) {
    SettingController::SetSetting(IntSetting::VFXInt, 1);
    gif->StartRecord();
    EXPECT_TRUE(gif->IsRecording());
    EXPECT_FLOAT_EQ(gif->transform()->position().x, 1.f);
    engine::LogCapture capture;
    gif->StartRecord();
    EXPECT_EQ(capture.Texts(engine::LogLevel::Error), std::vector<std::string>{"Is already recording"});
    // 49 steps of 0.1 s make 4.9 s, just inside the clip; the two steps after them reach 5.1 s,
    // just past it.
    Frames(49, 0.1f);
    EXPECT_TRUE(gif->IsRecording());
    Frames(2, 0.1f);
    EXPECT_FALSE(gif->IsRecording());
    const std::size_t frames = gif->recorder()->Frames().size();
    // Five seconds at 16.5 frames would give about 82, but the steps of 0.1 s are coarser than the
    // frame time, so the bound stays well below that.
    EXPECT_GT(frames, 40u);  // about 16 a second
    Frames(20, 0.1f);
    EXPECT_EQ(gif->recorder()->Frames().size(), frames);  // paused

    gif->SaveRecord();
    EXPECT_TRUE(std::filesystem::exists(gif->GetGifPath()));
    // Searching backwards from position 0 can only match at the start, so this tests that the path
    // begins with the data folder.
    EXPECT_EQ(gif->GetGifPath().rfind(dataDir.string(), 0), 0u);
    gif->ResetGif();
    EXPECT_FALSE(gif->IsGifAvailable());
}

TEST_F(GifManagerTest, EffectLevelDecidesWhetherThePreviewHasFramesToLoop) {
    struct Case {
        int vfx;
        bool available;
    };
    for (const Case c : {Case{0, false}, Case{-1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.vfx);
        gif->ResetGif();
        SettingController::SetSetting(IntSetting::VFXInt, c.vfx);
        gif->StartRecord();
        // 5.5 s is enough for a clip to end before the preview starts.
        Frames(55, 0.1f);
        EXPECT_EQ(gif->IsGifAvailable(), c.available);

        int starts = 0, finishes = 0;
        gif->StartPreviewGif(image, [&] { ++starts; }, [&] { ++finishes; });
        // The second start stops the first preview during its load, so with frames the first one's
        // finish action never runs.
        gif->StartPreviewGif(image, [&] { ++starts; }, [&] { ++finishes; });
        Frame(0.1f);
        EXPECT_EQ(starts, 2);
        // Without frames both actions ran at once; with frames the load finishes after half a second.
        EXPECT_EQ(finishes, c.available ? 0 : 2);
        // Together with the step before, 0.7 s have passed: the half-second load plus at least one
        // frame time, so a texture is showing.
        Frames(6, 0.1f);
        EXPECT_EQ(finishes, c.available ? 1 : 2);  // only the second preview is still running
        EXPECT_EQ(gif->IsPreviewRunning(), c.available);
        EXPECT_EQ(image->texture() != nullptr, c.available);
        gif->StopPreviewGif();
        EXPECT_FALSE(gif->IsPreviewRunning());
        image->SetTexture(nullptr);
    }
}

TEST_F(GifManagerTest, PreviewLoopsThroughTheFramesInOrder) {
    gif->recorder()->maxFrames = 3;
    for (int i = 0; i < 3; ++i) gif->recorder()->CaptureFrame();
    std::vector<const engine::ui::Texture2D*> expected;
    for (const auto& f : gif->recorder()->Frames()) expected.push_back(f.get());
    gif->StartPreviewGif(image, nullptr, nullptr);
    // This step uses up the load wait; after it each step of one frame time shows one more
    // picture, and the fourth wraps round to the first.
    Frame(0.5f);
    std::vector<const engine::ui::Texture2D*> shown;
    for (int i = 0; i < 4; ++i) {
        Frame(gif->timePerFrame);
        shown.push_back(image->texture());
    }
    EXPECT_EQ(shown, (std::vector<const engine::ui::Texture2D*>{expected[0], expected[1], expected[2], expected[0]}));
}

TEST_F(GifManagerTest, EmptyPresetListIsRefusedWithAMessage) {
    SettingController::SetSetting(IntSetting::VFXInt, 1);
    gif->cameraPresets.clear();
    engine::LogCapture capture;
    gif->StartRecord();
    EXPECT_FALSE(gif->IsRecording());
    EXPECT_EQ(capture.Texts(engine::LogLevel::Error).size(), 1u);
}

}  // namespace
