// The result side's clip preview: it loops the recorded frames, leaves when there are none and grows while
// the share page is open; on the game's real pages it sits on the result and is shared from the share page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "game/play/MainGamePlayData.h"
#include "game/songs/RuntimeSongData.h"
#include "meta/ads/VIPManager.h"
#include "meta/services/GifManager.h"
#include "meta/settings/SettingController.h"
#include "platform/localization/Localization.h"
#include "platform/native/NativePlugin.h"
#include "ui/UIManager.h"
#include "ui/play/UI_ResultInfo.h"
#include "ui/play/UI_ScreenShotPreview.h"
#include "ui/testing/PagePreview.h"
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

// ---- on the result and share pages ----

class ScreenShotPreviewPagesTest : public ui_testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A frame of colour bands, so a looked-at preview shows where the clip sits.
        platform::GifRecorder::SetFrameSource([](int& w, int& h, std::vector<std::uint8_t>& rgba) {
            w = 64;
            h = 64;
            rgba.resize(static_cast<std::size_t>(w) * h * 4);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
                    p[0] = static_cast<std::uint8_t>(x * 4);
                    p[1] = static_cast<std::uint8_t>(y * 4);
                    p[2] = 200;
                    p[3] = 255;
                }
            return true;
        });
        // The scene's GIF manager and UI manager, found by the application controller as the game's are.
        gif = world.CreateGameObject("GifManager")->AddComponent<GifManager>();
        ui = world.CreateGameObject("UIManager")->AddComponent<UIManager>();
        Boot();
    }
    void TearDown() override {
        platform::GifRecorder::SetFrameSource(nullptr);
        MainGamePlayData::currentSongData.reset();
        ScreenFixture::TearDown();
    }
    // What a play with a clip leaves: its frames, and the GIF written at the result.
    void RecordClip(int frames) {
        for (int i = 0; i < frames; ++i) ASSERT_TRUE(gif->recorder()->CaptureFrame());
        gif->SaveRecord();
    }
    ZelkorGames::ViewSystem::ViewElement* Panel() { return views->GetViewPageElementByName("Result", "ScreenShotPreview"); }
    UI_ScreenShotPreview* Preview() { return Panel()->GetComponent<UI_ScreenShotPreview>(); }
    engine::ui::Button* ShareCardButton(const char* name) {
        auto* card = views->GetViewPageElementByName("Share", "SharePanel");
        engine::Transform* t = card ? card->transform()->Find(std::string("Card/") + name) : nullptr;
        return t ? t->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
    }
    engine::Vector2 Size() { return Preview()->rect->sizeDelta(); }
    engine::Transform* PageRoot(const char* page) {
        return views->viewPages.Find(page) ? (*views->viewPages.Find(page))->runtimePageRoot.get() : nullptr;
    }

    GifManager* gif = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(ScreenShotPreviewPagesTest, AClipShowsSmallOnTheResultLargeOnTheShareOverlayAndIsSharedFromThere) {
    RecordClip(4);
    const std::string clip = gif->GetGifPath();
    ASSERT_FALSE(clip.empty());
    EXPECT_TRUE(std::filesystem::exists(clip));
    // The clip is written into the test's own data folder.
    EXPECT_EQ(std::filesystem::path(clip).parent_path().parent_path().parent_path(), dataDir);

    ShowFull("Result");
    Frames(10);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Panel()->IsShowed());
    EXPECT_EQ(Panel()->transform()->parent(), PageRoot("Result"));
    EXPECT_EQ(Size().x, 300.f);
    EXPECT_EQ(Size().y, 300.f);
    EXPECT_TRUE(gif->IsPreviewRunning());
    EXPECT_NE(Preview()->target->texture(), nullptr);
    EXPECT_FALSE(Preview()->loading->gameObject()->activeSelf());

    // The panel's own button opens the share page; the panel moves onto it and grows.
    ASSERT_TRUE(Preview()->shareButton->gameObject()->activeInHierarchy());
    Preview()->shareButton->Press();
    Frames(10);
    ASSERT_TRUE(views->IsOverPageLive("Share", false));
    EXPECT_EQ(Panel()->transform()->parent(), PageRoot("Share"));
    EXPECT_EQ(Size().x, 550.f);
    EXPECT_EQ(Size().y, 550.f);
    EXPECT_FALSE(Preview()->shareButton->gameObject()->activeSelf());
    EXPECT_TRUE(gif->IsPreviewRunning());

    // The share page's button hands the clip to the system share sheet.
    ASSERT_NE(ShareCardButton("Share"), nullptr);
    ShareCardButton("Share")->Press();
    Frame();
    const auto& shares = Plugin().Shares();
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].mediaPath, clip);
    EXPECT_EQ(shares[0].subject, platform::Localization::GetTranslation("AppName"));
    EXPECT_EQ(shares[0].message, platform::Localization::GetTranslation("ShareText"));
    EXPECT_EQ(shares[0].shareType, 1);  // a GIF
    EXPECT_TRUE(Plugin().Toasts().empty());

    // Back: the panel returns to the result at its small size, still playing, its button back.
    ASSERT_NE(ShareCardButton("Back"), nullptr);
    ShareCardButton("Back")->Press();
    Frames(10);
    EXPECT_FALSE(views->IsOverPageLive("Share", true));
    EXPECT_EQ(Panel()->transform()->parent(), PageRoot("Result"));
    EXPECT_TRUE(Panel()->IsShowed());
    EXPECT_EQ(Size().x, 300.f);
    EXPECT_EQ(Size().y, 300.f);
    EXPECT_TRUE(Preview()->shareButton->gameObject()->activeSelf());
    EXPECT_TRUE(gif->IsPreviewRunning());

    // Leaving the result stops the playback.
    ShowFull("Home");
    Frames(10);
    EXPECT_FALSE(Panel()->IsShowed());
    EXPECT_FALSE(gif->IsPreviewRunning());
}

