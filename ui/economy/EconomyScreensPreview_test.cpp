// With TUNEWAY_UI_PREVIEW_DIR set to a folder, the skin screen, the lucky draw page (also with the day's songs
// on the board, one of them previewing) and the treasure box are drawn at 540 × 960 and written there as PNGs,
// for looking at them. Skipped otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Paths.h"
#include "engine/render/ImageFile.h"
#include "framework/Utility/CoroutineManager.h"
#include "game/audio/AudioController.h"
#include "game/audio/testing/AudioRig.h"
#include "game/songs/RuntimeSongData.h"
#include "game/songs/SongFiles.h"
#include "game/songs/SongSaveDataManager.h"
#include "meta/ads/VIPManager.h"
#include "ui/testing/EconomyFixture.h"
#include "ui/economy/UI_LuckyDrawPage.h"
#include "ui/testing/PagePreview.h"

namespace {

class EconomyScreensPreviewTest : public ui_testing::EconomyFixture {
protected:
    // Ten frames of 0.05 s let half a second pass first, so the picture shows the page after its
    // opening moves. A failed write ends only this helper; the test goes on to its next picture.
    void Write(const std::string& dir, const std::string& name) {
        Frames(10, 0.05f);
        std::string error;
        ASSERT_TRUE(ui_testing::WritePagePng(world, 540, 960, dir + "/" + name + ".png", error)) << error;
    }
};

TEST_F(EconomyScreensPreviewTest, WritesTheEconomyScreens) {
    const char* dir = std::getenv("TUNEWAY_UI_PREVIEW_DIR");
    // The skip leaves the test before anything is booted, so an ordinary run costs nothing.
    if (!dir) GTEST_SKIP() << "TUNEWAY_UI_PREVIEW_DIR names no folder";
    // Set before the boot and equal to the size Write draws at, so that layout and picture agree.
    engine::ui::Screen::SetResolution(540, 960);
    BootEconomy();
    ShowFull("Skin");
    Write(dir, "Skin");
    views->ShowOverlayViewPage("LuckyDraw");
    Write(dir, "LuckyDraw");
    // The overlay has to go before the treasure box is drawn, or both would be live in that
    // picture.
    views->LeaveOverlayViewPage("LuckyDraw");
    Frames(5);
    Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider::SetInt(VIPManager::PP_PlayGameTime, 2);
    auto run = ZelkorGames::CoroutineManager::Instance()->StartRoutine(miner->Mining());
    Write(dir, "AdGacha");
    // Ends the mining routine, and the frames after it let the routine wind down before the
    // fixture is torn down.
    miner->CancelMin();
    Frames(5);
}

TEST_F(EconomyScreensPreviewTest, WritesTheLuckyDrawWithTheDaysSongs) {
    const char* dir = std::getenv("TUNEWAY_UI_PREVIEW_DIR");
    if (!dir) GTEST_SKIP() << "TUNEWAY_UI_PREVIEW_DIR names no folder";
    engine::ui::Screen::SetResolution(540, 960);
    BootEconomy();
    auto* audio = world.CreateGameObject("Audio")->AddComponent<AudioController>();
    audio->Init();
    SongSaveDataManager songs;
    const std::pair<const char*, SongDifficulty> specs[] = {
        {"Easy", SongDifficulty::Easy}, {"Normal", SongDifficulty::Normal}, {"Hard", SongDifficulty::Hard}};
    for (auto [id, difficulty] : specs) {
        auto song = std::make_shared<RuntimeSongData>();
        song->id = id;
        song->songSaveDataManager = &songs;
        song->difficulty = difficulty;
        song->metadata.imagePath = std::string(id) + ".png";
        song->metadata.audioPath = std::string(id) + ".wav";
        // With its audio already in memory a song can preview at once, without the loading page.
        song->SetSong(game_testing::AudioRig::Clip(30.f, 0.1f, 48000, id));
        // A cover of the difficulty's own hue on the device.
        auto place = SongFiles::PlaceIn(engine::Paths::DataDir() + "/Cover", song->metadata.imagePath);
        ASSERT_TRUE(place);
        std::filesystem::create_directories(std::filesystem::path(*place).parent_path());
        std::vector<std::uint8_t> pixels;
        // Four bytes a pixel: red rises and blue falls by 60 per step of difficulty, so a
        // difficulty of value 1 gives 140, 60, 160, 255.
        for (int i = 0; i < 64 * 64; ++i)
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(80 + 60 * static_cast<int>(difficulty)), 60,
                                         static_cast<std::uint8_t>(220 - 60 * static_cast<int>(difficulty)), 255});
        ASSERT_TRUE(engine::render::WritePng(*place, 64, 64, pixels));
        songs.songDatas.push_back(song);
    }
    // One colour pair per difficulty, in the order easy, normal, hard.
    songs.songListPackTypeGradientColor = {{engine::Color{0.2f, 0.8f, 0.4f, 1.f}, engine::Color{0.1f, 0.5f, 0.3f, 1.f}},
                                           {engine::Color{1.f, 0.7f, 0.2f, 1.f}, engine::Color{0.8f, 0.4f, 0.1f, 1.f}},
                                           {engine::Color{1.f, 0.3f, 0.4f, 1.f}, engine::Color{0.7f, 0.1f, 0.3f, 1.f}}};
    // The list was filled by hand, so it is also marked ready by hand. Only then is the board
    // reset, so that the day's prizes are picked with these songs on offer.
    songs.IsInit = true;
    lucky->songSaveDataManager = &songs;
    lucky->ResetPrize();
    Frames(2);
    views->ShowOverlayViewPage("LuckyDraw");
    // A second of frames, because covers are loaded on demand and appear some frames after their
    // tile.
    Frames(20, 0.05f);
    auto* page = Find<UI_LuckyDrawPage>();
    ASSERT_NE(page, nullptr);
    for (auto& tile : page->drawItems) tile->audioController = audio;
    // Tiles stand in the order of the prize values, so a prize serves as the index. Write then
    // runs another half second, which catches the cover while it pulses.
    page->drawItems[static_cast<int>(LuckyDrawSystem::LuckyDrawPrize::Song_Normal)]->PreviewSong();
    Write(dir, "LuckyDraw_Songs");
}

}  // namespace
