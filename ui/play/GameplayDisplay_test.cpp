// The in-game display: combo text and tiers, score, song line, hearts, the doubling banner and the song
// loading page.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "framework/Utility/GlobalTimer.h"
#include "game/play/MainGamePlayData.h"
#include "game/songs/RuntimeSongData.h"
#include "meta/ads/VIPManager.h"
#include "meta/testing/ServicesFixture.h"
#include "ui/play/UI_ComboText.h"
#include "ui/play/UI_GameplayDisplay.h"
#include "ui/play/UI_SongLoadingPage.h"

namespace {

// Checks the in-game display parts one at a time, each built by hand on an otherwise empty world
// and wired to one MainGamePlayData. Data reaches them in three ways: combo text and particle
// tiers arrive through the play's events, score and hearts are picked up from its fields on the
// next frame, and the song line, the doubling banner and the loading page change when they are
// called. That decides whether a test has to run a frame before it looks. The current song is
// static, so the test that sets it also clears it.
class GameplayDisplayTest : public meta_testing::ServicesFixture {
protected:
    // Puts a component on an object of its own, under a parent if one is given, so no two parts
    // share an object by accident.
    template <class T>
    T* Make(const char* name, engine::Transform* parent = nullptr) {
        return world.CreateGameObject(name, parent)->AddComponent<T>();
    }
    MainGamePlayData play;
};

TEST_F(GameplayDisplayTest, ComboParticlesTakeTheClampedTierColourAndPlayFromTierTwo) {
    auto* combo = Make<UI_ComboText>("combo");
    auto* a = Make<engine::ParticleSystem>("a", combo->transform());
    auto* b = Make<engine::ParticleSystem>("b", combo->transform());
    // The two particle systems were added after the component, so the collection has to run once
    // they are in place.
    combo->Awake();  // collects the particles below it
    ASSERT_EQ(combo->allParticles.size(), 2u);
    const engine::Color c0{1, 0, 0, 1}, c1{0, 1, 0, 1}, c2{0, 0, 1, 1};
    // Three colours make 2 the highest colour index; tiers outside 0 to 2 are clamped to it.
    combo->tierColors = {c0, c1, c2};
    struct Case {
        int tier;
        engine::Color colour;
        bool playing;
    };
    // -3 takes the first colour and 9 the last. Tier 1 changes the colour but stays still, so 2 is
    // the first tier that plays.
    const Case cases[] = {{-3, c0, false}, {0, c0, false}, {1, c1, false}, {2, c2, true}, {9, c2, true}};
    for (const Case& c : cases) {
        combo->SetAndPlayParticleTier(c.tier);
        EXPECT_EQ(a->startColor, c.colour) << c.tier;
        EXPECT_EQ(b->isPlaying(), c.playing) << c.tier;
    }
    // Stopping also puts the first colour back, so the last tier's colour does not linger.
    combo->StopParticles();
    EXPECT_EQ(b->startColor, c0);
    EXPECT_FALSE(a->isPlaying());
    // With no particles and no colours there is no valid index to clamp to; both calls must cope
    // with the empty lists.
    auto* bare = Make<UI_ComboText>("bare");
    EXPECT_NO_THROW(bare->SetAndPlayParticleTier(3));
    EXPECT_NO_THROW(bare->StopParticles());
}

TEST_F(GameplayDisplayTest, ThePlaysComboEventsPopTheTextAndDriveTheTiers) {
    auto* go = world.CreateGameObject("combo");
    // Kept inactive while the fields are filled in, because the component starts following the
    // play when it is activated and needs mainGamePlayData by then.
    go->SetActive(false);
    auto* text = go->AddComponent<engine::ui::Text>();
    auto* juicy = go->AddComponent<ZelkorGames::JuicyText>();
    auto* combo = go->AddComponent<UI_ComboText>();
    auto* sparks = Make<engine::ParticleSystem>("sparks", go->transform());
    combo->juicyText = juicy;
    combo->tierColors = {engine::Color::White(), engine::Color::Black()};
    combo->mainGamePlayData = &play;
    go->SetActive(true);
    play.OnComboTextChanged.Invoke("12\n<size=50%>Perfect</size>");
    // The text passes through JuicyText, so it gets a second to arrive in the Text beside it.
    Frames(10);
    EXPECT_EQ(text->text(), "12\n<size=50%>Perfect</size>");
    // With two colours, tier 3 is clamped to colour index 1, yet the sparks play: whether they
    // play depends on the tier as sent, not on the clamped index.
    play.OnComboParticles.Invoke(3);
    EXPECT_TRUE(sparks->isPlaying());
    play.OnComboParticles.Invoke(0);  // a miss
    EXPECT_FALSE(sparks->isPlaying());
    // Hidden, the display no longer follows the play.
    go->SetActive(false);
    // Tier 4 would start the sparks if the hidden display were still connected.
    play.OnComboParticles.Invoke(4);
    EXPECT_FALSE(sparks->isPlaying());
    world.Destroy(go);
    Frame();
    // The play outlives its display, so an event raised after the destruction must find no
    // listener left.
    EXPECT_NO_THROW(play.OnComboTextChanged.Invoke("Miss"));
}

TEST_F(GameplayDisplayTest, AOneNoteSheetSendsAWholeTier) {
    // The tier divides by the notes less one: a sheet of one note must not divide by zero.
    std::vector<int> tiers;
    auto listening = play.OnComboParticles.Connect([&](int tier) { tiers.push_back(tier); });
    // One Perfect note then makes the combo complete. The divisor 1 - 1 = 0 is raised to 1, which
    // gives the highest tier of the scale.
    play.fullComboCount = 1;
    play.AddCombo(NoteRating::Perfect);
    ASSERT_EQ(tiers.size(), 1u);
    EXPECT_EQ(tiers[0], 6);  // floor(1 * 5 / 1 + 1)
    EXPECT_NE(play.comboText.find("Full Combo"), std::string::npos) << play.comboText;
}

TEST_F(GameplayDisplayTest, ScoreFollowsThePlay) {
    auto* score = Make<UI_GameplayScore>("score");
    score->scoreText = Make<engine::ui::Text>("text");
    score->mainGamePlayData = &play;
    // Fractions are rounded up, so 1234.2 shows as 1235, and anything above 100000 is held at
    // 100000.
    const std::pair<float, const char*> cases[] = {{0.f, "0"}, {1234.2f, "1235"}, {100000.f, "100000"}, {250000.f, "100000"}};
    for (auto [value, shown] : cases) {
        play.score = value;
        // The score has no event here: the new value is picked up by the frame's update.
        Frame();
        EXPECT_EQ(score->scoreText->text(), shown) << value;
    }
}

TEST_F(GameplayDisplayTest, SongLineNamesTheDifficultyAndShowsOwnTitlesAsTheyAre) {
    auto* info = Make<UI_GameplaySongInfo>("info");
    info->songName = Make<engine::ui::Text>("name");
    info->author = Make<engine::ui::Text>("author");
    auto song = std::make_shared<RuntimeSongData>();
    song->metadata.title = "My <b>song</b>";
    song->metadata.author = "Me";
    song->isCustomSong = true;
    // Has to be set before OnBeforeShow, which fills both lines from the current song.
    MainGamePlayData::currentSongData = song;
    info->OnBeforeShow();
    // PlainText gives what the player sees, so the tags of a player's own title must survive as
    // characters and not turn the word bold. The parentheses hold the difficulty's name, which is
    // empty here.
    EXPECT_EQ(info->songName->PlainText(), "My <b>song</b> ()");
    EXPECT_EQ(info->author->text(), "Me");
    // Static, so it would otherwise carry over into the next test.
    MainGamePlayData::currentSongData.reset();
}

TEST_F(GameplayDisplayTest, HeartsShowTheCountAndLostOnesBurst) {
    auto* hearts = Make<UI_Heart>("hearts");
    for (int i = 0; i < 4; ++i) {
        hearts->heartImages.emplace_back(Make<engine::ui::Image>("heart"));
        if (i != 2) hearts->heartParticles.emplace_back(Make<engine::ParticleSystem>("burst"));
        else hearts->heartParticles.emplace_back(nullptr);  // a heart without its burst
    }
    hearts->mainGamePlayData = &play;
    // Counts the enabled images; the objects themselves stay active.
    auto shown = [&] {
        int n = 0;
        for (auto& image : hearts->heartImages) n += image->enabled();
        return n;
    };
    // Play counts per heart, with -1 for the missing burst, so a burst that is played twice or on
    // the wrong heart shows up too.
    auto bursts = [&] {
        std::vector<int> out;
        for (auto& p : hearts->heartParticles) out.push_back(p ? p->playCount() : -1);
        return out;
    };
    // Going from no known count to four is not a change to celebrate or mourn; it just sets the
    // value later frames compare with.
    play.heartCount = 4;
    Frame();  // the first update of a play: no bursts
    EXPECT_EQ(shown(), 4);
    EXPECT_EQ(bursts(), (std::vector<int>{0, 0, -1, 0}));
    // From 4 to 3 the heart at index 3 goes out, and its burst is the one that plays.
    play.heartCount = 3;
    Frame();
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(bursts(), (std::vector<int>{0, 0, -1, 1}));
    // Indices 2 and 1 go out together. The null at 2 is skipped and must not keep the burst at 1
    // from playing.
    play.heartCount = 1;  // two lost in one frame, one of them without a burst
    Frame();
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(bursts(), (std::vector<int>{0, 1, -1, 1}));
    play.heartCount = 2;  // a heart back: no burst
    Frame();
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(bursts(), (std::vector<int>{0, 1, -1, 1}));
}

TEST_F(GameplayDisplayTest, DoublingBannerRefreshesOnShowAndWhenADoublingStarts) {
    auto* fever = Make<UI_SodaFever>("fever");
    fever->root = world.CreateGameObject("banner");
    fever->OnStartShow();
    EXPECT_FALSE(fever->show());
    EXPECT_FALSE(fever->root->activeSelf());
    // Raises the event the banner listens to, so it appears at once, without a frame or another
    // OnStartShow.
    VIPManager::DoAdLimitDouble(0, 0, 0, true);
    EXPECT_TRUE(fever->show());
    EXPECT_TRUE(fever->root->activeSelf());
    // The end of the doubling time is seen only at the next refresh.
    VIPManager::SetNextDoubleRewardEffectTime(ZelkorGames::GlobalTimer::CurrentTimeStamp() - 1);
    Frame();
    EXPECT_TRUE(fever->show());
    fever->OnStartShow();
    EXPECT_FALSE(fever->show());
    // Gone, it no longer listens to the ad pacing.
    world.Destroy(fever->gameObject());
    Frame();
    // Zero outright and not relative to a baseline: no screens are booted in this fixture, so the
    // banner was the sole listener.
    EXPECT_EQ(VIPManager::OnDoAdLimitDouble().Count(), 0u);
}

TEST_F(GameplayDisplayTest, SongLoadingProgressIsAWholePercentRoundedUpAndRaisesTheVeil) {
    auto* page = Make<UI_SongLoadingPage>("loading");
    page->textProgress = Make<engine::ui::Text>("text");
    auto* veil = Make<engine::ui::Image>("veil");
    // The veil needs its RectTransform before the page is given it, since its anchor is what the
    // progress moves.
    engine::ui::EnsureRectTransform(*veil->gameObject());
    page->coverProgress = veil->rectTransform();
    // 0.001 is 0.1 percent and shows as 1%, so a load that has begun does not read as 0%. In the
    // same way 99.5 becomes 100%. Values outside 0 to 1 are clamped first.
    const std::pair<float, const char*> cases[] = {{0.f, "0%"},     {0.001f, "1%"},    {0.5f, "50%"}, {0.995f, "100%"},
                                                   {1.f, "100%"},   {-2.f, "0%"},      {1.5f, "100%"}};
    for (auto [value, text] : cases) {
        page->SetProgressView(value);
        EXPECT_EQ(page->textProgress->text(), text) << value;
    }
    // The last case passed in 1.5, so this also proves that the veil gets the clamped value.
    EXPECT_FLOAT_EQ(veil->rectTransform()->anchorMin().y, 1.f);
    page->SetProgressView(0.25f);
    EXPECT_FLOAT_EQ(veil->rectTransform()->anchorMin().y, 0.25f);
    EXPECT_FLOAT_EQ(veil->rectTransform()->anchorMin().x, 0.5f);  // x unchanged
}

TEST_F(GameplayDisplayTest, SongLoadingShowsTheSongsTitleAndAuthor) {
    auto* page = Make<UI_SongLoadingPage>("loading");
    page->textSongTitle = Make<engine::ui::Text>("title");
    page->textSongAuthor = Make<engine::ui::Text>("author");
    page->cover = Make<engine::ui::RawImage>("cover");
    RuntimeSongData song;
    song.metadata.title = "Neon Road";
    song.metadata.author = "Tuneway";
    page->SetSongData(song);  // no catalogue: no cover to show
    EXPECT_EQ(page->textSongTitle->text(), "Neon Road");
    EXPECT_EQ(page->textSongAuthor->text(), "Tuneway");
    EXPECT_EQ(page->cover->texture(), nullptr);
    // Compares addresses: the page refers to the caller's song and not to a copy, so the song has
    // to outlive its use by the page.
    EXPECT_EQ(page->shownSong(), &song);
}

}  // namespace
