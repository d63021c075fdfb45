// The full song list on its real page: the six views and their orders, feedback cards in long lists, rows
// by the player's coins, unlocking by coins and by advert, starting a play and previewing a song.
#include "ui/songs/UI_SongListFull.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/testing/ToneFiles.h"
#include "engine/core/Paths.h"
#include "game/audio/AudioController.h"
#include "game/play/MainGamePlayData.h"
#include "game/songs/SongFiles.h"
#include "game/songs/SongSaveDataManager.h"
#include "game/songs/SongServices.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/services/ServiceAPI.h"
#include "platform/web/WebView.h"
#include "ui/GameServiceHooks.h"
#include "ui/common/UI_TabControl.h"
#include "platform/localization/Localize.h"
#include "ui/common/UiAssets.h"
#include "ui/songs/UI_SongItem.h"
#include "ui/songs/UI_SongItem_Full.h"
#include "ui/testing/PagePreview.h"
#include "ui/testing/ScreenFixture.h"

namespace {

using platform::AdFormat;
using platform::AdOutcome;
using ZelkorGames::GameSystem::ApplicationController;
using SongPtr = std::shared_ptr<RuntimeSongData>;

// The few properties by which the views sort and filter; MakeSong fills in the rest.
struct SongSpec {
    const char* id;
    SongDifficulty difficulty;
    bool available;
    bool isNew;
    bool hot;
    float bpm;
};

// Builds a song whose title, image and audio names all derive from its id: A gives "Title A",
// A.png and A.wav. Distinct ids therefore give distinct files. The view tests need no manager and
// leave it null; the page tests pass their own through Add.
SongPtr MakeSong(const SongSpec& s, SongSaveDataManager* manager = nullptr) {
    auto song = std::make_shared<RuntimeSongData>();
    song->id = s.id;
    song->songSaveDataManager = manager;
    song->difficulty = s.difficulty;
    song->isUnlockByDefault = s.available;
    song->isNew = s.isNew;
    song->metadata = SongMetaData{s.id, std::string("Title ") + s.id, "Author", 5.f, s.bpm, std::string(s.id) + ".png",
                                  std::string(s.id) + ".wav", s.hot};
    return song;
}

// Joins the ids without a separator, so a whole order can be compared as one string as long as the
// ids are single letters.
std::string Ids(const std::vector<SongPtr>& songs) {
    std::string out;
    for (const auto& s : songs) out += s->id;
    return out;
}

// A catalogue that tells every view apart.
const SongSpec kCatalogue[] = {
    {"A", SongDifficulty::Easy, true, false, false, 100.f},   {"B", SongDifficulty::Hard, false, true, true, 120.f},
    {"C", SongDifficulty::Normal, true, true, false, 90.f},   {"D", SongDifficulty::Hard, true, false, false, 140.f},
    {"E", SongDifficulty::Easy, false, true, false, 150.f},   {"F", SongDifficulty::Normal, false, true, true, 80.f},
};

// Calls the static SongsForTab directly, without a page. The catalogue is built so that tabs 1 to
// 4 give four different results. For tab 4, D (140) comes before B (120) among the Hard songs,
// then C (90) before F (80), then E (150) before A (100). Tabs outside that range, -1 included,
// fall back to the catalogue order.
TEST(SongListViews, EachTabShowsItsSongsInItsOrder) {
    std::vector<SongPtr> catalogue;
    for (const auto& s : kCatalogue) catalogue.push_back(MakeSong(s));
    const struct {
        int tab;
        const char* order;
    } cases[] = {
        {0, "ABCDEF"},  // the catalogue
        {1, "ADC"},     // available, the new ones last
        {2, "BF"},      // locked and hot
        {3, "DCABFE"},  // available first, each group from Hard down to Easy
        {4, "DBCFEA"},  // Hard down to Easy, then the faster song first
        {5, "ABCDEF"},  // the catalogue once more
        {6, "ABCDEF"},
        {-1, "ABCDEF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        EXPECT_EQ(Ids(UI_SongListFull::SongsForTab(c.tab, catalogue)), c.order);
    }
}

// Cards follow song 8 and then every 16th song after it, but only in lists of at least 42 songs,
// and never as the last entry. With 56 songs the card due after song 56 is dropped because nothing
// follows it; with 57 it appears. An empty list gets one card alone.
TEST(SongListViews, LongListsGetFeedbackCardsWithASongAfterEach) {
    const struct {
        int songs;
        std::vector<int> cardsAfter;  // song numbers (from 1) that a card follows; 0: the card alone
    } cases[] = {
        {0, {0}}, {1, {}}, {41, {}}, {42, {8, 24, 40}}, {48, {8, 24, 40}}, {56, {8, 24, 40}}, {57, {8, 24, 40, 56}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.songs);
        std::vector<SongPtr> songs;
        for (int i = 0; i < c.songs; ++i) songs.push_back(MakeSong({"S", SongDifficulty::Easy, true, false, false, 1.f}));
        const auto entries = UI_SongListFull::WithFeedbackCards(songs);
        std::vector<int> cardsAfter;
        // Recording the number of songs passed at each card turns the mixed list into positions
        // that can be compared with the table.
        int songsSoFar = 0;
        for (const auto& e : entries) {
            if (e.songItemType == SongItemType::Song) {
                ++songsSoFar;
                EXPECT_NE(e.songData, nullptr);
            } else {
                cardsAfter.push_back(songsSoFar);
                EXPECT_EQ(e.songData, nullptr);
            }
        }
        EXPECT_EQ(songsSoFar, c.songs);
        EXPECT_EQ(cardsAfter, c.cardsAfter);
    }
}

// ---- on the page ----

class SongListPageTest : public ui_testing::ScreenFixture {
protected:
    // Builds what a real page needs: a main audio engine on a null device, the coin currency, the
    // services and an advert manager. The bubble, network and analytics calls are replaced by
    // lambdas that write to or read from this fixture.
    void SetUp() override {
        ScreenFixture::SetUp();
        std::string error;
        audioEngine = std::make_unique<engine::audio::AudioEngine>(std::make_unique<engine::audio::NullAudioDevice>(),
                                                                   engine::audio::MixerSettings::Default());
        // The engine is made the main one before the AudioController is created and initialised.
        engine::audio::AudioEngine::SetMain(audioEngine.get());
        audioEngine->Start(error);
        audio = world.CreateGameObject("Audio")->AddComponent<AudioController>();
        audio->Init();
        currencyAsset.datas.emplace_back(Currency::Type::Coin);
        Boot({&currencyAsset});
        coins = ApplicationController::Instance->GetDataAssetLifeCycle<CurrencySystem>();
        InstallGameServiceHooks();
        SongServices::Current().showCurrencyNotEnoughBubble = [this] { ++bubbles; };
        SongServices::Current().internetReachable = [this] { return online; };
        // A fixed loading time makes the number of frames an advert needs predictable.
        AdFactory::FixedLoadingTime = 0.25f;
        AdFactory::Instance()->Init(std::make_shared<ApplovinAdManager>("", "reward_unit", "inter_unit", "banner_unit"));
        AnalyticsManager::LogCustomEventImpl = [this](const std::string& name, const AnalyticsParameters&) { events.push_back(name); };
        list = world.FindObjectsOfType<UI_SongListFull>(true).front();
        // The list reads this catalogue, which is still empty and not marked as initialised; tests
        // add their songs first and then call ShowList.
        list->songDataManager = &songs;
        MainGamePlayData::currentSongData = nullptr;
    }
    void TearDown() override {
        // This is static, so a song left here would reach the next test while still pointing at
        // this fixture's `songs`.
        MainGamePlayData::currentSongData = nullptr;
        MainGamePlayData::addCoinsToStore = nullptr;
        SongServices::Reset();
        ScreenFixture::TearDown();
        // Comes after the base teardown, so the engine is still the main one while the world is
        // taken down, and before `audioEngine` is destroyed, so the global pointer does not
        // dangle.
        engine::audio::AudioEngine::SetMain(nullptr);
    }
    // Adds to the catalogue only. A list already on screen is not rebuilt by this, so songs are
    // added before ShowList.
    SongPtr Add(const SongSpec& spec) {
        auto song = MakeSong(spec, &songs);
        songs.songDatas.push_back(song);
        return song;
    }
    // Moves the balance to `amount` through the ordinary add and consume calls, so anything that
    // follows the currency sees a normal change. Going from 250 to 199 consumes 51; an equal
    // amount does nothing.
    void SetCoins(int amount) {
        Currency* coin = coins->GetCurrency(Currency::Type::Coin);
        const int have = coin->m_Amount;
        if (amount > have) coins->AddCurrency(Currency::Type::Coin, amount - have, "test");
        if (amount < have) coins->ConsumeCurrency(Currency::Type::Coin, have - amount, "test");
    }
    void ShowList() {
        // Must be set before the show, because the first finished show is what fills the list from
        // the catalogue.
        songs.IsInit = true;
        ShowFull("SongList_Full");
    }
    // Null when the list has no cell for that index at the moment.
    UI_SongItem_Full* Cell(int index) {
        auto* cell = list->list->CellFor(index);
        return cell ? cell->gameObject()->GetComponent<UI_SongItem_Full>() : nullptr;
    }
    // Looks the row up afresh on each call, since cells are reused when the data changes, and
    // points it at this test's play data before handing it out. Most callers use the result
    // unchecked, so the index has to have a cell.
    UI_SongItem* Row(int index) {
        auto* cell = Cell(index);
        auto* row = cell ? cell->songItem.get() : nullptr;
        if (row) row->mainGamePlayData = &play;
        return row;
    }
    // The marker keeps a missing text object apart from one that shows an empty string.
    static std::string Shown(const engine::Ref<engine::ui::Text>& t) { return t ? t->text() : "<none>"; }
    // A missing object counts as inactive, so an EXPECT_FALSE on this also passes when the
    // reference is not set.
    static bool Active(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
    // Reads the node's own flag, not the hierarchy's, so hidden parents do not affect the answer.
    bool Unlocked(UI_SongItem* row) { return row->transform()->Find("Content/Unlocked")->gameObject()->activeSelf(); }
    // Puts the song's audio where a finished download leaves it.
    void Download(const SongPtr& song) {
        auto place = SongFiles::PlaceIn(engine::Paths::DataDir() + "/Music", song->songPath());
        // A failed assertion here leaves only this helper; the calling test runs on with the
        // failure recorded.
        ASSERT_TRUE(place);
        std::filesystem::create_directories(std::filesystem::path(*place).parent_path());
        ASSERT_TRUE(engine::audio::testing::WriteTone(*place, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.5, 1, 8000));
    }
    // Counts a frame as 0.1 s and adds one, so that truncation cannot cut the wait short: 1 s runs
    // 11 frames.
    void Seconds(float s) { Frames(static_cast<int>(s / 0.1f) + 1); }

    std::unique_ptr<engine::audio::AudioEngine> audioEngine;
    AudioController* audio = nullptr;
    CurrencySystem currencyAsset;
    CurrencySystem* coins = nullptr;
    SongSaveDataManager songs;
    MainGamePlayData play;
    UI_SongListFull* list = nullptr;
    std::vector<std::string> events;
    int bubbles = 0;
    bool online = true;
};

// Each tab chosen here has a different number of songs from the default view, so the counts alone
// tell which view is shown: tab 2 has two songs, tab 1 three and the default all six.
TEST_F(SongListPageTest, TheFirstFinishedShowFillsTheListOnceAndTabsRebuildIt) {
    for (const auto& s : kCatalogue) Add(s);
    list->tabControl->ChangeTo(2);  // before the page was ever shown: the catalogue is not ready, the card alone
    ASSERT_EQ(list->DataCount(), 1);
    EXPECT_EQ(list->entries()[0].songItemType, SongItemType::Feedback);

    ShowList();
    EXPECT_FALSE(list->isFirst);
    ASSERT_EQ(list->DataCount(), 6);  // the default view, whatever tab was chosen before
    EXPECT_EQ(Shown(Row(3)->title), "Title D");

    list->tabControl->ChangeTo(1);
    ASSERT_EQ(list->DataCount(), 3);
    EXPECT_EQ(Shown(Row(2)->title), "Title C");
    // The list is left while tab 1 is selected, so finding tab 0 afterwards shows that the new
    // show reset it.
    ShowFull("Home");
    ShowFull("SongList_Full");  // a later show starts on the default tab again
    EXPECT_FALSE(list->isFirst);
    EXPECT_EQ(list->selectedTab(), 0);
    EXPECT_EQ(list->DataCount(), 6);
}

// Uses two cards around a song, so that a page able to show the content of only one card at a time
// would fail.
TEST_F(SongListPageTest, EveryVisibleFeedbackCardShowsItsContent) {
    auto song = Add({"A", SongDifficulty::Easy, true, false, false, 100.f});
    ShowList();
    list->UpdateData({{SongItemType::Feedback, nullptr}, {SongItemType::Song, song}, {SongItemType::Feedback, nullptr}});
    Frame();
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        ASSERT_NE(Cell(i), nullptr);
        EXPECT_TRUE(Active(Cell(i)->feedback));
        EXPECT_FALSE(Cell(i)->songItem->gameObject()->activeSelf());
    }
    EXPECT_FALSE(Active(Cell(1)->feedback));
    EXPECT_TRUE(Cell(1)->songItem->gameObject()->activeSelf());

    // The card's two links: the chat server and the feedback form, through the web stand-in.
    platform::WebView::ResetRecord();
    auto* card = Cell(2)->feedback->GetComponent<UI_SongItemFeedback>();
    ASSERT_NE(card, nullptr);
    card->discordBtn->onClick.Invoke();
    card->mailBtn->onClick.Invoke();
    ASSERT_EQ(platform::WebView::opened().size(), 2u);
    EXPECT_EQ(platform::WebView::opened()[0].url, ServiceAPI::links.discord);
    EXPECT_EQ(platform::WebView::opened()[1].url, ServiceAPI::links.googleForm);

    // The same three positions now hold songs; a cell that kept its card content from the earlier
    // data would fail here.
    list->UpdateData({{SongItemType::Song, song}, {SongItemType::Song, song}, {SongItemType::Song, song}});
    for (int i : {0, 1, 2}) EXPECT_FALSE(Active(Cell(i)->feedback));
}

// Prices go by difficulty: Easy 200, Normal 250, Hard 300. A price turns red only when the coins
// are fewer than it, so 250 coins leave the Normal price plain and redden the Hard one.
TEST_F(SongListPageTest, RowsShowScoresMarksAndPricesByTheCoins) {
    auto normal = Add({"N", SongDifficulty::Normal, false, true, false, 100.f});
    auto hard = Add({"H", SongDifficulty::Hard, false, true, false, 100.f});
    auto easy = Add({"E", SongDifficulty::Easy, false, true, false, 100.f});
    auto top = Add({"T", SongDifficulty::Easy, true, false, false, 100.f});
    auto near = Add({"M", SongDifficulty::Easy, true, true, false, 100.f});
    // The two scores sit on either side of the rounding limit: 99999.5 is shown as 100000 and
    // earns the full score mark, while 99999 stays as it is and does not.
    top->score = 99999.5f;
    top->isFullCombo = true;
    near->score = 99999.f;
    SetCoins(250);
    ShowList();

    const struct {
        int index;
        const char* price;
    } prices[] = {
        {0, "<sprite=0>250"},
        {1, "<color=#E52400><sprite=0>300</color>"},
        {2, "<sprite=0>200"},
    };
    for (const auto& p : prices) {
        SCOPED_TRACE(p.index);
        EXPECT_FALSE(Unlocked(Row(p.index)));
        EXPECT_EQ(Shown(Row(p.index)->coinBtnText), p.price);
        EXPECT_FALSE(Active(Row(p.index)->isNew));  // a locked song is not shown as new
    }
    // Exactly the Hard price, so the red goes away; 199 further down is one coin short of the Easy
    // price and brings it back there.
    SetCoins(300);  // the rows follow the coins in the same frame
    Frame();
    EXPECT_EQ(Shown(Row(1)->coinBtnText), "<sprite=0>300");
    SetCoins(199);
    Frame();
    EXPECT_EQ(Shown(Row(2)->coinBtnText), "<color=#E52400><sprite=0>200</color>");

    const struct {
        int index;
        const char* score;
        bool fullScore, fullCombo, isNew;
    } looks[] = {
        {3, "100000", true, true, false},
        {4, "99999", false, false, true},
    };
    for (const auto& l : looks) {
        SCOPED_TRACE(l.index);
        UI_SongItem* row = Row(l.index);
        EXPECT_TRUE(Unlocked(row));
        EXPECT_EQ(Shown(row->score), l.score);
        EXPECT_EQ(Active(row->fullScoreImg), l.fullScore);
        EXPECT_EQ(Active(row->fullComboImg), l.fullCombo);
        EXPECT_EQ(Active(row->isNew), l.isNew);
    }
    // Only part of the text is looked for, so whatever surrounds the word does not matter.
    EXPECT_NE(Shown(Row(1)->hardTypeText).find("Hard"), std::string::npos);
}

// Song titles, authors and badge texts may contain rich text tags. They must appear as plain
// characters and not change the look of the row, in both the unlocked and the locked title.
TEST_F(SongListPageTest, TitlesAndBadgesFromOutsideAreShownAsTheyAre) {
    auto own = Add({"A", SongDifficulty::Easy, true, false, false, 100.f});
    own->metadata.title = "<color=red>Mine</color>";
    own->metadata.author = "<b>me";
    songs.songBadge = {SongBadge{"A", "#12AB34", "<size=300>HOT"}};
    ShowList();
    UI_SongItem* row = Row(0);
    EXPECT_EQ(Shown(row->title), UiAssets::EscapeRichText("<color=red>Mine</color>"));
    EXPECT_EQ(Shown(row->titleLocked), UiAssets::EscapeRichText("<color=red>Mine</color>"));
    EXPECT_EQ(Shown(row->author), UiAssets::EscapeRichText("<b>me"));
    ASSERT_TRUE(Active(row->badge));
    EXPECT_EQ(row->badgeText->target()->text(), UiAssets::EscapeRichText("<size=300>HOT"));
    // Shows that the escaping really changes this text; without it the line above would also pass
    // if EscapeRichText returned its input.
    EXPECT_NE(row->badgeText->target()->text(), "<size=300>HOT");
}

// A Hard song costs 300, so 250 coins are refused and 300 are spent to the last one. A successful
// unlock goes straight on to start the play, without a separate press on the play button.
TEST_F(SongListPageTest, UnlockingWithCoinsPaysOnceAndStartsThePlay) {
    auto hard = Add({"H", SongDifficulty::Hard, false, true, false, 100.f});
    SetCoins(250);
    ShowList();
    Row(0)->OnUnlockCoinClick();  // too few coins: the bubble, nothing else
    EXPECT_EQ(bubbles, 1);
    EXPECT_FALSE(hard->IsSongAvailableOnList());
    EXPECT_EQ(MainGamePlayData::currentSongData, nullptr);

    SetCoins(300);
    Row(0)->OnUnlockCoinClick();
    EXPECT_TRUE(hard->isCoinPurchased);
    EXPECT_EQ(coins->GetCurrency(Currency::Type::Coin)->m_Amount, 0);
    EXPECT_EQ(MainGamePlayData::currentSongData, hard);
    EXPECT_FALSE(hard->isNew);  // recorded as used
    // Compares the whole record, so the refused press must not have logged anything either.
    EXPECT_EQ(events, std::vector<std::string>{"click_Play"});
    // The coins are at 0 now, so the balance could not show a second attempt; the unchanged event
    // count shows that no second play was started.
    Row(0)->OnUnlockCoinClick();  // already unlocked
    EXPECT_EQ(events.size(), 1u);
}

// Runs the three outcomes on one locked song, the two failures first, so that the final success
// also proves that an earlier failure does not block the row.
TEST_F(SongListPageTest, UnlockingByAdvertAsksOnceAndOnlyAWatchedAdvertUnlocks) {
    auto song = Add({"L", SongDifficulty::Normal, false, true, false, 100.f});
    ShowList();
    for (AdOutcome outcome : {AdOutcome::Declined, AdOutcome::Faild}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        // The outcome has to be scripted before the press that asks for the advert.
        Network().ScriptResult(AdFormat::Rewarded, outcome);
        Row(0)->OnUnlockClick();
        Frames(20);
        EXPECT_FALSE(song->IsSongAvailableOnList());
        // The pending flag must be dropped after a failure as well; if it stayed set, the later
        // presses would be taken for repeats.
        EXPECT_FALSE(Row(0)->isUnlockAdPending());  // free for another try
    }
    // The earlier attempts may have counted as shows, so only the difference is checked.
    const std::size_t shownBefore = Network().Shows().size();
    Network().ScriptResult(AdFormat::Rewarded, AdOutcome::Success);
    Row(0)->OnUnlockClick();
    Row(0)->OnUnlockClick();  // pressed again while the advert runs
    Frames(20);
    EXPECT_EQ(Network().Shows().size(), shownBefore + 1);
    EXPECT_TRUE(song->isWatchedAds);
    EXPECT_EQ(MainGamePlayData::currentSongData, song);
    // Counts the play events alone, because the adverts may log events of their own.
    int plays = 0;
    for (const auto& e : events) plays += e == "click_Play";
    EXPECT_EQ(plays, 1);
}

// Once the application is in a game, neither the same row nor another one may start a play. The
// second song keeping its new mark shows that it was not recorded as used.
TEST_F(SongListPageTest, ASecondTapWhileAPlayStartsDoesNothing) {
    auto first = Add({"A", SongDifficulty::Easy, true, true, false, 100.f});
    auto second = Add({"B", SongDifficulty::Easy, true, true, false, 100.f});
    ShowList();
    Row(0)->OnPlayClick();
    ASSERT_EQ(MainGamePlayData::currentSongData, first);
    // Set by hand here, as the test does not wait for the application to enter the game by itself.
    ApplicationController::Instance->SetIsInGame(true);  // what the start asked of the application
    Row(0)->OnPlayClick();
    Row(1)->OnPlayClick();
    EXPECT_EQ(MainGamePlayData::currentSongData, first);
    EXPECT_TRUE(second->isNew);
    EXPECT_EQ(events, std::vector<std::string>{"click_Play"});
    // Put back so that the flag does not stay set after the test.
    ApplicationController::Instance->SetIsInGame(false);
}

TEST_F(SongListPageTest, PreviewingTwiceStartsAndStopsThePulse) {
    auto song = Add({"A", SongDifficulty::Easy, true, false, false, 100.f});
    // Cached under the song's path, so the preview needs neither file nor network. The clip has
    // 48000 * 12 samples on one channel, 12 seconds, far longer than the few frames run here, so
    // it cannot end by itself before the second press.
    songs.cachedAudioClip[song->songPath()] = engine::audio::AudioClip::FromSamples("a", std::vector<float>(48000 * 12, 0.1f), 1, 48000);
    ShowList();
    UI_SongItem* row = Row(0);
    row->OnPreviewClick();
    Frames(3);
    EXPECT_TRUE(row->isPreviewing());
    EXPECT_EQ(Shown(row->previewIcon), row->pauseIcon);
    // The cover grows while the preview plays; three frames are enough to bring it past 1.09.
    EXPECT_GT(row->cover->transform()->localScale().x, 1.09f);
    row->OnPreviewClick();
    EXPECT_FALSE(row->isPreviewing());
    EXPECT_EQ(Shown(row->previewIcon), row->playIcon);
    // Checked without running a frame: stopping has to reset the scale at once and not ease it
    // back.
    EXPECT_FLOAT_EQ(row->cover->transform()->localScale().x, 1.f);
}

// Being offline does not refuse a preview by itself. Song A has its audio on disk and plays; song
// B would have to be fetched, so it shows one toast and stays silent.
TEST_F(SongListPageTest, OfflineOnlyASongThatMustBeDownloadedIsRefused) {
    online = false;
    auto onDisk = Add({"A", SongDifficulty::Easy, true, false, false, 100.f});
    auto remote = Add({"B", SongDifficulty::Easy, true, false, false, 100.f});
    Download(onDisk);
    ShowList();
    const struct {
        int index;
        bool plays;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Taken before each press, so that each case counts only its own toasts.
        const std::size_t toasts = Plugin().Toasts().size();
        Row(c.index)->OnPreviewClick();
        Seconds(1.f);
        EXPECT_EQ(Row(c.index)->isPreviewing(), c.plays);
        EXPECT_EQ(Plugin().Toasts().size(), toasts + (c.plays ? 0u : 1u));
    }
}

// A load finishes after its row has been given to another song. The result must then be dropped:
// no preview, no progress mark, and no request on behalf of the song now shown.
TEST_F(SongListPageTest, ARowReusedForAnotherSongIgnoresTheEarlierSongsLateDownload) {
    // Offline, so that a request for the second song, which is not on disk, would give itself away
    // with a toast.
    online = false;
    auto first = Add({"A", SongDifficulty::Easy, true, false, false, 100.f});
    auto second = Add({"B", SongDifficulty::Easy, true, false, false, 100.f});
    Download(first);
    ShowList();
    list->UpdateData({{SongItemType::Song, first}});
    UI_SongItem* row = Row(0);
    row->OnPreviewClick();
    // A single short frame leaves the load unfinished, which the visible progress mark confirms.
    Frame(0.01f);
    EXPECT_TRUE(Active(row->loadSongProgress));
    list->UpdateData({{SongItemType::Song, second}});  // the cell now shows another song
    // The test means something only if the very same row object was reused.
    ASSERT_EQ(Row(0), row);
    const std::size_t toasts = Plugin().Toasts().size();
    Seconds(1.f);
    // Confirms that the first song's load did complete, so the checks below are about a result
    // that arrived and was ignored.
    ASSERT_TRUE(first->HasSong());
    EXPECT_FALSE(row->isPreviewing());
    EXPECT_FALSE(Active(row->loadSongProgress));
    EXPECT_EQ(Plugin().Toasts().size(), toasts);  // nothing was asked of the second song
    EXPECT_EQ(audio->lastPreview, nullptr);
}

// With TUNEWAY_UI_PREVIEW_DIR set, the list and the welcome gift are drawn as PNGs for looking at them.
TEST_F(SongListPageTest, WritesPreviews) {
    const char* dir = std::getenv("TUNEWAY_UI_PREVIEW_DIR");
    if (!dir) GTEST_SKIP() << "TUNEWAY_UI_PREVIEW_DIR names no folder";
    // Mixes difficulties, locked and open songs, and new and hot marks, so that one picture shows
    // the different looks of a row.
    const SongSpec specs[] = {
        {"NeonRush", SongDifficulty::Easy, true, true, true, 120.f},  {"DriveTime", SongDifficulty::Normal, true, false, false, 100.f},
        {"Lantern", SongDifficulty::Hard, false, true, true, 140.f},  {"Bloom", SongDifficulty::Normal, false, false, false, 90.f},
        {"Orbit", SongDifficulty::Easy, true, false, false, 110.f},   {"Storm", SongDifficulty::Hard, false, false, true, 150.f},
        {"Echo", SongDifficulty::Normal, true, false, false, 95.f},   {"Dawn", SongDifficulty::Easy, false, true, false, 80.f},
        {"Rush", SongDifficulty::Hard, true, false, false, 160.f},
    };
    for (const auto& s : specs) Add(s)->metadata.author = "Tuneway Studio";
    songs.songListPackTypeGradientColor = {{{0.24f, 0.56f, 0.35f, 1.f}, {0.12f, 0.3f, 0.2f, 1.f}},
                                           {{0.23f, 0.44f, 0.72f, 1.f}, {0.12f, 0.23f, 0.4f, 1.f}},
                                           {{0.72f, 0.25f, 0.31f, 1.f}, {0.4f, 0.12f, 0.16f, 1.f}}};
    songs.songDatas[0]->score = 99999.5f;
    songs.songDatas[0]->isFullCombo = true;
    songs.songDatas[1]->score = 73412.f;
    songs.songBadge = {SongBadge{"NeonRush", "#FF4D9D", "SongBadge/Hot"}};
    // With 250 coins the locked Normal and Easy songs show a plain price and the locked Hard ones
    // a red one.
    SetCoins(250);
    ShowList();
    Frames(20);
    std::string error;
    EXPECT_TRUE(ui_testing::WritePagePng(world, 1080, 1920, std::string(dir) + "/SongList_Full.png", error)) << error;
    // Puts a card between two rows by hand, because nine songs are too few for the list to add
    // cards itself.
    list->UpdateData({{SongItemType::Song, songs.songDatas[0]}, {SongItemType::Feedback, nullptr}, {SongItemType::Song, songs.songDatas[2]}});
    Frames(5);
    EXPECT_TRUE(ui_testing::WritePagePng(world, 1080, 1920, std::string(dir) + "/SongList_Feedback.png", error)) << error;
    ShowOverlay("FirstGift");
    Frames(20);
    EXPECT_TRUE(ui_testing::WritePagePng(world, 1080, 1920, std::string(dir) + "/FirstGift.png", error)) << error;
}

}  // namespace
