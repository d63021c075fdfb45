// The own songs screen on the game's pages: the advert question, the source overlay, the loading view with its
// progress and cancel button, and the song catalogue's own-song flow driving the bar.
#include "ui/songs/UI_AISongBar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/PlayerPrefs.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "game/songs/CustomSongs.h"
#include "game/songs/SongSaveDataManager.h"
#include "game/songs/SongServices.h"
#include "platform/localization/Localize.h"
#include "platform/native/DesktopFileChooser.h"
#include "platform/native/FilePicker.h"
#include "ui/common/UI_MessageBox.h"
#include "ui/common/UI_MessageBubble.h"
#include "ui/common/PressableButtons.h"
#include "ui/common/UI_TabControl.h"
#include "ui/testing/ScreenFixture.h"

namespace {

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;
using platform::AdFormat;
using platform::AdOutcome;

class AISongBarTest : public ui_testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        AdFactory::FixedLoadingTime = 0.25f;
        AdFactory::Instance()->Init(std::make_shared<ApplovinAdManager>("", "reward_unit", "inter_unit", "banner_unit"));
        AnalyticsManager::LogCustomEventImpl = [this](const std::string& name, const AnalyticsParameters&) {
            events.push_back(name);
        };
        UI_AISongBar::InstallCustomSongHooks();
        UI_AISongBar::customSongLoader.stopLoadingCustomSong = [this] { ++stops; };
        // An empty catalogue of its own: what a file handed over waits for.
        Boot({&catalogueAsset});
        ShowFull("Workshop");
        bar = Find<UI_AISongBar>();
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override {
        UI_AISongBar::customSongLoader = {};
        CustomSongScreens::Reset();
        SongServices::Reset();
        platform::FilePicker::SetCurrent(nullptr);
        ScreenFixture::TearDown();
    }
    std::string Page() const { return views->currentViewPage ? views->currentViewPage->name : ""; }
    bool SourceOverlay() const { return views->IsOverPageLive(UI_AISongBar::kSourcePage, false); }
    bool Active(const char* path) const {
        engine::GameObject* go = ScreenPaths::FindObject(*bar, path);
        return go && go->activeInHierarchy();
    }
    std::string Percent() const {
        auto* t = bar->progressText.get();
        auto* text = t ? t->GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->text() : "";
    }
    // The marquee repeats its line to fill its window: the line shown first.
    bool TitleStartsWith(const std::string& title) const {
        auto* m = bar->songTextMarquee.get();
        auto* label = m ? m->label.get() : nullptr;
        return label && label->PlainText().rfind(title, 0) == 0;
    }
    void PlayedOwnSongBefore() { PlayerPrefsProvider::SetInt(SongSaveDataManager::PP_PlayAISongTime, 1); }
    // Runs frames of game time.
    void Seconds(float s) { Frames(static_cast<int>(s * 10.f + 0.5f)); }

    // Presses the button of the box now up whose name ends so ("Button0"), where it shows.
    bool PressBoxButton(const std::string& last) {
        for (const auto& p : screen_buttons::AllPressable(world))
            if (p.name.rfind("MessageBox/", 0) == 0 && p.name.size() > last.size() &&
                p.name.compare(p.name.size() - last.size(), last.size(), last) == 0)
                return Press(p.button);
        return false;
    }
    SongSaveDataManager* Catalogue() const {
        return ZelkorGames::GameSystem::ApplicationController::Instance->GetDataAssetLifeCycle<SongSaveDataManager>();
    }

    SongSaveDataManager catalogueAsset;
    UI_AISongBar* bar = nullptr;
    std::vector<std::string> events;
    int stops = 0;
};

