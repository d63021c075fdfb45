// The song cover flow: where its cells stand, which one is on top, and how a tap scrolls, previews and loads.
#include "ui/songs/UI_CoverFlowScrollView.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioDevice.h"
#include "game/audio/AudioController.h"
#include "game/audio/testing/AudioRig.h"
#include "game/songs/RuntimeSongData.h"
#include "game/songs/SongSaveDataManager.h"
#include "ui/songs/CoverFlowLayout.h"
#include "ui/testing/ScreenFixture.h"

namespace {

TEST(CoverFlowLayout, SortingOrderPutsTheMiddleOnTop) {
    const std::pair<float, int> cases[] = {{0.f, 9990}, {0.05f, 9990}, {0.1f, 9991}, {0.3f, 9993},
                                           {0.5f, 9995}, {0.75f, 9992}, {0.95f, 9990}, {1.f, 9990}};
    for (auto [position, order] : cases) EXPECT_EQ(CoverFlowLayout::SortingOrder(position), order) << position;
}

TEST(CoverFlowLayout, CellsStandAFifthApartAroundTheScrollPosition) {
    struct Case {
        float scroll;
        int count;
        int first, last;
        float positionOfFirst;
    };
    const Case cases[] = {
        {0.f, 10, 0, 2, 0.5f},   // item 0 in the middle, two to its right
        {2.f, 10, 0, 4, 0.1f},   // five on view
        {2.5f, 10, 0, 5, 0.f},   // between two items: both edges taken
        {9.f, 10, 7, 9, 0.1f},   // the last in the middle
        {1.f, 2, 0, 1, 0.3f},    // a short list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scroll);
        const auto range = CoverFlowLayout::VisibleItems(c.scroll, c.count, 0.2f, 0.5f);
        EXPECT_EQ(range.first, c.first);
        EXPECT_EQ(range.last, c.last);
        EXPECT_NEAR(CoverFlowLayout::CellPosition(range.first, c.scroll, 0.2f, 0.5f), c.positionOfFirst, 1e-5f);
    }
    EXPECT_TRUE(CoverFlowLayout::VisibleItems(0.f, 0, 0.2f, 0.5f).empty());
    EXPECT_FLOAT_EQ(CoverFlowLayout::ScrollPosition(-432.f, 0.f, 216.f), 2.f);

    const std::pair<float, int> centres[] = {{1.4f, 1}, {1.6f, 2}, {-3.f, 0}, {12.f, 4}};
    for (auto [scroll, index] : centres) EXPECT_EQ(CoverFlowLayout::CentreIndex(scroll, 5), index) << scroll;
    EXPECT_EQ(CoverFlowLayout::CentreIndex(0.f, 0), -1);
}

TEST(CoverFlowLayout, TheCurvePosesBetweenItsKeys) {
    const std::vector<CoverFlowLayout::Key> keys = {{0.f, -600.f, 0.f, 0.5f, 0.f}, {0.5f, 0.f, 0.f, 1.f, 1.f}};
    const auto middle = CoverFlowLayout::Evaluate(keys, 0.25f);
    EXPECT_FLOAT_EQ(middle.x, -300.f);
    EXPECT_FLOAT_EQ(middle.scale, 0.75f);
    EXPECT_FLOAT_EQ(CoverFlowLayout::Evaluate(keys, 0.9f).x, 0.f);    // held past the last key
    EXPECT_FLOAT_EQ(CoverFlowLayout::Evaluate(keys, -1.f).x, -600.f);  // and before the first
    EXPECT_FLOAT_EQ(CoverFlowLayout::Evaluate({}, 0.3f).scale, 1.f);
}

// The carousel of the game's pages with songs whose audio and covers the test hands out.
class CoverFlowTest : public ui_testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        engine::audio::AudioEngine::SetMain(&audioEngine);
        std::string error;
        audioEngine.Start(error);
        audio = world.CreateGameObject("Audio")->AddComponent<AudioController>();
        audio->Init();
        UI_CoverFlowItem::songLoads.loadImage = [this](RuntimeSongData& song, std::function<void()> done) {
            coverWaits.emplace_back(song.id, std::move(done));
            return std::shared_ptr<engine::RoutineHandle>();
        };
        UI_CoverFlowItem::songLoads.loadSong = [this](RuntimeSongData& song, std::function<void()> start,
                                                      std::function<void()> done) {
            start();
            songWaits.emplace_back(song.id, std::move(done));
            return audio->StartRoutine(Forever());
        };
        UI_CoverFlowItem::songLoads.stopLoad = [this](RuntimeSongData& song, const std::shared_ptr<engine::RoutineHandle>&) {
            stopped.push_back(song.id);
        };
        Boot();
        ShowFull("CoverFlow");
        view = Find<UI_CoverFlowScrollView>();
        ASSERT_NE(view, nullptr);
        view->audioController = audio;
        view->onSelectionChanged = [this](int index) { selections.push_back(index); };
    }
    void TearDown() override {
        UI_CoverFlowItem::songLoads = UI_CoverFlowItem::SongLoads::Catalogue();
        UI_CoverFlowItem::previewLoadTimeout = 20.f;
        ScreenFixture::TearDown();
        engine::audio::AudioEngine::SetMain(nullptr);
    }
    static engine::Routine Forever() {
        while (true) co_await engine::NextFrame{};
    }
    // Songs with their audio in memory; the first `withoutAudio` of them have none yet.
    void Songs(int count, int withoutAudio = 0) {
        std::vector<std::shared_ptr<RuntimeSongData>> list;
        for (int i = 0; i < count; ++i) {
            auto song = std::make_shared<RuntimeSongData>();
            song->id = "song" + std::to_string(i);
            song->metadata.title = "Song " + std::to_string(i);
            song->metadata.author = "Artist";
            song->metadata.previewTime = 3.f;
            if (i >= withoutAudio) song->SetSong(game_testing::AudioRig::Clip(30.f, 0.1f, 48000, song->id));
            list.push_back(song);
        }
        songs = list;
        view->UpdateData(list);
        Frames(1);
    }
    void Tap(int index) {
        UI_CoverFlowItem* cell = view->VisibleCell(index);
        ASSERT_NE(cell, nullptr) << index;
        cell->button->Press();
    }
    std::string Previewing() const { return audio->lastPreview ? audio->lastPreview->name() : ""; }
    bool LoadingCover() const { return views->IsOverPageLive(UI_CoverFlowItem::kLoadingPage, false); }
    void Seconds(float s) { Frames(static_cast<int>(s * 20.f + 0.5f), 0.05f); }

    engine::audio::AudioEngine audioEngine{std::make_unique<engine::audio::NullAudioDevice>(),
                                           engine::audio::MixerSettings::Default()};
    AudioController* audio = nullptr;
    UI_CoverFlowScrollView* view = nullptr;
    std::vector<std::shared_ptr<RuntimeSongData>> songs;
    std::vector<int> selections;
    std::vector<std::pair<std::string, std::function<void()>>> coverWaits, songWaits;
    std::vector<std::string> stopped;
};

