#include "meta/services/GifManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "meta/testing/ServicesFixture.h"

namespace {

class GifManagerTest : public meta_testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        gif = world.CreateGameObject("gif")->AddComponent<GifManager>();
        gif->cameraPresets = {{{1.f, 2.f, 3.f}, {0.f, 90.f, 0.f}, false}};
        gif->Init();
    }
    GifManager* gif = nullptr;
};

TEST_F(GifManagerTest, ClipStartsAtAPresetAndEndsAfterFiveSeconds) {
    SettingController::SetSetting(IntSetting::VFXInt, 1);
    gif->StartRecord();
    EXPECT_TRUE(gif->isRecording);
    EXPECT_FLOAT_EQ(gif->transform()->position().x, 1.f);
    engine::LogCapture capture;
    gif->StartRecord();
    EXPECT_EQ(capture.Texts(engine::LogLevel::Error), std::vector<std::string>{"Is already recording"});
    Frames(49, 0.1f);
    EXPECT_TRUE(gif->isRecording);
    Frames(2, 0.1f);
    EXPECT_FALSE(gif->isRecording);
    gif->SaveRecord();
    EXPECT_FLOAT_EQ(gif->lastSaveSpeedRatio, 1.1f);
}

TEST_F(GifManagerTest, LowestEffectLevelRecordsNothing) {
    SettingController::SetSetting(IntSetting::VFXInt, 0);
    gif->StartRecord();
    EXPECT_FALSE(gif->isRecording);
}

}  // namespace