// The first own song is free; after one reached its result, the advert question comes on every press.
TEST_F(AISongBarTest, TheAdvertQuestionDecidesWhetherTheSourceOverlayOpens) {
    enum class Press { NoQuestion, Watch, No };
    struct Case {
        const char* name;
        bool playedBefore;
        Press press;
        AdOutcome outcome;
        bool overlay;
        std::size_t adverts;
    };
    const Case cases[] = {
        {"first own song", false, Press::NoQuestion, AdOutcome::Success, true, 0},
        {"advert watched", true, Press::Watch, AdOutcome::Success, true, 1},
        {"advert declined", true, Press::Watch, AdOutcome::Declined, false, 1},
        {"advert failed", true, Press::Watch, AdOutcome::Faild, false, 1},
        {"no", true, Press::No, AdOutcome::Success, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefsProvider::SetInt(SongSaveDataManager::PP_PlayAISongTime, c.playedBefore ? 1 : 0);
        const std::size_t shownBefore = Network().Shows().size();
        events.clear();
        if (c.adverts) Network().ScriptResult(AdFormat::Rewarded, c.outcome);
        bar->btnLoadSong->Press();
        Frames(5);
        if (c.press == Press::NoQuestion) {
            EXPECT_EQ(UI_MessageBox::Current(), nullptr);
        } else {
            const UI_MessageBox::Request* box = UI_MessageBox::Current();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->title, "Info");
            EXPECT_EQ(box->content, "Watch a short video to ride your own song?");
            ASSERT_EQ(box->buttons.size(), 2u);
            EXPECT_EQ(box->buttons[0].text, "<sprite=1> OK");
            EXPECT_EQ(box->buttons[0].color, BtnColor::Green);
            EXPECT_EQ(box->buttons[1].text, "No");
            EXPECT_EQ(box->buttons[1].color, BtnColor::Flat);
            EXPECT_EQ(box->layout, BtnLayout::Vertical);
            ASSERT_TRUE(UI_MessageBox::Click(c.press == Press::Watch ? 0 : 1));
        }
        Frames(20);
        EXPECT_EQ(SourceOverlay(), c.overlay);
        EXPECT_EQ(Page(), "Workshop");
        ASSERT_EQ(Network().Shows().size() - shownBefore, c.adverts);
        if (c.adverts) {
            EXPECT_EQ(Network().Shows().back().label, "PlayMyOwnSong");
            EXPECT_EQ(events, std::vector<std::string>{"ad_click_PlayMyOwnSong"});
        }
        EXPECT_FALSE(bar->startInFlight());
        if (SourceOverlay()) views->LeaveOverlayViewPage(UI_AISongBar::kSourcePage);
        Frames(10);
    }
}

// A press while the question or its advert is still being answered starts nothing: one advert, one overlay.
TEST_F(AISongBarTest, ASecondPressWhileTheAdvertRunsDoesNothing) {
    PlayedOwnSongBefore();
    Network().ScriptResult(AdFormat::Rewarded, AdOutcome::Success);
    bar->OnBtnLoadSongClick();
    Frames(3);
    bar->OnBtnLoadSongClick();  // the question is up
    ASSERT_TRUE(UI_MessageBox::Click(0));
    Frames(1);
    EXPECT_TRUE(bar->startInFlight());
    bar->OnBtnLoadSongClick();  // the advert runs
    Frames(20);
    EXPECT_EQ(Network().Shows().size(), 1u);
    EXPECT_EQ(events, std::vector<std::string>{"ad_click_PlayMyOwnSong"});
    EXPECT_TRUE(SourceOverlay());
    EXPECT_EQ(UI_MessageBox::Current(), nullptr);
}

TEST_F(AISongBarTest, TheLoadingViewShowsItsProgressAndTheCancelButtonAfterFourSeconds) {
    EXPECT_TRUE(Active("Card/Normal"));
    EXPECT_FALSE(Active("Card/Loading/Cancel"));
    bar->SwitchToLoadingView();
    Frames(1);
    // Before the catalogue's first report.
    EXPECT_EQ(Percent(), "15.00%");
    EXPECT_FLOAT_EQ(bar->slider->value(), 0.15f);
    Seconds(2.f);
    EXPECT_EQ(Page(), "WorkshopLoading");
    EXPECT_TRUE(Active("Card/Loading"));
    EXPECT_FALSE(Active("Card/Normal"));
    bar->SwitchToLoadingView();  // starts no second timer
    bar->OnLoadCustomProgressUpdate(0.5f);
    EXPECT_EQ(Percent(), "50.00%");
    Seconds(1.8f);
    EXPECT_FALSE(Active("Card/Loading/Cancel"));
    Seconds(0.3f);
    EXPECT_TRUE(Active("Card/Loading/Cancel"));
    EXPECT_EQ(Percent(), "50.00%");

    const int stopsBefore = stops;
    bar->btnCancelLoading->Press();
    Frames(10);
    EXPECT_EQ(Page(), "Workshop");
    EXPECT_TRUE(Active("Card/Normal"));
    EXPECT_FALSE(Active("Card/Loading"));
    EXPECT_GT(stops, stopsBefore);
    EXPECT_TRUE(TitleStartsWith("Pick a song to play"));

    // A switch asked for twice before the page arrived starts one timer too, and a change to "Workshop" by
    // anyone else ends the loading view as the cancel button does.
    bar->SwitchToLoadingView();
    bar->SwitchToLoadingView();
    Seconds(3.f);
    const int stopsBeforeChange = stops;
    views->ChangePage("Workshop");
    Seconds(2.f);
    EXPECT_EQ(Page(), "Workshop");
    EXPECT_FALSE(Active("Card/Loading/Cancel"));
    EXPECT_GT(stops, stopsBeforeChange);
}

