#include "game/play/MainGamePlayData.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/PlayerPrefs.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"

namespace {

class MainGamePlayDataTest : public ::testing::Test {
protected:
    void SetUp() override { engine::PlayerPrefs::DeleteAll(); }
    void TearDown() override {
        MainGamePlayData::addCoinsToStore = nullptr;
        engine::PlayerPrefs::DeleteAll();
    }
};

TEST_F(MainGamePlayDataTest, CoinsGoToThePlaysTotalAndTheStore) {
    std::vector<std::pair<int, std::string>> stored;
    MainGamePlayData::addCoinsToStore = [&](int amount, const std::string& des) { stored.emplace_back(amount, des); };
    MainGamePlayData play;
    play.AddCurrency(1, "Soda Note");
    play.AddCurrency(12, "Reward_Result_Double");
    EXPECT_EQ(play.accumlateCurrencyAmount, 13);
    EXPECT_EQ(stored, (std::vector<std::pair<int, std::string>>{{1, "Soda Note"}, {12, "Reward_Result_Double"}}));

    MainGamePlayData::addCoinsToStore = nullptr;  // no store yet: the play still counts
    play.AddCurrency(2, "Soda Note");
    EXPECT_EQ(play.accumlateCurrencyAmount, 15);
}

// The song to resume rides in the stored-state snapshot that the cloud save uploads.
TEST_F(MainGamePlayDataTest, TheUnfinishedSongIsInTheStoredStateSnapshot) {
    using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;
    EXPECT_EQ(MainGamePlayData::LastNotFinishedSongID(), "none");
    MainGamePlayData::SetLastNotFinishedSongID("NightDrive");
    const auto snapshot = PlayerPrefsProvider::GetSnapShot();
    const std::string* stored = snapshot.stringData.Find("LastNotFinishedSongID");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(*stored, "NightDrive");
    EXPECT_EQ(MainGamePlayData::LastNotFinishedSongID(), "NightDrive");
}

TEST_F(MainGamePlayDataTest, FirstDieIsStoredAsZeroWhileTrue) {
    EXPECT_TRUE(MainGamePlayData::IsFirstDie());
    MainGamePlayData::SetIsFirstDie(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsFirstDie", -1), 1);
    EXPECT_FALSE(MainGamePlayData::IsFirstDie());
    MainGamePlayData::SetIsFirstDie(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsFirstDie", -1), 0);
    EXPECT_TRUE(MainGamePlayData::IsFirstDie());
}

}  // namespace

// ---- The rules of a play, on sheets built in the test -------------------------------------------------------

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/play/NoteAgent.h"
#include "game/play/PlayServices.h"

namespace {

GameSheet SheetOf(int normals) {
    GameSheet sheet;
    for (int i = 0; i < normals; ++i)
        sheet.normalNoteDatas.emplace_back(1.f + 0.5f * static_cast<float>(i), static_cast<float>(i % 3 - 1), 0.f);
    return sheet;
}

// Hits every counted agent in time order at its full note score, as a perfect player would.
void HitEverything(MainGamePlayData& play) {
    auto agents = play.allLevelNoteAgent;
    std::stable_sort(agents.begin(), agents.end(), [](auto& a, auto& b) { return a->beatTime < b->beatTime; });
    for (auto& a : agents) {
        if (!a->isCountHit) continue;
        play.AddScore(a->noteScore);
        play.AddCombo(NoteRating::Perfect);
        play.AddHit();
    }
}

class PlayRulesTest : public MainGamePlayDataTest {
protected:
    void SetUp() override {
        MainGamePlayDataTest::SetUp();
        PlayServices::Reset();
        world_ = std::make_unique<engine::World>();
    }
    void TearDown() override {
        world_.reset();
        PlayServices::Reset();
        MainGamePlayDataTest::TearDown();
    }
    void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) {
            engine::Time::BeginFrame(dt);
            world_->Tick();
        }
    }
    std::unique_ptr<engine::World> world_;
};

// Hitting every counted note in time at its full score gives exactly 100000, whatever the sheet's size, and
// the last hit reads "Flawless"; a sheet with fewer than two counted notes divides by nothing.
TEST_F(PlayRulesTest, APerfectPlayScoresExactly100000) {
    for (int normals : {0, 1, 2, 5, 40, 333}) {
        MainGamePlayData play;
        play.OnGameValueReset();
        play.GenerateNotesBehavior(SheetOf(normals), 120.f);
        EXPECT_EQ(play.fullComboCount, normals + MainGamePlayData::sodaCount) << normals;
        HitEverything(play);
        EXPECT_EQ(play.GetScore(), 100000) << normals;
        EXPECT_TRUE(std::isfinite(play.score)) << normals;
        EXPECT_EQ(play.comboText, "<size=60%><color=#62F9FF>Flawless</color></size>") << normals;
        EXPECT_EQ(play.hitCount, play.fullComboCount);
    }
}

TEST_F(PlayRulesTest, AMissCostsItsPointsAndResetsTheFactor) {
    MainGamePlayData play;
    play.OnGameValueReset();
    play.GenerateNotesBehavior(SheetOf(40), 120.f);
    auto agents = play.allLevelNoteAgent;
    std::stable_sort(agents.begin(), agents.end(), [](auto& a, auto& b) { return a->beatTime < b->beatTime; });
    for (std::size_t i = 0; i < agents.size(); ++i) {
        if (i == 20) {
            play.OnNoteMiss({});
            EXPECT_EQ(play.comboText, "Miss");
            EXPECT_EQ(play.comboCount, 0);
            continue;
        }
        play.AddScore(agents[i]->noteScore);
        play.AddCombo(NoteRating::Good);
    }
    EXPECT_LT(play.GetScore(), 100000);
    EXPECT_GT(play.GetScore(), 50000);
    // A full combo is no longer possible, and the last text is the combo with its rating.
    EXPECT_NE(play.comboText.find("Good"), std::string::npos) << play.comboText;
    EXPECT_EQ(play.heartCount, 4);  // the miss cost a heart, a bonus won it back
}

TEST_F(PlayRulesTest, HeartsComeBackAtEvery25000Points) {
    MainGamePlayData play;
    play.OnGameValueReset();
    play.score_Full = 100000.f;  // one point of note score is one point of play score
    play.fullComboCount = 2;
    play.heartCount = 1;
    const struct {
        float add;
        int hearts;
    } steps[] = {{24999.f, 1}, {1.f, 2}, {25000.f, 3}, {25000.f, 4}, {25000.f, 4}};
    for (const auto& s : steps) {
        play.AddScore(s.add);  // combo 0: factor 1
        EXPECT_EQ(play.heartCount, s.hearts) << play.score;
    }
}

TEST_F(PlayRulesTest, RunsOnOnePlaceCountDownToOne) {
    GameSheet sheet;
    sheet.normalNoteDatas = {{0.f, -1.f, 0.f}, {1.0f, 1.f, 1.f}, {1.2f, 1.f, 1.f}, {1.4f, 1.f, 1.f}, {3.f, 0.f, 0.f}};
    // The song's first notes on one place also count down, except the first of the song.
    GameSheet opening;
    opening.normalNoteDatas = {{1.0f, 1.f, 1.f}, {1.2f, 1.f, 1.f}, {1.4f, 1.f, 1.f}, {3.f, 0.f, 0.f}};
    const struct {
        const GameSheet* sheet;
        float bpm;
        std::vector<int> numbers;
    } cases[] = {
        {&sheet, 120.f, {1, 3, 2, 1, 1}},
        {&sheet, 400.f, {1, 1, 1, 1, 1}},  // a beat of 0.15 s: notes 0.2 s apart are no run
        {&opening, 120.f, {1, 2, 1, 1}},
    };
    for (const auto& c : cases) {
        MainGamePlayData play;
        play.GenerateNotesBehavior(*c.sheet, c.bpm);
        std::vector<int> numbers;
        for (auto& a : play.allLevelNoteAgent)
            if (auto* n = dynamic_cast<NoteAgent_Normal*>(a.get())) numbers.push_back(n->number);
        EXPECT_EQ(numbers, c.numbers) << c.bpm;
    }
}

TEST_F(PlayRulesTest, ProgressAndEndingTimeFollowTheNotes) {
    MainGamePlayData play;
    play.GenerateNotesBehavior(SheetOf(5), 120.f);  // notes 1.0 .. 3.0, sodas from 4.5
    const float last = 3.f + 1.5f + 11 * 0.2f;
    EXPECT_FLOAT_EQ(play.nodeTimeRange.x, 1.f);
    EXPECT_FLOAT_EQ(play.nodeTimeRange.y, 3.f);
    EXPECT_FLOAT_EQ(play.gameEndingTime, 3.f + 4.9f);
    EXPECT_GT(play.gameEndingTime, last);
    const struct {
        float clock, progress;
    } cases[] = {{-3.f, 0.f}, {1.f, 0.f}, {2.f, 0.5f}, {3.f, 1.f}, {9.f, 1.f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(play.GetLevelNoteProgress(c.clock), c.progress) << c.clock;
    MainGamePlayData empty;
    EXPECT_EQ(empty.GetLevelNoteProgress(5.f), 0.f);
}

}  // namespace
