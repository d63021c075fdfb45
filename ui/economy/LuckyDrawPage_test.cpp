// The lucky draw page through its own buttons: the free first draw, the spin that lands on the drawn prize's
// tile, the prize paid once when the reward dialog closes, the draws running out, a game stopped during a
// spin paying the pending prize once at the next start, and the song tiles' previews.
#include "ui/economy/UI_LuckyDrawPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/testing/ToneFiles.h"
#include "engine/core/Paths.h"
#include "engine/render/ImageFile.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "framework/Utility/Gradient.h"
#include "game/audio/AudioController.h"
#include "game/audio/testing/AudioRig.h"
#include "game/songs/RuntimeSongData.h"
#include "game/songs/SongFiles.h"
#include "game/songs/SongSaveDataManager.h"
#include "meta/services/AnalyticsManager.h"
#include "platform/localization/Localize.h"
#include "ui/testing/EconomyFixture.h"

namespace {

using Prize = LuckyDrawSystem::LuckyDrawPrize;
using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;

class LuckyDrawPageTest : public ui_testing::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        AnalyticsManager::LogCustomEventImpl = [this](const std::string& name, const AnalyticsParameters&) {
            events.push_back(name);
        };
        BootEconomy();
        ShowOverlay(UI_LuckyDrawPage::kPage);
        page = Find<UI_LuckyDrawPage>();
    }
    void TearDown() override {
        AnalyticsManager::LogCustomEventImpl = nullptr;
        EconomyFixture::TearDown();
    }
    std::string Label() { return page->btnDrawText->shownText(); }
    std::string Translated(const char* term) { return platform::Localization::GetTranslation(term); }
    // Presses the draw button and runs the spin until the reward dialog is up.
    void DrawUntilDialog() {
        Press(page->btnDraw.get());
        for (int i = 0; i < 200 && !DialogLive(); ++i) Frame();
    }

    std::vector<std::string> events;
    UI_LuckyDrawPage* page = nullptr;
};

TEST_F(LuckyDrawPageTest, TheSpinEndsOnTheDrawnPrizesTile) {
    // From tile 0 with the big coins (7): 28 steps; from tile 3: 35 steps; the last always on tile 7.
    struct Case {
        int prize, start, steps;
    };
    for (const Case c : {Case{7, 0, 28}, Case{7, 3, 35}, Case{0, 0, 21}, Case{9, 9, 31}}) {
        const int steps = UI_LuckyDrawPage::SpinSteps(c.prize, c.start, 10, 30);
        EXPECT_EQ(steps, c.steps) << c.prize << " from " << c.start;
        EXPECT_EQ((c.start + steps - 1) % 10, c.prize);
    }
}

