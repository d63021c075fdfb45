// The own-song bar hands its progress and title displays to the song catalogue's loading.
#include "ui/songs/UI_AISongBar.h"

#include <gtest/gtest.h>

#include "game/songs/CustomSongs.h"
#include "viewsystem/testing/ViewSystemFixture.h"

namespace {

class AISongBarTest : public ZelkorGames::ViewSystem::testing::ViewSystemFixture {
protected:
    void TearDown() override {
        UI_AISongBar::customSongLoader = {};
        CustomSongScreens::Reset();
        ViewSystemFixture::TearDown();
    }
    UI_AISongBar* Bar() {
        auto* bar = world.CreateGameObject("aisong")->AddComponent<UI_AISongBar>();
        bar->progressText = world.CreateGameObject("progress")->AddComponent<engine::ui::Text>();
        bar->titleText = world.CreateGameObject("title")->AddComponent<engine::ui::Text>();
        return bar;
    }
};

TEST_F(AISongBarTest, StartCustomSongHandsItsDisplaysAndTheChosenDifficultyToTheLoader) {
    std::function<void(float)> progress;
    std::function<void(const std::string&)> title;
    UI_AISongBar::MusicSource gotSource{};
    SongDifficulty gotDifficulty{};
    int calls = 0;
    UI_AISongBar::customSongLoader.tryLoadAudioClipAndStartSong =
        [&](UI_AISongBar::MusicSource source, std::function<void(float)> onProgress, SongDifficulty difficulty,
            std::function<void(const std::string&)> onSongName) {
            ++calls;
            gotSource = source;
            gotDifficulty = difficulty;
            progress = std::move(onProgress);
            title = std::move(onSongName);
            return std::shared_ptr<engine::RoutineHandle>();
        };
    auto* bar = Bar();
    bar->selectedDifficultyTab = 2;
    bar->StartCustomSong(UI_AISongBar::MusicSource::FileBrowser);
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(gotSource, UI_AISongBar::MusicSource::FileBrowser);
    EXPECT_EQ(gotDifficulty, SongDifficulty::Hard);
    progress(0.5f);
    title("my_song");
    EXPECT_EQ(bar->progressText->text(), "50.00%");
    EXPECT_EQ(bar->titleText->text(), "my_song");

    world.Destroy(bar->gameObject());
    Frames(1);
    EXPECT_NO_THROW(progress(0.9f));  // a load that outlives the bar reports to nobody
}

TEST_F(AISongBarTest, WithoutALoaderNothingStartsAndTheNormalViewStopsTheLoad) {
    for (const char* name : {"Workshop", "WorkshopLoading"}) {
        Template(name);
        AddItem(Page(name), name);
    }
    Controller();
    auto* bar = Bar();
    EXPECT_NO_THROW(bar->StartCustomSong(UI_AISongBar::MusicSource::MusicLibrary));
    EXPECT_NO_THROW(bar->SwitchToNormalView());
    int stops = 0;
    UI_AISongBar::customSongLoader.stopLoadingCustomSong = [&] { ++stops; };
    Frames(5);
    bar->SwitchToNormalView();
    EXPECT_EQ(stops, 1);
}

// The installed hooks find the bar on the screens through the view controller's lookup; without screens or a
// song catalogue they do nothing.
TEST_F(AISongBarTest, TheOwnSongFlowReachesTheBarOfTheScreens) {
    UI_AISongBar::InstallCustomSongHooks();
    CustomSongScreens& screens = CustomSongScreens::Current();
    EXPECT_NO_THROW(screens.switchToLoadingView());
    EXPECT_NO_THROW(screens.showProgress(0.5f));
    EXPECT_EQ(UI_AISongBar::customSongLoader.tryLoadAudioClipAndStartSong(UI_AISongBar::MusicSource::FileBrowser,
                                                                          nullptr, SongDifficulty::Easy, nullptr),
              nullptr);
    EXPECT_NO_THROW(UI_AISongBar::customSongLoader.stopLoadingCustomSong());

    auto& workshop = Page("Workshop");
    Template("Workshop");
    AddItem(workshop, "Workshop");
    Template("SongBar", true)->gameObject()->AddComponent<UI_AISongBar>();
    AddItem(workshop, "SongBar");
    Template("WorkshopLoading");
    AddItem(Page("WorkshopLoading"), "WorkshopLoading");
    ZelkorGames::ViewSystem::ViewController* vc = Controller();
    auto current = [vc] { return vc->currentViewPage ? vc->currentViewPage->name : ""; };
    screens.switchToLoadingView();
    Frames(10);
    EXPECT_EQ(current(), "WorkshopLoading");
    screens.switchToNormalView();
    Frames(10);
    EXPECT_EQ(current(), "Workshop");
}

}  // namespace