// The own song's name comes from the player's file: markup in it shows as written.
TEST_F(AISongBarTest, TheTitleShowsThePlayersFileNameAsWritten) {
    bar->OnSongNameParse("<color=red>mine</color>.mp3");
    Seconds(0.5f);
    EXPECT_TRUE(TitleStartsWith("<color=red>mine</color>.mp3"));
    EXPECT_NE(bar->songTextMarquee->label->text().find("<sprite=4>"), std::string::npos);
}

// The source overlay hands the chosen source and the difficulty tab to the catalogue's flow and leaves.
TEST_F(AISongBarTest, TheSourceOverlayStartsTheFlowAtTheChosenDifficulty) {
    std::vector<std::pair<UI_AISongBar::MusicSource, SongDifficulty>> started;
    std::function<void(float)> progress;
    UI_AISongBar::customSongLoader.tryLoadAudioClipAndStartSong =
        [&](UI_AISongBar::MusicSource source, std::function<void(float)> onProgress, SongDifficulty difficulty,
            std::function<void(const std::string&)>) {
            started.emplace_back(source, difficulty);
            progress = std::move(onProgress);
            return std::shared_ptr<engine::RoutineHandle>();
        };
    auto tabColour = [this](int i) { return bar->ui_tabControl->toggles.at(i)->GetComponent<engine::ui::Image>()->color(); };
    EXPECT_EQ(tabColour(0), bar->tabOnColor);
    bar->ui_tabControl->ChangeTo(2);
    EXPECT_EQ(tabColour(2), bar->tabOnColor);
    EXPECT_EQ(tabColour(0), bar->tabOffColor);
    ShowOverlay(UI_AISongBar::kSourcePage);
    auto* source = Find<UI_SelectMusicSource>();
    ASSERT_NE(source, nullptr);
    source->fileBrowserBtn->Press();
    Frames(10);
    EXPECT_FALSE(SourceOverlay());
    bar->ui_tabControl->ChangeTo(1);
    ShowOverlay(UI_AISongBar::kSourcePage);
    // Hidden here (no music library on this platform), the button still starts the flow when shown.
    EXPECT_FALSE(source->musicLibraryBtn->gameObject()->activeSelf());
    source->OnMusicLibraryClick();
    Frames(10);
    using S = UI_AISongBar::MusicSource;
    EXPECT_EQ(started, (std::vector<std::pair<S, SongDifficulty>>{{S::FileBrowser, SongDifficulty::Hard},
                                                                  {S::MusicLibrary, SongDifficulty::Normal}}));
    progress(0.25f);
    EXPECT_EQ(Percent(), "25.00%");
}