TEST_F(LuckyDrawPageTest, ThreeDrawsADayTheFirstFreeEachPaidOnceWhenItsDialogCloses) {
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->drawItems.size(), 10u);
    EXPECT_TRUE(std::count(events.begin(), events.end(), "show_lucky"));
    EXPECT_EQ(Label(), Translated("Free"));
    EXPECT_EQ(page->todayTimesText->text(), "3");
    EXPECT_EQ(page->drawItems[7]->layout(), "Soda");
    EXPECT_EQ(page->drawItems[3]->layout(), "Skin");
    EXPECT_EQ(page->drawItems[9]->layout(), "SoldOut");  // no board paint left to give

    DrawUntilDialog();
    ASSERT_TRUE(DialogLive());
    EXPECT_EQ(events.back(), "click_lucky_free");
    ASSERT_FALSE(page->lastSpinTiles.empty());
    EXPECT_EQ(page->lastSpinTiles.back(), 7);
    EXPECT_FALSE(page->btnDraw->gameObject()->activeSelf());  // controls hidden while drawing
    EXPECT_EQ(Coins(), 1000);
    TapDialog();
    EXPECT_FALSE(page->isDrawing());
    EXPECT_EQ(Coins(), 1000);
    EXPECT_TRUE(page->btnDraw->gameObject()->activeSelf());
    EXPECT_EQ(Label(), Translated("LuckyDraw_Action"));
    EXPECT_EQ(page->todayTimesText->text(), "2");
    EXPECT_TRUE(page->drawItems[7]->drawedCover->activeSelf());
    EXPECT_EQ(PlayerPrefsProvider::GetInt("__entity.LuckyDrawSystem.__single.drawTimes"), 1);

    // The next draws need an advert: a declined one changes nothing on the page.
    ads->answers.push_back(RewardResult::Declined);
    Press(page->btnDraw.get());
    Frames(5);
    EXPECT_FALSE(page->isDrawing());
    EXPECT_EQ(events.back(), "ad_click_Lucky");
    EXPECT_EQ(page->todayTimesText->text(), "2");

    // Nothing but the big coins in the pool and they are drawn today: the fallback prize comes next.
    lucky->DrawPrizeWeight = {Prize::Coin_Mini, Prize::Coin_Small};
    for (int draw = 0; draw < 2; ++draw) {
        ads->answers.push_back(RewardResult::Success);
        DrawUntilDialog();
        ASSERT_TRUE(DialogLive());
        TapDialog();
    }
    EXPECT_EQ(std::count(events.begin(), events.end(), "click_lucky_try"), 3);
    EXPECT_EQ(Coins(), 1500);
    // No draw left: the button reads so, takes no press, stops its pulse and hides its badge.
    EXPECT_FALSE(page->btnDraw->interactable());
    EXPECT_EQ(Label(), Translated("LuckyDraw_Over"));
    EXPECT_EQ(page->btnDraw->transform()->localScale().x, 1.f);
    EXPECT_FALSE(page->todayTimesText->transform()->parent()->gameObject()->activeSelf());
    const std::size_t shownBefore = static_cast<std::size_t>(ads->shown);
    page->DoDraw();
    Frames(5);
    EXPECT_EQ(static_cast<std::size_t>(ads->shown), shownBefore);
    EXPECT_EQ(Coins(), 1500);
}

TEST_F(LuckyDrawPageTest, AGameStoppedDuringTheSpinPaysThePendingPrizeOnceAtTheNextStart) {
    Press(page->btnDraw.get());
    Frames(10);  // spinning: drawn and stored, not paid
    ASSERT_TRUE(page->isDrawing());
    EXPECT_EQ(Coins(), 0);
    EXPECT_NE(PlayerPrefsProvider::GetString("__entity.LuckyDrawSystem.__single.pendingPrizeJson"), "");

    // Two starts of the game from what was stored.
    for (int start = 0; start < 2; ++start) {
        CurrencySystem wallet(coinAsset);
        wallet.Init();
        LuckyDrawSystem restarted(luckyAsset);
        restarted.currencySystem = &wallet;
        restarted.playerSkinData = skins;
        restarted.Init();
        Frames(2);  // a reset would run on the shared runner
        EXPECT_EQ(wallet.GetCurrency(Currency::Type::Coin)->amount(), 1000) << "start " << start;
        EXPECT_EQ(restarted.LeftDrawTimes(), 2);
    }
    EXPECT_EQ(PlayerPrefsProvider::GetString("__entity.LuckyDrawSystem.__single.pendingPrizeJson"), "");
}

TEST_F(LuckyDrawPageTest, TheBackButtonReturnsToThePageBehindAndLeavingStopsTheTiles) {
    views->LeaveOverlayViewPage(UI_LuckyDrawPage::kPage);
    Frames(5);
    ShowFull("Skin");
    ShowOverlay(UI_LuckyDrawPage::kPage);
    page = Find<UI_LuckyDrawPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(UI_LuckyDrawPage::lastPage, "Skin");
    Frames(5);
    EXPECT_TRUE(std::any_of(page->drawItems.begin(), page->drawItems.end(), [](auto& t) { return t->IsAnimating(); }));
    Press(page->btnBack.get());
    Frames(10);
    EXPECT_FALSE(views->IsOverPageLive(UI_LuckyDrawPage::kPage, false));
    EXPECT_EQ(views->currentViewPage->name, "Skin");
    EXPECT_TRUE(std::none_of(page->drawItems.begin(), page->drawItems.end(), [](auto& t) { return t->IsAnimating(); }));
}


