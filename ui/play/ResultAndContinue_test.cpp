// The result page's doubled coins and the continue page's answer, against scripted adverts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/PlayerPrefs.h"
#include "game/play/MainGamePlayData.h"
#include "game/songs/RuntimeSongData.h"
#include "meta/testing/ServicesFixture.h"
#include "engine/ui/Image.h"
#include "framework/Utility/JuicyText.h"
#include "ui/play/UI_ContinuePage.h"
#include "ui/play/UI_ResultInfo.h"

namespace {

using platform::AdFormat;
using platform::AdOutcome;

// Checks the two places where a play trades an advert for something: doubled coins on the result
// page and another life on the continue page. Both pages stand alone on an empty world. A test
// scripts the advert's outcome, presses, runs frames until the advert has answered, and then reads
// what was recorded: analytics names in events, coin payments in stored. The continue page's
// answer is the static isContinueResult, which is empty until there is an answer, then true or
// false. These statics outlive a test, so TearDown clears them.
class ResultAndContinueTest : public meta_testing::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // With the key gone the next death counts as the first, whatever an earlier test saved.
        engine::PlayerPrefs::DeleteKey(MainGamePlayData::PP_IsFirstDie);
        AdFactory::FixedLoadingTime = 0.25f;
        AdFactory::Instance()->Init(std::make_shared<ApplovinAdManager>("", "reward_unit", "inter_unit", "banner_unit"));
        AnalyticsManager::LogCustomEventImpl = [this](const std::string& name, const AnalyticsParameters&) {
            events.push_back(name);
        };
        // Takes the place of the store, so payments are recorded here with their reason and no
        // wallet is needed.
        MainGamePlayData::addCoinsToStore = [this](int amount, const std::string& des) {
            stored.emplace_back(amount, des);
        };
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture, so it must not outlive it.
        MainGamePlayData::addCoinsToStore = nullptr;
        MainGamePlayData::isContinueResult.reset();
        MainGamePlayData::isLastGameHighScore = false;
        engine::PlayerPrefs::DeleteKey(MainGamePlayData::PP_IsFirstDie);
        ServicesFixture::TearDown();
    }
    // Lets a running advert answer.
    void AdvertAnswers() { Frames(20); }

    UI_ResultInfo* ResultPage() {
        auto* page = world.CreateGameObject("result")->AddComponent<UI_ResultInfo>();
        page->mainGamePlayData = &play;
        return page;
    }

    MainGamePlayData play;
    std::vector<std::string> events;
    std::vector<std::pair<int, std::string>> stored;
};

