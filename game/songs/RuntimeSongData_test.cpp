/*
 * Checks the song record on a small catalogue built through the SongsTest fixture: best score,
 * stored state, unlocking and list lookup, and also the fallbacks of SongBadge. Records take their
 * stored state while the catalogue is built, so a test that plants values in the store does so
 * before SetUpCatalogue. Song then gives the live record and Stored a fresh one from the store,
 * which lets a test tell a change in memory from a saved one.
 */
#include "game/songs/RuntimeSongData.h"

#include <gtest/gtest.h>

#include "game/songs/testing/SongsFixture.h"
#include "platform/localization/Localization.h"

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;
using namespace songs_testing;

namespace {

class RuntimeSongDataTest : public SongsTest {
protected:
    // Built-in songs: A at three difficulties (unlocked), B locked at Easy and Hard.
    void SetUpCatalogue() {
        manager.builtSongMetaData = {Meta("A"), Meta("B")};
        manager.builtSongData = {Entry("A_Easy", "A", SongDifficulty::Easy), Entry("A_Normal", "A", SongDifficulty::Normal),
                                 Entry("A_Hard", "A", SongDifficulty::Hard),
                                 Entry("B_Easy", "B", SongDifficulty::Easy, false),
                                 Entry("B_Hard", "B", SongDifficulty::Hard, false)};
        BuildCatalogue();
    }
    // Returns a reference although the local shared_ptr ends here, so it stays valid only while
    // the manager holds the record. A reference taken before the catalogue is rebuilt should not
    // be used afterwards.
    RuntimeSongData& Song(const std::string& id) {
        auto song = manager.GetSongData(id);
        EXPECT_NE(song, nullptr) << id;
        return *song;
    }
    // The record as the store holds it now.
    static std::shared_ptr<RuntimeSongData> Stored(const std::string& id) {
        // Loads a separate record, so a change that was made without Save does not show up in it.
        return Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsMapper::Load<RuntimeSongData>(id);
    }
    static std::string Key(const std::string& id, const std::string& member) {
        return "__entity.RuntimeSongData." + id + "." + member;
    }
};

// The first play sets 50000 and counts one level calculation. The five plays in the loop do not
// beat it but still count, which makes 6, and the final 120000 makes 7.
TEST_F(RuntimeSongDataTest, TheBestScoreStaysWhateverLaterPlaysScore) {
    SetUpCatalogue();
    RuntimeSongData& song = Song("A_Easy");
    song.UpdateScore(50000.f);
    ASSERT_EQ(services.levelCalculations, 1);
    const std::int64_t total = manager.TotalScore();

    struct Play {
        const char* what;
        float score;
    };
    // NaN is in the list because every ordered comparison with it is false, so it must neither
    // replace the best score nor reset it to 0.
    for (const Play& play : {Play{"worse play", 40000.f}, Play{"failed play", 1200.f}, Play{"quit play", 0.f},
                             Play{"same score", 50000.f}, Play{"broken score", std::nanf("")}}) {
        song.UpdateScore(play.score);
        EXPECT_EQ(song.Score(), 50000.f) << play.what;
        EXPECT_EQ(Stored("A_Easy")->score, 50000.f) << play.what;
        EXPECT_EQ(manager.TotalScore(), total) << play.what;
    }
    // Every play recomputes the level, so that the level before the next play is this play's.
    EXPECT_EQ(services.levelCalculations, 6);

    song.UpdateScore(120000.f);
    EXPECT_EQ(song.Score(), 100000.f);
    EXPECT_EQ(Stored("A_Easy")->score, 100000.f);
    EXPECT_EQ(services.levelCalculations, 7);
}

// Score corrects the value in memory only: the record for A_Normal ends at 100000 while its key in
// the store still holds the planted 120000.
TEST_F(RuntimeSongDataTest, StoredScoreReadsClampedAndNothingIsStoredByReading) {
    PlayerPrefsProvider::SetFloat(Key("A_Easy", "score"), -5.f);
    PlayerPrefsProvider::SetFloat(Key("A_Normal", "score"), 120000.f);
    SetUpCatalogue();
    EXPECT_EQ(Song("A_Easy").Score(), 0.f);
    EXPECT_EQ(Song("A_Normal").Score(), 100000.f);
    EXPECT_EQ(Song("A_Normal").score, 100000.f);
    EXPECT_EQ(PlayerPrefsProvider::GetFloat(Key("A_Normal", "score")), 120000.f);
}

// A second manager built from the same metadata stands for the next run: it shares no records with
// the first, so whatever it shows came through the store. B_Hard was not touched and has to stay
// locked.
TEST_F(RuntimeSongDataTest, EachDifficultyKeepsItsOwnStoredStateAcrossRuns) {
    SetUpCatalogue();
    Song("A_Easy").SetSongPassed();
    Song("A_Easy").MarkAsFullCombo();
    Song("A_Normal").SetUsed();
    Song("A_Hard").SetSongShowed();
    Song("B_Easy").UnlockByLuckyDraw();
    // Of the five setters called above, only SetUsed sends a refresh.
    EXPECT_EQ(services.notifyRefreshes, 1);
    EXPECT_TRUE(PlayerPrefsProvider::HasKey(Key("A_Easy", "passed")));

    SongSaveDataManager next;
    next.builtSongMetaData = manager.builtSongMetaData;
    next.builtSongData = manager.builtSongData;
    next.Init();
    ASSERT_TRUE(RunUntil([&] { return next.initTask.IsCompleted(); }));
    auto easy = next.GetSongData("A_Easy");
    auto normal = next.GetSongData("A_Normal");
    EXPECT_TRUE(easy->passed && easy->IsSongPassed() && easy->isFullCombo);
    EXPECT_TRUE(easy->isNew);
    EXPECT_FALSE(normal->passed || normal->isFullCombo || normal->isNew);
    EXPECT_TRUE(next.GetSongData("A_Hard")->getRewardShowed);
    EXPECT_TRUE(next.GetSongData("B_Easy")->isLuckyDrawed);
    EXPECT_FALSE(next.GetSongData("B_Hard")->IsSongAvailableOnList());
}

// A locked song has the isNew flag set, but IsNew also asks for availability. That is why no song
// counts as new once the three A entries are used, although both B entries still carry the flag,
// until the draw unlocks B_Hard.
TEST_F(RuntimeSongDataTest, OnlyAvailableSongsCountAsNew) {
    SetUpCatalogue();
    EXPECT_TRUE(Song("A_Easy").IsNew());
    EXPECT_TRUE(Song("B_Easy").isNew);
    EXPECT_FALSE(Song("B_Easy").IsNew()) << "a locked song is never new";
    for (const char* id : {"A_Easy", "A_Normal", "A_Hard"}) Song(id).SetUsed();
    EXPECT_FALSE(manager.IsAnySongNew());
    Song("B_Hard").UnlockByLuckyDraw();
    EXPECT_TRUE(manager.IsAnySongNew());
}

TEST_F(RuntimeSongDataTest, UnlockPriceFollowsTheDifficulty) {
    SetUpCatalogue();
    EXPECT_EQ(Song("A_Easy").UnlockRequireCoin(), 200);
    EXPECT_EQ(Song("A_Normal").UnlockRequireCoin(), 250);
    EXPECT_EQ(Song("A_Hard").UnlockRequireCoin(), 300);
}

// A_Easy is available from the start, so the call must return before it logs an event or asks for
// an ad.
TEST_F(RuntimeSongDataTest, UnlockByAdOnlyOnSuccessAndNeverForAnAvailableSong) {
    SetUpCatalogue();
    services.events.clear();
    int completions = 0;
    Song("A_Easy").UnlockByAd([&] { ++completions; }, true);
    EXPECT_TRUE(services.events.empty());
    EXPECT_TRUE(services.pendingAds.empty());

    RuntimeSongData& locked = Song("B_Easy");
    locked.UnlockByAd([&] { ++completions; }, false);
    ASSERT_EQ(services.pendingAds.size(), 1u);
    EXPECT_EQ(services.rewardScene, "UnlockSong");
    EXPECT_EQ(services.events, std::vector<std::string>{"ad_click_UnlockSongs"});
    EXPECT_EQ(services.adAnalytics.front(), "UnlockSong_B_Easy");
    // The one pending callback is run with each failing result in turn; none may unlock the song
    // or call the completion.
    for (SongAdResult r : {SongAdResult::Declined, SongAdResult::Faild, SongAdResult::Error}) services.pendingAds[0](r);
    EXPECT_FALSE(locked.IsSongAvailableOnList());
    EXPECT_EQ(completions, 0);

    locked.UnlockByAd([&] { ++completions; }, false);
    services.pendingAds[1](SongAdResult::Success);
    EXPECT_TRUE(locked.isWatchedAds);
    EXPECT_TRUE(Stored("B_Easy")->isWatchedAds);
    EXPECT_EQ(completions, 1);
}

// The Hard price is 300, so 299 coins fall one short and stay untouched, while 350 leave 50. The
// third call finds the song available and returns before any payment.
TEST_F(RuntimeSongDataTest, UnlockByCoinPaysThePriceOrShowsTheBubble) {
    SetUpCatalogue();
    RuntimeSongData& hard = Song("B_Hard");
    services.coins = 299;
    int completions = 0;
    hard.UnlockByCoin([&] { ++completions; });
    EXPECT_EQ(services.bubbles, 1);
    EXPECT_EQ(services.coins, 299);
    EXPECT_FALSE(hard.IsSongAvailableOnList());

    services.coins = 350;
    hard.UnlockByCoin([&] { ++completions; });
    EXPECT_EQ(services.coins, 50);
    EXPECT_TRUE(hard.isCoinPurchased);
    EXPECT_TRUE(Stored("B_Hard")->isCoinPurchased);
    EXPECT_EQ(completions, 1);

    hard.UnlockByCoin([&] { ++completions; });
    EXPECT_EQ(services.coins, 50) << "an available song is never bought twice";
}

// Both results are 2 for different reasons: in the full list A_Hard stands at index 2, in the
// second list it is missing and 2 is the length.
TEST_F(RuntimeSongDataTest, IndexInListIsTheLengthWhenAbsent) {
    SetUpCatalogue();
    EXPECT_EQ(Song("A_Hard").GetIndexInList(manager.songDatas), 2);
    EXPECT_EQ(Song("A_Hard").GetIndexInList({manager.songDatas[0], manager.songDatas[3]}), 2);
}

TEST(SongBadgeTest, ColourAndTextFallBack) {
    platform::Localization::SetTerms("English", {{"Badge_New", "NEW!"}});
    platform::Localization::SetCurrentLanguage("English");
    const SongBadge good{"A", "#FF000080", "Badge_New"};
    // The last two hex digits are the alpha: 80 is 128, so alpha is 128/255, about 0.5.
    EXPECT_EQ(good.BadgeColor(), (engine::Color{1.f, 0.f, 0.f, 128.f / 255.f}));
    EXPECT_EQ(good.DisplayText(), "NEW!");
    const SongBadge bad{"A", "not a colour", "Badge_Missing"};
    EXPECT_EQ(bad.BadgeColor(), engine::Color::White());
    EXPECT_EQ(bad.DisplayText(), "Badge_Missing");
    // The terms and the language are global state and would otherwise carry over into later tests.
    platform::Localization::Reset();
}

}  // namespace
