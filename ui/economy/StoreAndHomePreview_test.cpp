// With TUNEWAY_UI_PREVIEW_DIR set to a folder, the store, the home page, the side buttons (on the result)
// and a lesson page are drawn at 540 × 960 and written there as <page>.png, and the song list's page at rest
// and scrolled (its header gone, the tabs pinned) as SongList_Full.png and SongList_Full_scrolled.png.
// Skipped otherwise.
#include <gtest/gtest.h>

#include <cstdlib>

#include "meta/economy/CurrencySystem.h"
#include "game/songs/RuntimeSongData.h"
#include "game/songs/SongSaveDataManager.h"
#include "meta/economy/LuckyDrawSystem.h"
#include "ui/economy/UI_HomeParts.h"
#include "ui/songs/UI_SongListFull.h"
#include "ui/testing/PagePreview.h"
#include "ui/testing/ScreenFixture.h"

namespace {

class StoreAndHomePreviewTest : public ui_testing::ScreenFixture {};

TEST_F(StoreAndHomePreviewTest, WritesThePages) {
    const char* dir = std::getenv("TUNEWAY_UI_PREVIEW_DIR");
    if (!dir) GTEST_SKIP() << "TUNEWAY_UI_PREVIEW_DIR names no folder";
    engine::ui::Screen::SetResolution(540, 960);
    CurrencySystem coins;
    coins.datas.emplace_back(Currency::Type::Coin);
    LuckyDrawSystem lucky;
    // Boot takes the systems by address, so both are filled in before this call and stay in scope
    // for the whole test.
    Boot({&coins, &lucky});
    const std::pair<const char*, bool> pages[] = {
        {"Store", false}, {"Home", false}, {"Result", false}, {"Tutorial_NoteTap", true}};
    for (auto [page, overlay] : pages) {
        if (overlay) ShowOverlay(page);
        else ShowFull(page);
        // Ten steps of 0.05 make half a second of page time, so opening motion has moved on before
        // the picture is taken.
        Frames(10, 0.05f);
        std::string error;
        ASSERT_TRUE(ui_testing::WritePagePng(world, 540, 960, std::string(dir) + "/" + page + ".png", error)) << error;
        // An overlay lies over the full page, so it is left again, with frames to close, or it
        // would show in a later picture.
        if (overlay) {
            views->LeaveOverlayViewPage(page);
            Frames(5);
        }
    }
}

TEST_F(StoreAndHomePreviewTest, WritesTheSongListAtRestAndScrolled) {
    const char* dir = std::getenv("TUNEWAY_UI_PREVIEW_DIR");
    if (!dir) GTEST_SKIP() << "TUNEWAY_UI_PREVIEW_DIR names no folder";
    engine::ui::Screen::SetResolution(540, 960);
    CurrencySystem coins;
    coins.datas.emplace_back(Currency::Type::Coin);
    Boot({&coins});
    SongSaveDataManager songs;
    for (int i = 0; i < 12; ++i) {
        auto song = std::make_shared<RuntimeSongData>();
        song->id = "song" + std::to_string(i);
        song->songSaveDataManager = &songs;
        song->metadata.imagePath = song->id + ".png";
        song->metadata.audioPath = song->id + ".wav";
        // Every third song starts locked: i = 0, 3, 6 and 9, titled Song 1, 4, 7 and 10. The
        // picture therefore holds both kinds of row.
        song->isUnlockByDefault = i % 3 != 0;
        song->metadata.title = "Song " + std::to_string(i + 1);
        song->metadata.author = "Artist";
        songs.songDatas.push_back(song);
    }
    songs.IsInit = true;
    // The list is looked up before its page is shown, with inactive objects included, and gets its
    // manager first so that showing the page finds the twelve songs.
    world.FindObjectsOfType<UI_SongListFull>(true).front()->songDataManager = &songs;
    ShowFull("SongList_Full");
    Frames(10, 0.05f);
    std::string error;
    ASSERT_TRUE(ui_testing::WritePagePng(world, 540, 960, std::string(dir) + "/SongList_Full.png", error)) << error;
    auto* header = Find<UI_HomeScrollView>();
    ASSERT_NE(header, nullptr);
    // The scroll belongs to the home header, not to the song list. Moving its content by 600 is
    // what carries the header out of view, and the frames after it let the tabs settle.
    header->songScroll->SetContentPosition({0.f, 600.f});
    Frames(10, 0.05f);
    const std::string scrolled = std::string(dir) + "/SongList_Full_scrolled.png";
    ASSERT_TRUE(ui_testing::WritePagePng(world, 540, 960, scrolled, error)) << error;
}

}  // namespace