TEST_F(ResultAndContinueTest, SuccessfulAdvertDoublesTheCoinsOnce) {
    auto* page = ResultPage();
    // Set by hand, as no result is read in this test: the doubling works from this field.
    page->currentCoinCount = 36;
    Network().ScriptResult(AdFormat::Rewarded, AdOutcome::Success);
    page->DoDoubleReward();
    // The first press is still waiting for its advert, so this one must neither ask for another
    // nor log a second click.
    page->DoDoubleReward();  // pressed again before the advert answered
    AdvertAnswers();
    EXPECT_TRUE(page->IsDoubled);
    // The advert pays the same amount once more, 36 and not 72, because the first 36 are paid
    // elsewhere.
    EXPECT_EQ(stored, (std::vector<std::pair<int, std::string>>{{36, "Reward_Result_Double"}}));
    // The extra coins are also added to the play's own running sum.
    EXPECT_EQ(play.accumlateCurrencyAmount, 36);
    ASSERT_EQ(Network().Shows().size(), 1u);
    EXPECT_EQ(Network().Shows()[0].label, "ResultDouble");
    EXPECT_EQ(events, std::vector<std::string>{"ad_click_SettlementDoubleSoda"});

    // IsDoubled now blocks the press before anything is logged or shown.
    page->DoDoubleReward();  // already doubled
    AdvertAnswers();
    EXPECT_EQ(Network().Shows().size(), 1u);
    EXPECT_EQ(stored.size(), 1u);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(ResultAndContinueTest, AnAdvertThatIsNotWatchedPaysNothingAndCanBeAskedAgain) {
    // The page is new in each round, so a doubling from the previous round can't block this one.
    for (AdOutcome outcome : {AdOutcome::Declined, AdOutcome::Faild, AdOutcome::Error}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        auto* page = ResultPage();
        page->currentCoinCount = 20;
        Network().ScriptResult(AdFormat::Rewarded, outcome);
        page->DoDoubleReward();
        AdvertAnswers();
        EXPECT_FALSE(page->IsDoubled);
        EXPECT_TRUE(stored.empty());

        // The scripted outcome served for one show; without a script the advert counts as watched,
        // so the second try pays.
        page->DoDoubleReward();  // the button stays: a second try may succeed
        AdvertAnswers();
        EXPECT_TRUE(page->IsDoubled);
        EXPECT_EQ(stored.size(), 1u);
        // Otherwise the next round's check for no payment would see this one.
        stored.clear();
    }
}

TEST_F(ResultAndContinueTest, PayoutComesFromTheLastResultAndTheSongsDifficulty) {
    struct Case {
        SongDifficulty difficulty;
        float hitRate;
        int collected, score;
        bool fullCombo;
        int coins;
    };
    // The sum is hit rate times 10, the items collected, score / 10000, and 10 for a full combo,
    // then multiplied by 1, 1.5 or 2 for the difficulty. Parts round up before the sum: 61234
    // gives 6.1234 and counts as 7, so the third case is 1.5 * (9 + 7 + 7) = 34.5, and the product
    // rounds up again to 35.
    const Case cases[] = {
        {SongDifficulty::Easy, 0.85f, 12, 85000, false, 30},   // 1 * (9 + 12 + 9 + 0)
        {SongDifficulty::Hard, 1.f, 20, 100000, true, 100},    // 2 * (10 + 20 + 10 + 10)
        {SongDifficulty::Normal, 0.9f, 7, 61234, false, 35},   // 1.5 * 23, rounded up
        {SongDifficulty::Hard, 0.95f, 7, 85000, true, 72},     // 2 * (10 + 7 + 9 + 10)
        {SongDifficulty::Normal, 0.5f, 3, 100000, false, 27},  // 1.5 * (5 + 3 + 10 + 0)
        {SongDifficulty::Normal, 0.1f, 0, 0, false, 2},        // 1.5 * 1, rounded up
        {SongDifficulty::Easy, 0.f, 0, 0, false, 0},
    };
    // One page serves all cases, so a read has to replace the amount of the previous result and
    // not add to it.
    auto* page = ResultPage();
    for (const Case& c : cases) {
        auto song = std::make_shared<RuntimeSongData>();
        song->difficulty = c.difficulty;
        play.LastGameResultInfo =
            MainGamePlayData::GameResultInfo(song, c.fullCombo, c.hitRate, 1.f, c.score, {}, {1, c.collected}, false);
        // Reads LastGameResultInfo, which must therefore be filled in first.
        page->ReadLastResult();
        EXPECT_EQ(page->currentCoinCount, c.coins) << c.hitRate << " " << c.score;
    }
}

TEST_F(ResultAndContinueTest, HighScoreMarkFollowsTheLastPlay) {
    auto* page = ResultPage();
    page->newHighScoreHint = world.CreateGameObject("hint");
    MainGamePlayData::isLastGameHighScore = false;
    // No result was recorded here, so reading must also work on a default one; the mark depends on
    // the static flag alone.
    page->ReadLastResult();
    EXPECT_FALSE(page->newHighScoreHint->activeSelf());
    MainGamePlayData::isLastGameHighScore = true;
    page->ReadLastResult();
    EXPECT_TRUE(page->newHighScoreHint->activeSelf());
}

TEST_F(ResultAndContinueTest, DeclineAnswersNoAtOnce) {
    auto* page = world.CreateGameObject("continue")->AddComponent<UI_ContinuePage>();
    page->OnNoClick();
    // Checked without running a frame: declining answers within the call, and false differs from
    // the empty value that means no answer yet.
    EXPECT_EQ(MainGamePlayData::isContinueResult, std::optional<bool>(false));
    EXPECT_EQ(events, std::vector<std::string>{"click_revive_close"});
}

TEST_F(ResultAndContinueTest, FirstDeathContinuesWithoutAnAdvert) {
    auto* page = world.CreateGameObject("continue")->AddComponent<UI_ContinuePage>();
    // The precondition that SetUp's DeleteKey provides. Without it TryContinue would go through an
    // advert.
    ASSERT_TRUE(MainGamePlayData::IsFirstDie());
    page->TryContinue();
    EXPECT_EQ(MainGamePlayData::isContinueResult, std::optional<bool>(true));
    EXPECT_TRUE(Network().Shows().empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(ResultAndContinueTest, ContinueAfterTheAdvertOnlyWhenItWasWatched) {
    // Uses up the free continue, so that the advert path is taken.
    MainGamePlayData::SetIsFirstDie(false);
    auto* page = world.CreateGameObject("continue")->AddComponent<UI_ContinuePage>();
    const std::pair<AdOutcome, bool> cases[] = {
        {AdOutcome::Success, true}, {AdOutcome::Declined, false}, {AdOutcome::Faild, false}, {AdOutcome::Error, false}};
    for (auto [outcome, answer] : cases) {
        SCOPED_TRACE(static_cast<int>(outcome));
        // Cleared in each round, or the previous answer would pass for a new one.
        MainGamePlayData::isContinueResult.reset();
        Network().ScriptResult(AdFormat::Rewarded, outcome);
        page->TryContinue();
        // The count is held while the advert runs, so it can't decline behind the advert's back;
        // it is released again once the answer is in, whichever way it went.
        EXPECT_TRUE(page->pauseCountDown);
        EXPECT_FALSE(MainGamePlayData::isContinueResult.has_value());  // no answer before the advert's
        AdvertAnswers();
        EXPECT_EQ(MainGamePlayData::isContinueResult, std::optional<bool>(answer));
        EXPECT_FALSE(page->pauseCountDown);
    }
    EXPECT_EQ(Network().Shows().back().label, "Revive");
    // The press is logged before the advert request it leads to. The loop adds more events, so the
    // first two are looked at.
    EXPECT_EQ(events.front(), "click_revive");
    EXPECT_EQ(events.at(1), "ad_click_Revive");
}

TEST_F(ResultAndContinueTest, CountDownTicksElevenTimesAndThenDeclines) {
    MainGamePlayData::SetIsFirstDie(false);
    auto* go = world.CreateGameObject("continue");
    auto* digit = go->AddComponent<engine::ui::Text>();
    // Shares its object with the Text above, which is how the digit written through it can be read
    // back.
    auto* juicy = go->AddComponent<ZelkorGames::JuicyText>();
    auto* page = go->AddComponent<UI_ContinuePage>();
    page->countDownText = juicy;
    page->OnStartShow();
    // The count opens on 10 at once; the first tick then moves it to 9.
    EXPECT_EQ(digit->text(), "<sprite=10>");
    // Ticks are a second apart and the first comes almost at once, so 5.5 s hold six of them and
    // not five.
    Frames(55);  // 5.5 s
    EXPECT_EQ(page->tickCount, 6);  // 9 to 4
    EXPECT_FALSE(MainGamePlayData::isContinueResult.has_value());
    // 11.5 s in total. The tick that shows 0 does not end the count yet: the next one goes below
    // zero and gives the answer false.
    Frames(60);
    EXPECT_EQ(page->tickCount, 11);  // 9 to 0, and 0 once more below zero
    EXPECT_EQ(MainGamePlayData::isContinueResult, std::optional<bool>(false));
    Frames(10);
    EXPECT_EQ(digit->text(), "<sprite=0>");
}

TEST_F(ResultAndContinueTest, AWatchedAdvertEndsTheCountDownAndASecondPressDoesNothing) {
    MainGamePlayData::SetIsFirstDie(false);
    auto* page = world.CreateGameObject("continue")->AddComponent<UI_ContinuePage>();
    page->OnStartShow();
    Frames(95);  // 9.5 s: the advert answers after the count would have reached 0
    // Longer than what is left of the count: asked for at 9.5 s, the advert can't answer before
    // 11.5 s, while the count would decline at about 10 s.
    AdFactory::FixedLoadingTime = 2.f;
    Network().ScriptResult(AdFormat::Rewarded, AdOutcome::Success);
    page->TryContinue();
    // A press while the first advert is pending must not request a second one.
    page->TryContinue();
    Frames(40);
    EXPECT_EQ(MainGamePlayData::isContinueResult, std::optional<bool>(true));
    EXPECT_EQ(Network().Shows().size(), 1u);
    // Four more seconds, in which a count that was still alive would go below zero and turn the
    // answer into false.
    Frames(40);
    EXPECT_EQ(MainGamePlayData::isContinueResult, std::optional<bool>(true));
    EXPECT_EQ(page->tickCount, 10);  // held at 0 while the advert ran, never counted below it
}

}  // namespace