// After a watched advert, a picked file that gives no song brings the player back to the normal view with a
// message (the advert bought nothing, the player must not be left on the loading page).
TEST_F(AISongBarTest, AFileThatFailsAfterAWatchedAdvertReturnsToTheNormalViewWithAMessage) {
    SongSaveDataManager songs;
    UI_AISongBar::customSongLoader.tryLoadAudioClipAndStartSong =
        [&songs](UI_AISongBar::MusicSource source, std::function<void(float)> onProgress, SongDifficulty difficulty,
                 std::function<void(const std::string&)> onSongName) {
            return songs.TryLoadAudioClipAndStartSong(static_cast<SongSaveDataManager::MusicSource>(source),
                                                      std::move(onProgress), difficulty, std::move(onSongName));
        };
    UI_AISongBar::customSongLoader.stopLoadingCustomSong = [&songs] { songs.StopLoadingCustomSong(); };
    std::vector<std::string> toasts;
    SongServices::Current().showToastMessage = [&toasts](const std::string& m) { toasts.push_back(m); };
    auto picker = std::make_shared<platform::ScriptedFilePicker>();
    platform::FilePicker::SetCurrent(picker);
    const std::string file = (dataDir / "notes.mp3").string();
    std::ofstream(file) << "these are not the notes";

    PlayedOwnSongBefore();
    Network().ScriptResult(AdFormat::Rewarded, AdOutcome::Success);
    bar->btnLoadSong->Press();
    Frames(3);
    ASSERT_TRUE(UI_MessageBox::Click(0));
    Frames(20);
    ASSERT_TRUE(SourceOverlay());
    Find<UI_SelectMusicSource>()->fileBrowserBtn->Press();
    Frames(10);
    EXPECT_EQ(Page(), "WorkshopLoading");
    ASSERT_TRUE(picker->Answer(file));
    for (int i = 0; i < 600 && Page() != "Workshop"; ++i) {
        Frame(0.1f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Frames(10);
    EXPECT_EQ(Page(), "Workshop");
    EXPECT_TRUE(Active("Card/Normal"));
    EXPECT_EQ(toasts, std::vector<std::string>{"This file can't be played. Please choose another song."});
    EXPECT_EQ(Network().Shows().size(), 1u);
}

// A file handed over by the desktop (dropped on the window, named on the command line) takes the load button's
// way: the own-songs page, the advert question once an own song was played (never before), the difficulty tab,
// and then the pick answers with the file. A question not answered with a watched advert leaves no file behind
// for the next pick.
TEST_F(AISongBarTest, AHandedOverFileTakesTheLoadButtonsWay) {
    enum class Answer { None, Watch, No };
    struct Case {
        const char* name;
        std::string from;  // the page on show when the file comes (the overlay over the own-songs page)
        bool playedBefore;
        Answer answer;
        AdOutcome outcome;
        std::optional<SongDifficulty> given;
        bool started;
        SongDifficulty difficulty;  // the flow's and the tab's when started
    };
    using D = SongDifficulty;
    const Case cases[] = {
        {"first own song: no question, the player's tab", "Workshop", false, Answer::None, AdOutcome::Success, std::nullopt, true, D::Normal},
        {"first own song from another page, a difficulty given", "Home", false, Answer::None, AdOutcome::Success, D::Hard, true, D::Hard},
        {"first own song over the source overlay", UI_AISongBar::kSourcePage, false, Answer::None, AdOutcome::Success, std::nullopt, true, D::Normal},
        {"after the first: advert watched", "Home", true, Answer::Watch, AdOutcome::Success, D::Easy, true, D::Easy},
        {"after the first: advert declined", "Workshop", true, Answer::Watch, AdOutcome::Declined, D::Hard, false, D::Normal},
        {"after the first: no", "Workshop", true, Answer::No, AdOutcome::Success, std::nullopt, false, D::Normal},
    };
    auto picker = std::make_shared<platform::DesktopFilePicker>(platform::ChooserKind::None);
    platform::FilePicker::SetCurrent(picker);
    struct Started {
        UI_AISongBar::MusicSource source;
        SongDifficulty difficulty;
        std::optional<std::string> picked;
    };
    std::vector<Started> started;
    UI_AISongBar::customSongLoader.tryLoadAudioClipAndStartSong =
        [&](UI_AISongBar::MusicSource source, std::function<void(float)>, SongDifficulty difficulty,
            std::function<void(const std::string&)>) {
            started.push_back({source, difficulty, std::nullopt});
            platform::FilePicker::Current()->PickFile("audio/*",
                                                      [&](std::optional<std::string> path) { started.back().picked = path; });
            return std::shared_ptr<engine::RoutineHandle>();
        };
    const std::string file = (dataDir / "My Song.ogg").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefsProvider::SetInt(SongSaveDataManager::PP_PlayAISongTime, c.playedBefore ? 1 : 0);
        bar->ui_tabControl->ChangeTo(1);
        ShowFull(c.from == UI_AISongBar::kSourcePage ? "Workshop" : c.from);
        if (c.from == UI_AISongBar::kSourcePage) ShowOverlay(c.from);
        started.clear();
        const std::size_t shownBefore = Network().Shows().size();
        if (c.answer == Answer::Watch) Network().ScriptResult(AdFormat::Rewarded, c.outcome);
        auto handOver = UI_AISongBar::HandOverFile(file, c.given);
        ASSERT_TRUE(handOver);
        Frames(10);
        EXPECT_EQ(Page(), "Workshop");
        if (c.answer == Answer::None) {
            EXPECT_EQ(UI_MessageBox::Current(), nullptr);
        } else {
            const UI_MessageBox::Request* box = UI_MessageBox::Current();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->content, "Watch a short video to ride your own song?");
            EXPECT_TRUE(started.empty());
            ASSERT_TRUE(PressBoxButton(c.answer == Answer::Watch ? "Button0" : "Button1"));
        }
        Frames(20);
        EXPECT_EQ(Network().Shows().size() - shownBefore, c.answer == Answer::Watch ? 1u : 0u);
        EXPECT_FALSE(SourceOverlay());
        EXPECT_EQ(UI_MessageBox::Current(), nullptr);
        EXPECT_FALSE(handOver->IsRunning());
        EXPECT_FALSE(bar->startInFlight());
        EXPECT_EQ(bar->Difficulty(), static_cast<int>(c.started ? c.difficulty : c.given.value_or(D::Normal)));
        if (c.started) {
            ASSERT_EQ(started.size(), 1u);
            EXPECT_EQ(started[0].source, UI_AISongBar::MusicSource::FileBrowser);
            EXPECT_EQ(started[0].difficulty, c.difficulty);
            EXPECT_EQ(started[0].picked, file);
        } else {
            EXPECT_TRUE(started.empty());
        }
        // The next pick is the player's own again: nothing offered is left over.
        std::optional<std::string> next = "unanswered";
        picker->PickFile("audio/*", [&next](std::optional<std::string> path) { next = path; });
        EXPECT_EQ(next, std::nullopt);
    }
}

