/*
 * Checks the level calculation at its boundaries, its last and current values, the wait for the
 * song data, the refusal of bad tables, the leaderboard report and the icon. The fixture joins a
 * player system to a song store, and most tests set the scores, calculate, and compare the level
 * and the progress text. The last test instead drives the calculation through a song's own score
 * update, as a play does.
 */
#include "meta/economy/PlayerSystem.h"

#include <gtest/gtest.h>

#include "game/songs/SongSaveDataManager.h"
#include "game/songs/SongServices.h"
#include "platform/social/SocialPlatform.h"
#include "meta/testing/ServicesFixture.h"

namespace {

// Spelled out separately from GenerateFakeLevelDesign, so that the generated table and the shipped
// one are compared with an independent copy.
std::vector<int> DefaultTable() {
    std::vector<int> t;
    int need = 55000;
    for (int i = 0; i < 110; ++i) {
        t.push_back(need);
        need = std::min(need + 7000, 800000);
    }
    return t;
}

class PlayerSystemTest : public meta_testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        players.playerLevelDesign = DefaultTable();
        // Set by hand in place of the injection, so CalculateLevel works without Init.
        players.songSaveDataManager = &songs;
    }
    // Replaces the songs instead of adding to them, so each call sets the whole total. Scores are
    // written directly, without UpdateScore, so no calculation runs until the test asks for one.
    void SetTotal(std::vector<float> scores) {
        songs.songDatas.clear();
        for (float s : scores) {
            auto song = std::make_shared<RuntimeSongData>();
            song->score = s;
            songs.songDatas.push_back(song);
        }
    }
    // Declared before players, which points to it, and therefore destroyed after it.
    SongSaveDataManager songs;
    PlayerSystem players;
};

TEST_F(PlayerSystemTest, LevelFromTheSumOfTheSongScores) {
    struct Case {
        std::vector<float> scores;
        int level;
        const char* text;
    };
    // The pairs sit on both sides of a level's end. Levels 1 and 2 need 55000 + 62000 = 117000
    // together, so 117000 is a full level 2 and 117001 is level 3 with 1 inside it.
    const Case cases[] = {
        {{}, 1, "0/55000"},
        {{55000.f}, 1, "55000/55000"},
        {{55000.f, 1.f}, 2, "1/62000"},
        {{100000.f, 17000.f}, 2, "62000/62000"},
        {{100000.f, 17001.f}, 3, "1/69000"},
        {{1234.9f}, 1, "1234/55000"},  // each score is cut, not rounded
    };
    for (const auto& c : cases) {
        SetTotal(c.scores);
        players.CalculateLevel(true);
        EXPECT_EQ(players.CurrentLevel, c.level) << c.text;
        EXPECT_EQ(players.FormattedExpString(), c.text);
    }
}

TEST_F(PlayerSystemTest, PastTheTableEveryLevelNeedsTheLastEntry) {
    // The 110 entries use up 47,982,000; the 111th pass finds 18,000 left and falls back to the
    // last entry, 800000.
    std::vector<float> scores(480, 100000.f);  // 48,000,000 = the whole table (47,982,000) + 18,000
    SetTotal(scores);
    players.CalculateLevel(true);
    EXPECT_EQ(players.CurrentLevel, 111);
    EXPECT_EQ(players.FormattedExpString(), "18000/800000");
}

TEST_F(PlayerSystemTest, KeepsThePreviousValuesAndTellsListeners) {
    SetTotal({55000.f});
    players.CalculateLevel(true);
    std::vector<bool> events;
    // Connected after the first calculation, so only the second one is recorded.
    auto c = players.OnPlayerLevelLoaded.Connect([&](bool instant) { events.push_back(instant); });
    // 75000 - 55000 leaves 20000 inside level 2, while the last values still show the full level
    // 1.
    SetTotal({55000.f, 20000.f});
    players.CalculateLevel(false);
    EXPECT_EQ(players.LastLevel, 1);
    EXPECT_EQ(players.LastLeftExp, 55000);
    EXPECT_EQ(players.CurrentLevel, 2);
    EXPECT_EQ(events, std::vector<bool>{false});
}

TEST_F(PlayerSystemTest, FirstCalculationWaitsForTheCatalogue) {
    // The score is in place before Init, so a routine that did not wait would already show level 2
    // at the first check.
    SetTotal({60000.f});
    players.Init();
    Frames(2);
    EXPECT_EQ(players.CurrentLevel, 0);
    songs.IsInit = true;
    Frames(2);
    EXPECT_EQ(players.CurrentLevel, 2);
}

TEST_F(PlayerSystemTest, ABadTableIsRefusedInsteadOfLoopingForever) {
    engine::LogCapture capture;
    SetTotal({10.f});
    // A total of 10 would end inside the first entry of {100, 0} and never reach the 0. The table
    // is refused all the same, because the check covers every entry and not only those the walk
    // would use.
    for (auto table : {std::vector<int>{}, std::vector<int>{100, 0}}) {
        players.playerLevelDesign = table;
        players.CalculateLevel(true);
        // Still the initial 0: the refusal returns before any value is touched.
        EXPECT_EQ(players.CurrentLevel, 0);
    }
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2);
}