TEST_F(CoverFlowTest, TheListSetsTheCountAndTheMiddleCellIsOnTop) {
    Songs(0);
    EXPECT_EQ(view->totalCount(), 0);
    EXPECT_TRUE(view->VisibleCells().empty());
    Songs(7);
    EXPECT_EQ(view->totalCount(), 7);
    ASSERT_EQ(view->VisibleCells().size(), 3u);  // items 0, 1, 2 at 0.5, 0.7, 0.9
    const std::pair<int, int> orders[] = {{0, 9995}, {1, 9993}, {2, 9991}};
    for (auto [index, order] : orders) EXPECT_EQ(view->VisibleCell(index)->canvas->sortingOrder, order) << index;
    EXPECT_EQ(view->Context().SelectedIndex, -1);
}

// Tapping another cell scrolls for 0.35 s and only then previews it; tapping the selected cell previews at
// once, and tapping it during its preview stops the preview.
TEST_F(CoverFlowTest, ATapScrollsToTheCellThenPreviewsItAndASecondTapStops) {
    Songs(7);
    Tap(2);
    EXPECT_EQ(selections, std::vector<int>{2});
    Seconds(0.3f);
    EXPECT_EQ(Previewing(), "");
    Seconds(0.1f);
    EXPECT_NEAR(view->ScrollPosition(), 2.f, 1e-3f);
    EXPECT_EQ(Previewing(), "song2");
    UI_CoverFlowItem* cell = view->VisibleCell(2);
    EXPECT_TRUE(cell->isPulsing());
    EXPECT_EQ(cell->canvas->sortingOrder, 9995);
    Seconds(0.2f);
    EXPECT_GE(cell->coverRoot->localScale().x, 1.1f);

    Tap(2);  // during its preview: stops it, no scroll
    Frames(1);
    EXPECT_EQ(Previewing(), "");
    EXPECT_FALSE(cell->isPulsing());
    EXPECT_FLOAT_EQ(cell->coverRoot->localScale().x, 1.f);
    Tap(2);  // selected and quiet: previews again at once
    Frames(1);
    EXPECT_EQ(Previewing(), "song2");
    EXPECT_EQ(selections, std::vector<int>{2});
}

// A drag released between cards comes to rest on the nearest one, which becomes the selection; a drag past
// either end springs back to the first or the last card. Nothing previews by a drag.
TEST_F(CoverFlowTest, ADragComesToRestOnTheNearestCard) {
    Songs(7);
    struct Case {
        float pitches;  // how far the pointer moves left, in cards
        int rest;
    };
    const Case cases[] = {{1.3f, 1}, {1.6f, 2}, {-0.8f, 0}, {9.f, 6}, {4.45f, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitches);
        selections.clear();
        engine::ui::ScrollRect* scroller = view->scroller.get();
        scroller->ScrollToCell(0, 0.f);
        Frames(2);
        const float scale = engine::ui::Screen::height() / 1920.f;
        engine::ui::PointerEventData e;
        e.pressPosition = {540.f * scale, 960.f * scale};
        e.position = e.pressPosition;
        scroller->OnBeginDrag(e);
        for (int step = 0; step < 10; ++step) {
            e.position.x -= c.pitches * view->cellPitch * scale / 10.f;
            scroller->OnDrag(e);
            Frames(1);
        }
        Frames(1);  // held still before the release: no coasting
        scroller->OnEndDrag(e);
        Seconds(2.f);
        EXPECT_NEAR(view->ScrollPosition(), static_cast<float>(c.rest), 1e-3f);
        EXPECT_EQ(view->Context().SelectedIndex, c.rest);
        ASSERT_NE(view->VisibleCell(c.rest), nullptr);
        EXPECT_EQ(view->VisibleCell(c.rest)->canvas->sortingOrder, 9995);
        EXPECT_EQ(Previewing(), "");
    }
}