// The catalogue's own flow behind a handed-over file: it waits for the lobby's catalogue, shows the
// loading page whose cancel button brings back the normal view, and a file that gives no song says so there.
TEST_F(AISongBarTest, AHandedOverFileWaitsForTheLobbyAndEndsOnTheNormalViewWhenCancelledOrUnplayable) {
    UI_AISongBar::InstallCustomSongHooks();
    std::vector<std::string> toasts;
    SongServices::Current().showToastMessage = [&toasts](const std::string& m) { toasts.push_back(m); };
    platform::FilePicker::SetCurrent(std::make_shared<platform::DesktopFilePicker>(platform::ChooserKind::None));
    const std::string file = (dataDir / "notes.mp3").string();
    std::ofstream(file) << "these are not the notes";
    Frames(5);
    ASSERT_TRUE(Catalogue() && Catalogue()->IsInit);
    ShowFull("Home");

    // A file dropped while the catalogue still loads waits for it.
    Catalogue()->IsInit = false;
    auto handOver = UI_AISongBar::HandOverFile(file);
    Seconds(2.f);
    EXPECT_EQ(Page(), "Home");
    EXPECT_TRUE(handOver->IsRunning());
    Catalogue()->IsInit = true;
    Seconds(1.f);
    EXPECT_EQ(Page(), "WorkshopLoading");
    EXPECT_NE(Catalogue()->prepareCustomSongRoutine, nullptr);
    // The lead-in before the file is read outlasts the cancel button's delay.
    Seconds(3.5f);
    ASSERT_TRUE(Active("Card/Loading/Cancel"));
    ASSERT_TRUE(Press(bar->btnCancelLoading.get()));
    Seconds(1.f);
    EXPECT_EQ(Page(), "Workshop");
    EXPECT_TRUE(Active("Card/Normal"));
    EXPECT_FALSE(handOver->IsRunning());
    EXPECT_EQ(Catalogue()->prepareCustomSongRoutine, nullptr);
    EXPECT_TRUE(toasts.empty());

    handOver = UI_AISongBar::HandOverFile(file);
    for (int i = 0; i < 600 && handOver->IsRunning(); ++i) {
        Frame(0.1f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Frames(10);
    EXPECT_FALSE(handOver->IsRunning());
    EXPECT_EQ(Page(), "Workshop");
    EXPECT_TRUE(Active("Card/Normal"));
    EXPECT_EQ(toasts, std::vector<std::string>{"This file can't be played. Please choose another song."});
    EXPECT_EQ(UI_MessageBox::Current(), nullptr);
    EXPECT_FALSE(ZelkorGames::GameSystem::ApplicationController::Instance->isInGame());
}

}  // namespace