// ---- song previews ----

class LuckyDrawPreviewTest : public LuckyDrawPageTest {
protected:
    void SetUp() override {
        LuckyDrawPageTest::SetUp();
        engine::audio::AudioEngine::SetMain(&audioEngine);
        std::string error;
        audioEngine.Start(error);
        audio = world.CreateGameObject("Audio")->AddComponent<AudioController>();
        audio->Init();
        page->audioController = audio;
        for (auto& tile : page->drawItems) tile->audioController = audio;
    }
    void TearDown() override {
        LuckyDrawPageTest::TearDown();
        engine::audio::AudioEngine::SetMain(nullptr);
    }
    // A song the player does not own, so the day's board offers it.
    std::shared_ptr<RuntimeSongData> Song(const std::string& id, SongDifficulty difficulty) {
        auto song = std::make_shared<RuntimeSongData>();
        song->id = id;
        song->songSaveDataManager = &songs;
        song->difficulty = difficulty;
        song->metadata.title = id;
        song->metadata.audioPath = id + ".wav";
        song->metadata.imagePath = id + ".png";
        song->metadata.previewTime = 2.f;
        songs.songDatas.push_back(song);
        return song;
    }
    // Puts the song's audio where a finished download leaves it.
    void OnDevice(const std::shared_ptr<RuntimeSongData>& song) {
        auto place = SongFiles::PlaceIn(engine::Paths::DataDir() + "/Music", song->songPath());
        ASSERT_TRUE(place);
        std::filesystem::create_directories(std::filesystem::path(*place).parent_path());
        ASSERT_TRUE(engine::audio::testing::WriteTone(*place, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.5, 1, 8000));
    }
    // A small cover image where a finished download leaves it.
    void CoverOnDevice(const std::shared_ptr<RuntimeSongData>& song) {
        auto place = SongFiles::PlaceIn(engine::Paths::DataDir() + "/Cover", song->metadata.imagePath);
        ASSERT_TRUE(place);
        std::filesystem::create_directories(std::filesystem::path(*place).parent_path());
        ASSERT_TRUE(engine::render::WritePng(*place, 4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 200)));
    }
    bool LoadingPage() { return views->IsOverPageLive(UI_DrawItem::kLoadingPage, false); }
    // Runs frames until the loading page is gone (the storage answers from another thread).
    void WhileLoading() {
        for (int i = 0; i < 1000 && LoadingPage(); ++i) Frame(0.05f);
        Frames(2);
    }
    std::shared_ptr<engine::audio::AudioClip> Previewing() const { return audio->lastPreview; }

    engine::audio::AudioEngine audioEngine{std::make_unique<engine::audio::NullAudioDevice>(),
                                           engine::audio::MixerSettings::Default()};
    AudioController* audio = nullptr;
    SongSaveDataManager songs;
};

