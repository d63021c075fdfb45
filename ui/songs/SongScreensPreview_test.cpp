// With TUNEWAY_UI_PREVIEW_DIR set to a folder, the own songs screen (its normal and loading views and the
// source overlay) and the song cover flow are drawn at 540 × 960 with sample data and written there as PNGs,
// for looking at them. Skipped otherwise.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/songs/CoverImage.h"
#include "game/songs/RuntimeSongData.h"
#include "game/songs/SongSaveDataManager.h"
#include "ui/songs/UI_AISongBar.h"
#include "ui/songs/UI_CoverFlowScrollView.h"
#include "ui/testing/PagePreview.h"
#include "ui/testing/ScreenFixture.h"

namespace {

// Adds the step shared by all pictures: let the page settle, then draw it to a file.
class SongScreensPreviewTest : public ui_testing::ScreenFixture {
protected:
    void Write(const std::string& dir, const std::string& name) {
        // Half a second, 10 frames of 0.05 s, for opening animations to move on before the picture
        // is taken.
        Frames(10, 0.05f);
        std::string error;
        // A failure ends only this call, so the test still goes on to the pictures after it.
        ASSERT_TRUE(ui_testing::WritePagePng(world, 540, 960, dir + "/" + name + ".png", error)) << error;
    }
};

TEST_F(SongScreensPreviewTest, WritesTheSongScreens) {
    const char* dir = std::getenv("TUNEWAY_UI_PREVIEW_DIR");
    if (!dir) GTEST_SKIP() << "TUNEWAY_UI_PREVIEW_DIR names no folder";
    // Matches the size that Write draws at, so the layout and the picture agree.
    engine::ui::Screen::SetResolution(540, 960);
    // Replaced before any page exists, so that the cover flow items do not use the catalogue's
    // loads; the catalogue version is put back at the end because the member is static.
    UI_CoverFlowItem::songLoads = {};
    Boot();

    ShowFull("Workshop");
    auto* bar = Find<UI_AISongBar>();
    ASSERT_NE(bar, nullptr);
    Frames(10, 0.05f);
    Write(dir, "Workshop");
    ShowOverlay("SelectMusicSource");
    Write(dir, "SelectMusicSource");
    // Closed first, so that the overlay does not cover the loading view in the next picture.
    views->LeaveOverlayViewPage("SelectMusicSource");
    Frames(5);
    bar->SwitchToLoadingView();
    bar->OnSongNameParse("my_summer_mix.mp3");
    bar->OnLoadCustomProgressUpdate(0.62f);
    // Five seconds in all, to let the displayed progress catch up with the 0.62 that was reported.
    Frames(100, 0.05f);
    Write(dir, "WorkshopLoading");

    SongSaveDataManager catalogue;
    auto image = std::make_shared<CoverImage>();
    image->width = image->height = 64;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Stays within a byte: 63 * 4 is 252, and the green below ends at 80 + 126 = 206.
            const auto v = static_cast<std::uint8_t>(x * 4);
            image->pixels.insert(image->pixels.end(), {v, static_cast<std::uint8_t>(80 + y * 2), 200, 255});
        }
    // The key equals the songs' imagePath, so the covers come from this cache and no file is read.
    catalogue.cachedTexture["cover.png"] = image;
    catalogue.songListPackTypeGradientColor = {{{0.38f, 0.98f, 1.f, 1.f}, {0.2f, 0.8f, 0.5f, 1.f}},
                                               {{1.f, 0.8f, 0.2f, 1.f}, {1.f, 0.5f, 0.2f, 1.f}},
                                               {{1.f, 0.3f, 0.6f, 1.f}, {0.54f, 0.25f, 1.f, 1.f}}};
    std::vector<std::shared_ptr<RuntimeSongData>> songs;
    const char* titles[] = {"Neon Rush", "Midnight Drive", "Starfall", "Pulse Runner", "Afterglow"};
    for (int i = 0; i < 5; ++i) {
        auto song = std::make_shared<RuntimeSongData>();
        song->id = titles[i];
        song->metadata.title = titles[i];
        song->metadata.author = "Tuneway Studio";
        song->metadata.imagePath = i == 3 ? "" : "cover.png";
        // Cycles through the difficulties: 0, 1, 2, 0, 1.
        song->difficulty = static_cast<SongDifficulty>(i % 3);
        song->songSaveDataManager = &catalogue;
        songs.push_back(song);
    }
    ShowFull("CoverFlow");
    auto* flow = Find<UI_CoverFlowScrollView>();
    ASSERT_NE(flow, nullptr);
    flow->songSaveDataManager = &catalogue;
    flow->UpdateData(songs);
    // The third of five songs, which leaves two neighbours on each side along the curve.
    flow->SelectCell(2);
    Frames(20, 0.05f);
    Write(dir, "CoverFlow");
    UI_CoverFlowItem::songLoads = UI_CoverFlowItem::SongLoads::Catalogue();
}

}  // namespace
