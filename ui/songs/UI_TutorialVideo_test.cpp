// The lessons' video panel: its loading picture while the clip is read, then the clip, playing.
#include "ui/songs/UI_TutorialVideo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/ui/Screen.h"
#include "ui/testing/PagePreview.h"
#include "ui/testing/ScreenFixture.h"

namespace {

class TutorialVideoTest : public ui_testing::ScreenFixture {
protected:
    // With TUNEWAY_UI_PREVIEW_DIR set, the page as it stands is written there for looking at.
    void Preview(const std::string& name) {
        const char* dir = std::getenv("TUNEWAY_UI_PREVIEW_DIR");
        std::string error;
        if (!dir) return;
        EXPECT_TRUE(ui_testing::WritePagePng(world, 540, 960, std::string(dir) + "/" + name + ".png", error)) << error;
    }
};

}  // namespace

TEST_F(TutorialVideoTest, EachLessonShowsItsLoadingPictureUntilItsClipIsReadyThenPlaysIt) {
    engine::ui::Screen::SetResolution(540, 960);
    Boot();
    for (const char* page : {"Tutorial_NoteHit", "Tutorial_NoteTap", "Tutorial_NotePath"}) {
        SCOPED_TRACE(page);
        ShowOverlay(page);
        UI_TutorialVideo* panel = nullptr;
        for (UI_TutorialVideo* p : world.FindObjectsOfType<UI_TutorialVideo>())
            if (p->gameObject()->activeInHierarchy()) panel = p;
        ASSERT_NE(panel, nullptr);
        engine::video::VideoPlayer* player = panel->videoPlayer.get();
        ASSERT_TRUE(player && panel->loadingImage && panel->videoImage);
        EXPECT_EQ(player->clip, panel->videoClip);
        // Until the clip is read: the loading picture, no video.
        EXPECT_TRUE(panel->loadingImage->enabled());
        EXPECT_FALSE(panel->videoImage->enabled());
        Preview(std::string(page) + "_loading");
        for (int i = 0; i < 400 && !player->isPrepared(); ++i) {
            EXPECT_TRUE(panel->loadingImage->enabled());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Frame(1.f / 60.f);
        }
        ASSERT_TRUE(player->isPrepared()) << player->error();
        EXPECT_FALSE(panel->loadingImage->enabled());
        EXPECT_TRUE(panel->videoImage->enabled());
        ASSERT_EQ(panel->videoImage->texture(), player->texture().get());
        EXPECT_EQ(player->texture()->width(), 180);
        EXPECT_EQ(player->texture()->height(), 320);
        // It plays: 0.7 s later the picture is another frame.
        const int first = player->frame();
        Frames(7);
        EXPECT_NE(player->frame(), first);
        Preview(std::string(page) + "_video");
        views->LeaveOverlayViewPage(page, 0.f, {}, false, false, false);
        Frames(5);
    }
}