TEST_F(LuckyDrawPreviewTest, ASongTilePreviewsItsSongAndLeavingThePageSilencesIt) {
    auto inMemory = Song("Easy", SongDifficulty::Easy);
    inMemory->SetSong(game_testing::AudioRig::Clip(30.f, 0.1f, 48000, "Easy"));
    auto onDevice = Song("Normal", SongDifficulty::Normal);
    OnDevice(onDevice);
    Song("Hard", SongDifficulty::Hard)->metadata.audioPath.clear();  // no audio to be had
    CoverOnDevice(inMemory);
    const engine::Color red{1.f, 0.f, 0.f, 1.f}, green{0.f, 1.f, 0.f, 1.f}, blue{0.f, 0.f, 1.f, 1.f};
    songs.songListPackTypeGradientColor = {{green, blue}, {blue, red}, {red, green}};  // easy, normal, hard
    songs.IsInit = true;
    lucky->songSaveDataManager = &songs;
    lucky->ResetPrize();
    Frames(2);
    page->RefreshAllItems();
    UI_DrawItem* easy = page->drawItems[static_cast<int>(Prize::Song_Easy)].get();
    UI_DrawItem* normal = page->drawItems[static_cast<int>(Prize::Song_Normal)].get();
    UI_DrawItem* hard = page->drawItems[static_cast<int>(Prize::Song_Hard)].get();
    for (UI_DrawItem* tile : {easy, normal, hard}) ASSERT_EQ(tile->layout(), "Song");
    // Each difficulty's name stands on its own two colours.
    const std::pair<UI_DrawItem*, ZelkorGames::ColorPair> tags[] = {
        {easy, {green, blue}}, {normal, {blue, red}}, {hard, {red, green}}};
    for (const auto& [tile, pair] : tags) {
        ASSERT_NE(tile->hardTextBg, nullptr);
        EXPECT_EQ(tile->hardTextBg->Vertex1(), pair.Vertext1);
        EXPECT_EQ(tile->hardTextBg->Vertex2(), pair.Vertext2);
    }
    // Covers come on demand: transparent over the marker until their image is there, which only one has.
    EXPECT_EQ(easy->songCover->color().a, 0.f);
    EXPECT_TRUE(easy->loading->activeSelf());
    for (int i = 0; i < 1000 && easy->loading->activeSelf(); ++i) Frame(0.05f);
    EXPECT_EQ(easy->songCover->color().a, 1.f);
    EXPECT_FALSE(easy->loading->activeSelf());
    EXPECT_NE(easy->songCover->texture(), nullptr);
    EXPECT_EQ(normal->songCover->color().a, 0.f);
    EXPECT_TRUE(normal->loading->activeSelf());

    // A coin tile previews nothing.
    Press(page->drawItems[static_cast<int>(Prize::Coin_Big)].get());
    Frames(2);
    EXPECT_EQ(Previewing(), nullptr);

    // Audio in memory: the preview starts at once and the cover pulses; a second press stops both.
    Press(easy);
    Frames(3);
    EXPECT_EQ(Previewing(), inMemory->song());
    EXPECT_TRUE(easy->isPreviewing());
    EXPECT_GE(easy->songCover->transform()->localScale().x, 1.1f);
    EXPECT_FALSE(LoadingPage());
    Press(easy);
    Frames(1);
    EXPECT_EQ(Previewing(), nullptr);
    EXPECT_FALSE(easy->isPreviewing());
    EXPECT_FLOAT_EQ(easy->songCover->transform()->localScale().x, 1.f);

    // Audio that has to be loaded: under the loading page, then the preview.
    Press(normal);
    EXPECT_TRUE(LoadingPage());
    EXPECT_EQ(Previewing(), nullptr);
    WhileLoading();
    EXPECT_FALSE(LoadingPage());
    ASSERT_NE(onDevice->song(), nullptr);
    EXPECT_EQ(Previewing(), onDevice->song());
    EXPECT_TRUE(normal->isPreviewing());

    // Audio that cannot be had: the loading page goes and the playing preview goes on.
    Press(hard);
    EXPECT_TRUE(LoadingPage());
    WhileLoading();
    EXPECT_FALSE(LoadingPage());
    EXPECT_FALSE(hard->isPreviewing());
    EXPECT_EQ(Previewing(), onDevice->song());

    // Back to the page behind: the preview falls silent and the pulse stops.
    ASSERT_TRUE(normal->isPreviewing());
    Press(page->btnBack.get());
    Frames(10);
    EXPECT_FALSE(views->IsOverPageLive(UI_LuckyDrawPage::kPage, false));
    EXPECT_EQ(Previewing(), nullptr);
    EXPECT_FALSE(normal->isPreviewing());
}

}  // namespace
