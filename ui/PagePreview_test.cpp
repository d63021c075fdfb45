// With TUNEWAY_UI_PREVIEW_DIR set to a folder, each page of the game is drawn at 540 × 960 as it shows with
// sample data and written there as <page>.png, for looking at the screens. Skipped otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "game/play/MainGamePlayData.h"
#include "game/songs/RuntimeSongData.h"
#include "platform/localization/Localization.h"
#include "ui/common/UI_MessageBox.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "game/play/ReferenceLinker.h"
#include "meta/ads/VIPManager.h"
#include "ui/navigation/UI_TopBar.h"
#include "ui/play/UI_ResultInfo.h"
#include "ui/play/UI_SongLoadingPage.h"
#include "ui/rewards/UI_GetReward.h"
#include "ui/testing/PagePreview.h"
#include "ui/testing/ScreenFixture.h"

namespace {

// Boots the screens once, then walks a table of pages in order, bringing each up, letting some
// frames pass and writing its picture. An entry comes up as an overlay, as a full page, or through
// a call in its own set-up when its data has to be in place first. The sample song and play data
// are shared by the whole run, and overlays and pop-ups are closed before the next entry so that
// they do not cover it.
class PagePreviewTest : public ui_testing::ScreenFixture {};

TEST_F(PagePreviewTest, WritesEachPage) {
    const char* dir = std::getenv("TUNEWAY_UI_PREVIEW_DIR");
    if (!dir) GTEST_SKIP() << "TUNEWAY_UI_PREVIEW_DIR names no folder";
    // Set before Boot so that the pages are made at the size that WritePagePng is given later.
    engine::ui::Screen::SetResolution(540, 960);
    Boot();
    auto song = std::make_shared<RuntimeSongData>();
    song->metadata.title = "Neon Rush";
    song->metadata.author = "Tuneway Studio";
    song->difficulty = SongDifficulty::Hard;
    MainGamePlayData::currentSongData = song;
    MainGamePlayData play;

    struct Page {
        const char* name;
        bool overlay;
        std::function<void()> setUp;
    };
    // The set-ups capture by reference, so song, play and the fixture must outlive the loop below.
    const Page pages[] = {
        {"Play", false, {}},
        {"SongLoading", true,
         [&] {
             if (auto* page = Find<UI_SongLoadingPage>()) {
                 page->SetSongData(*song);
                 page->SetProgressView(0.42f);
             }
         }},
        {"Continue", true, {}},
        {"Result", false,
         [&] {
             Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider::SetInt(VIPManager::PP_PlayGameTime, 5);
             // The page is not shown yet at this point, so the search is made with true to reach
             // it.
             if (auto* page = world.FindObjectsOfType<UI_ResultInfo>(true).front()) {
                 page->mainGamePlayData = &play;
                 page->nextSongData = song;
             }
             play.LastGameResultInfo = MainGamePlayData::GameResultInfo(song, false, 0.912f, 0.8f, 91234, {}, {1, 12}, true);
             MainGamePlayData::isLastGameHighScore = true;
             // Shown here and not by the loop, because the result data above must be in place when
             // the page opens. The 80 frames of 0.05 s then give its animation 4 seconds.
             ShowFull("Result");
             Frames(80, 0.05f);
         }},
        {"TimeSoda", true, {}},
        {"UserLevelUp", true,
         [&] {
             if (auto* page = world.FindObjectsOfType<UI_UserLevelUp>(true).front())
                 if (auto* linker = page->GetComponent<ReferenceLinker>())
                     if (auto* level = linker->Get<ZelkorGames::JuicyText>("levelText")) level->SetTextInstant(UI_TopBar::LevelUpLevel(7));
         }},
        {"GetReward", false,
         [&] {
             PrizeData prize;
             prize.iconSprite = "star";
             prize.rewardType = RewardType::SkinBody;
             prize.DisplayText = "Starlight paint";
             UI_GetReward::Show({prize}, nullptr);
             Frames(60, 0.05f);
         }},
        {"Pause", true, {}},
        {"MessageBox", false,
         [&] {
             UI_MessageBox::Show("", platform::Localization::GetTranslation("Tutorial/Tutorial_Heart"),
                                 {BtnWrapper{platform::Localization::GetTranslation("Confirm"), nullptr, BtnColor::PinkYellow, true}},
                                 "TutorialHeart");
         }},
    };
    for (const Page& p : pages) {
        // The three names excluded here show themselves in their set-ups. The names are C strings,
        // so one side becomes a std::string to compare text and not pointers.
        if (p.overlay) ShowOverlay(p.name);
        else if (std::string(p.name) != "MessageBox" && std::string(p.name) != "GetReward" && std::string(p.name) != "Result") ShowFull(p.name);
        if (p.setUp) p.setUp();
        // Another half second (10 × 0.05 s) for whatever the set-up changed to settle before the
        // picture.
        Frames(10, 0.05f);
        std::string error;
        ASSERT_TRUE(ui_testing::WritePagePng(world, 540, 960, std::string(dir) + "/" + p.name + ".png", error)) << error;
        if (p.overlay || std::string(p.name) == "MessageBox" || std::string(p.name) == "GetReward") {
            views->LeaveOverlayViewPage(p.name);
            Frames(5);
        }
    }
    // The current song is static and would otherwise stay set for later tests in the same process.
    MainGamePlayData::currentSongData.reset();
}

}  // namespace