TEST_F(PlayerSystemTest, TheGeneratedTableAndTheShippedAssetGiveTheDefaultLevels) {
    PlayerSystem generated;
    generated.GenerateFakeLevelDesign();
    EXPECT_EQ(generated.playerLevelDesign, DefaultTable());
    // The last entry below the cap and the first one on it: 55000 + 106 * 7000 = 797000, and the
    // next step would be 804000.
    EXPECT_EQ(generated.playerLevelDesign[106], 797000);
    EXPECT_EQ(generated.playerLevelDesign[107], 800000);
    engine::AssetDatabase::RegisterType<PlayerSystem>("PlayerSystem");
    auto shipped = engine::AssetDatabase::Load<PlayerSystem>(std::string(TUNEWAY_SOURCE_ASSETS) + "/resources/PlayerSystem.json");
    // The asset's table must match the default one entry by entry, so an edit to the JSON alone
    // fails here.
    EXPECT_EQ(shipped->playerLevelDesign, DefaultTable());
    EXPECT_FALSE(shipped->LeaderboardId().empty());

    struct Case {
        float total;
        int level;
        const char* text;
        float ratio;
    };
    const Case cases[] = {{0.f, 1, "0/55000", 0.f}, {55000.f, 1, "55000/55000", 1.f}, {55001.f, 2, "1/62000", 1.f / 62000.f}};
    // Runs on the fixture's own table, which the comparisons above have shown equal to the other
    // two.
    for (const Case& c : cases) {
        SetTotal({c.total});
        players.CalculateLevel(true);
        EXPECT_EQ(players.CurrentLevel, c.level) << c.total;
        EXPECT_EQ(players.FormattedExpString(), c.text);
        EXPECT_FLOAT_EQ(players.CurrentExpRatio(), c.ratio);
    }
}

TEST_F(PlayerSystemTest, RatiosAreZeroBeforeTheFirstCalculationAndTheTotalGoesToTheLeaderboard) {
    // Starts from an empty platform state, since the reports are counted below.
    platform::SocialPlatform::Reset();
    // A separate object that has never calculated, so the experience it needs is still 0.
    PlayerSystem fresh;
    EXPECT_EQ(fresh.CurrentExpRatio(), 0.f);  // 0 of 0 needed: no NaN on the top bar
    EXPECT_EQ(fresh.LastExpRatio(), 0.f);
    players.googlePlayPlayerLeaderboardId = "board";
    SetTotal({70000.f});
    players.CalculateLevel(false);  // not signed in: the report is refused, the calculation goes on
    EXPECT_EQ(players.CurrentLevel, 2);
    platform::SocialPlatform::Authenticate(false, nullptr);
    players.CalculateLevel(false);
    // The refused report is recorded too, so both calculations show up, in order.
    ASSERT_EQ(platform::SocialPlatform::reports().size(), 2u);
    EXPECT_FALSE(platform::SocialPlatform::reports()[0].accepted);
    EXPECT_TRUE(platform::SocialPlatform::reports()[1].accepted);
    EXPECT_EQ(platform::SocialPlatform::reports()[1].score, 70000);
    EXPECT_EQ(platform::SocialPlatform::reports()[1].board, "board");
    // The picture: the default one until the signed-in player has their own.
    auto icon = players.GetPlayerIcon();
    ASSERT_NE(icon, nullptr);
    // The same pointer again: the drawn icon is kept and not made anew on each call.
    EXPECT_EQ(players.GetPlayerIcon(), icon);
    // The user's picture is looked at on every call, so it takes over even though the default one
    // already exists.
    platform::SocialPlatform::localUser().image = std::make_shared<engine::ui::Texture2D>(4, 4);
    EXPECT_EQ(players.GetPlayerIcon(), platform::SocialPlatform::localUser().image);
    // Clears the sign-in, picture and reports so that they don't reach other tests.
    platform::SocialPlatform::Reset();
}

}  // namespace

namespace {

// Plays after the first one, through the song's score update as the result step makes it: the values "before
// the play" are always the previous play's, so a play that doesn't beat the best shows no level-up.
TEST_F(PlayerSystemTest, AfterEveryPlayTheLevelBeforeItIsThePreviousPlays) {
    auto song = std::make_shared<RuntimeSongData>();
    song->id = "A_Easy";
    song->isUnlockByDefault = true;
    song->score = 50000.f;
    songs.songDatas = {song};
    // The loop below never calls CalculateLevel itself; the levels move only when the score update
    // goes through this hook.
    SongServices::Current().calculateLevel = [this](bool instant) { players.CalculateLevel(instant); };
    // Sets the starting point, so the first play's last values are 50000/55000 and not 0/0.
    players.CalculateLevel(true);
    struct Play {
        float score;
        int lastLevel, level;
        const char* lastText;  // what the bar animates from
        const char* text;      // and to
    };
    // A best of 60000 leaves 60000 - 55000 = 5000 inside level 2, and 100000 leaves 45000. The
    // third row needs a calculation even though the play doesn't beat the best: only that moves
    // level 2 into the last values, and without it lastLevel would still be 1.
    const Play plays[] = {
        {40000.f, 1, 1, "50000/55000", "50000/55000"},  // below the best
        {60000.f, 1, 2, "50000/55000", "5000/62000"},   // a new best: a level up
        {30000.f, 2, 2, "5000/62000", "5000/62000"},    // below again: no level up
        {60000.f, 2, 2, "5000/62000", "5000/62000"},    // the same as the best
        {100000.f, 2, 2, "5000/62000", "45000/62000"},
    };
    for (const Play& p : plays) {
        SCOPED_TRACE(testing::Message() << "a play of " << p.score);
        song->UpdateScore(p.score);
        EXPECT_EQ(players.LastLevel, p.lastLevel);
        EXPECT_EQ(players.CurrentLevel, p.level);
        EXPECT_EQ(std::to_string(players.LastLeftExp) + "/" + std::to_string(players.LastLevelRequirdExp), p.lastText);
        EXPECT_EQ(players.FormattedExpString(), p.text);
    }
    // The hook captured this test object, so it must not outlive the test.
    SongServices::Current().calculateLevel = nullptr;
}

}  // namespace