// A song without its audio loads it under the loading cover; a load that never ends gives up and takes the
// cover away, and a late load for a cell that shows another song by then previews nothing.
TEST_F(CoverFlowTest, APreviewWaitsForItsAudioUnderTheLoadingCoverButNotForEver) {
    UI_CoverFlowItem::previewLoadTimeout = 3.f;
    Songs(7, 2);
    Tap(0);
    Seconds(0.5f);
    EXPECT_TRUE(LoadingCover());
    ASSERT_EQ(songWaits.size(), 1u);
    Seconds(3.f);
    EXPECT_FALSE(LoadingCover());
    EXPECT_EQ(stopped, std::vector<std::string>{"song0"});
    songWaits[0].second();  // arrives after the time-out
    Frames(2);
    EXPECT_EQ(Previewing(), "");

    // Loads in time: the cover goes and the preview starts.
    Tap(1);
    Seconds(0.5f);
    ASSERT_EQ(songWaits.size(), 2u);
    songs[1]->SetSong(game_testing::AudioRig::Clip(30.f, 0.1f, 48000, "song1"));
    songWaits[1].second();
    Seconds(0.5f);
    EXPECT_FALSE(LoadingCover());
    EXPECT_EQ(Previewing(), "song1");

    // The cell shows another song when the load comes back.
    Tap(0);
    Seconds(0.5f);
    ASSERT_EQ(songWaits.size(), 3u);
    view->VisibleCell(0)->UpdateContent(songs[5]);
    songs[0]->SetSong(game_testing::AudioRig::Clip(30.f, 0.1f, 48000, "song0"));
    songWaits[2].second();
    Seconds(0.5f);
    EXPECT_FALSE(LoadingCover());
    EXPECT_NE(Previewing(), "song0");
}

TEST_F(CoverFlowTest, TheSpinnerShowsUntilTheCoverArrivesForTheSongStillShown) {
    SongSaveDataManager catalogue;
    Songs(3);
    for (auto& song : songs) {
        song->songSaveDataManager = &catalogue;
        song->metadata.imagePath = song->id + ".png";
    }
    view->Refresh();
    UI_CoverFlowItem* cell = view->VisibleCell(0);
    ASSERT_GE(coverWaits.size(), 3u);
    EXPECT_TRUE(cell->loading->activeSelf());
    EXPECT_FLOAT_EQ(cell->cover.front()->color().a, 0.f);
    EXPECT_EQ(cell->textTitle->text(), "<sprite=4>Song 0");
    auto waitFor = [this](const std::string& id) {
        for (auto it = coverWaits.rbegin(); it != coverWaits.rend(); ++it)
            if (it->first == id) return it->second;
        return std::function<void()>();
    };

    // A cover that came back empty keeps the spinner and is not asked for again at once.
    const std::size_t asked = coverWaits.size();
    waitFor("song0")();
    EXPECT_EQ(coverWaits.size(), asked);
    EXPECT_TRUE(cell->loading->activeSelf());

    auto image = std::make_shared<CoverImage>();
    image->width = image->height = 2;
    image->pixels.assign(16, 200);
    catalogue.cachedTexture["song0.png"] = image;
    catalogue.cachedTexture["song1.png"] = image;
    waitFor("song0")();
    EXPECT_FALSE(cell->loading->activeSelf());
    EXPECT_FLOAT_EQ(cell->cover.front()->color().a, 1.f);
    EXPECT_NE(cell->cover.front()->texture(), nullptr);

    // The cell of item 1 shows song 2 by the time song 1's cover comes: it keeps waiting for its own.
    UI_CoverFlowItem* other = view->VisibleCell(1);
    auto late = waitFor("song1");
    other->UpdateContent(songs[2]);
    late();
    EXPECT_TRUE(other->loading->activeSelf());
    EXPECT_EQ(other->cover.front()->texture(), nullptr);
}

// Titles and artists come from the catalogue's server: markup in them shows as written.
TEST_F(CoverFlowTest, TitlesShowTheirMarkupAsWritten) {
    Songs(1);
    songs[0]->metadata.title = "<b>Loud</b>";
    songs[0]->metadata.author = "<color=red>Band";
    view->Refresh();
    UI_CoverFlowItem* cell = view->VisibleCell(0);
    EXPECT_EQ(cell->textTitle->PlainText(), "<b>Loud</b>");
    EXPECT_EQ(cell->textArtist->PlainText(), "<color=red>Band");
}

}  // namespace