TEST_F(ScreenShotPreviewPagesTest, WithoutAClipTheResultShowsNoPanelAndTheShareButtonSaysSo) {
    ShowFull("Result");
    Frames(10);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_FALSE(Panel()->IsShowed());
    EXPECT_FALSE(gif->IsPreviewRunning());
    EXPECT_NE(views->GetViewPageElementByName("Result", "ResultPanel"), nullptr);
    EXPECT_TRUE(views->GetViewPageElementByName("Result", "ResultPanel")->IsShowed());

    // Reached some other way, the share page shares nothing and tells the player why.
    ShowOverlay("Share");
    ShareCardButton("Share")->Press();
    Frame();
    EXPECT_TRUE(Plugin().Shares().empty());
    ASSERT_EQ(Plugin().Toasts().size(), 1u);
    EXPECT_EQ(Plugin().Toasts()[0], platform::Localization::GetTranslation("ShareNoGif"));
}

// With TUNEWAY_UI_PREVIEW_DIR set, the result with its clip and the share page are drawn as PNGs.
TEST_F(ScreenShotPreviewPagesTest, WritesPreviews) {
    const char* dir = std::getenv("TUNEWAY_UI_PREVIEW_DIR");
    if (!dir) GTEST_SKIP() << "TUNEWAY_UI_PREVIEW_DIR names no folder";
    RecordClip(4);
    auto song = std::make_shared<RuntimeSongData>();
    song->metadata.title = "Midnight Neon Rush (Extended Mix)";  // a long title beside the panel
    song->metadata.author = "Tuneway Studio";
    song->difficulty = SongDifficulty::Hard;
    MainGamePlayData::currentSongData = song;
    MainGamePlayData play;
    Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider::SetInt(VIPManager::PP_PlayGameTime, 5);
    auto* result = world.FindObjectsOfType<UI_ResultInfo>(true).front();
    result->mainGamePlayData = &play;
    result->nextSongData = song;
    play.LastGameResultInfo = MainGamePlayData::GameResultInfo(song, false, 0.912f, 0.8f, 91234, {}, {1, 12}, true);
    ShowFull("Result");
    Frames(80, 0.05f);
    std::string error;
    EXPECT_TRUE(ui_testing::WritePagePng(world, 1080, 1920, std::string(dir) + "/Result_Clip.png", error)) << error;
    Preview()->shareButton->Press();
    Frames(20, 0.05f);
    EXPECT_TRUE(ui_testing::WritePagePng(world, 1080, 1920, std::string(dir) + "/Share.png", error)) << error;
}

}  // namespace
