// The result side's clip preview: it loops the recorded frames, leaves when there are none and grows while
// the share page is open.
#include <gtest/gtest.h>

#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "meta/services/GifManager.h"
#include "meta/settings/SettingController.h"
#include "ui/play/UI_ScreenShotPreview.h"
#include "ui/testing/ScreenFixture.h"
#include "viewsystem/ViewElement.h"

namespace {

class ScreenShotPreviewTest : public ui_testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        platform::GifRecorder::SetFrameSource([](int& w, int& h, std::vector<std::uint8_t>& rgba) {
            w = h = 16;
            rgba.assign(16 * 16 * 4, 128);
            return true;
        });
        Boot();
        gif = world.CreateGameObject("GifManager")->AddComponent<GifManager>();
        gif->Init();
        engine::GameObject* panel = world.CreateGameObject("ScreenShotPreview");
        panel->AddComponent<engine::ui::RectTransform>();
        panel->AddComponent<ZelkorGames::ViewSystem::ViewElement>();
        engine::GameObject* frame = world.CreateGameObject("Frame", panel->transform());
        engine::GameObject* spinner = world.CreateGameObject("Loading", panel->transform());
        preview = panel->AddComponent<UI_ScreenShotPreview>();
        preview->target = engine::Ref<engine::ui::RawImage>(frame->AddComponent<engine::ui::RawImage>());
        preview->loading = engine::Ref<engine::ui::RectTransform>(spinner->AddComponent<engine::ui::RectTransform>());
        preview->gifManager = gif;
        spinner->SetActive(false);
        left = preview->OnBeforeLeaveHandler.Connect([this] { ++leaves; });
    }
    void TearDown() override {
        platform::GifRecorder::SetFrameSource(nullptr);
        ScreenFixture::TearDown();
    }
    bool Spinning() const { return preview->loading->gameObject()->activeSelf(); }

    GifManager* gif = nullptr;
    UI_ScreenShotPreview* preview = nullptr;
    engine::Connection left;
    int leaves = 0;
};

TEST_F(ScreenShotPreviewTest, WithoutAClipThePanelLeavesAtOnceAndTheSpinnerIsHidden) {
    preview->OnStartShow();
    Frames(3);
    EXPECT_EQ(leaves, 1);
    EXPECT_FALSE(Spinning());
    EXPECT_FALSE(gif->IsPreviewRunning());
}

TEST_F(ScreenShotPreviewTest, AClipLoadsBehindTheSpinnerLoopsAndStopsWhenThePanelLeaves) {
    for (int i = 0; i < 3; ++i) gif->recorder()->CaptureFrame();
    preview->OnStartShow();
    EXPECT_TRUE(Spinning());
    Frames(6);
    EXPECT_FALSE(Spinning());
    EXPECT_EQ(leaves, 0);
    EXPECT_NE(preview->target->texture(), nullptr);
    preview->OnStartLeave();
    EXPECT_FALSE(gif->IsPreviewRunning());
}

TEST_F(ScreenShotPreviewTest, ThePanelIsLargeWhileTheSharePageIsOpen) {
    ShowOverlay("Share");
    preview->OnChangePage(true);
    EXPECT_EQ(preview->rect->sizeDelta().x, 550.f);
    EXPECT_EQ(preview->rect->sizeDelta().y, 550.f);
    views->LeaveOverlayViewPage("Share");
    Frames(10);
    preview->OnChangePage(true);
    EXPECT_EQ(preview->rect->sizeDelta().x, 300.f);
    EXPECT_EQ(preview->rect->sizeDelta().y, 300.f);
}

}  // namespace
