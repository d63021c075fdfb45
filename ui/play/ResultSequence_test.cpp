// The result page's sequence on its real page: what it pays, what it offers at its end, a play quit during
// the count-in, the payout while a coin doubling runs, and the buttons that end the page and how they look
// under a finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Selectable.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "game/play/MainGamePlayData.h"
#include "game/play/PlayServices.h"
#include "game/songs/RuntimeSongData.h"
#include "ui/economy/UI_LuckyDrawPage.h"
#include "ui/play/UI_AdLimitDouble.h"
#include "ui/play/UI_ResultInfo.h"
#include "ui/testing/ButtonLooks.h"
#include "ui/testing/ScreenFixture.h"
#include "viewsystem/ViewElement.h"

namespace {

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;
using platform::AdFormat;
using platform::AdOutcome;

// Runs the result page on its real, booted screen, from the change to "Result" until its sequence
// ends. Played writes the play count and the result, ShowResult opens the page and steps frames
// until the static IsResultAnimationFinish turns true, and the payments land in paid by way of the
// addCoinsToStore hook. Played has to come first, because the page takes both its payout and what
// it offers from those records. Tests that look at the middle of the sequence change the page
// themselves and step the frames on their own.
class ResultSequenceTest : public ui_testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        AdFactory::FixedLoadingTime = 0.25f;
        AdFactory::Instance()->Init(std::make_shared<ApplovinAdManager>("", "reward_unit", "inter_unit", "banner_unit"));
        AnalyticsManager::LogCustomEventImpl = [this](const std::string& name, const AnalyticsParameters&) { events.push_back(name); };
        MainGamePlayData::addCoinsToStore = [this](int amount, const std::string& des) { paid.emplace_back(amount, des); };
        // Makes the play count that Played stores the one the play services report.
        PlayServices::Current().playGameTime = [] { return VIPManager::PlayGameTime(); };
        Boot();
        Settle("Home");
        // The page is not shown yet, so the search must include inactive objects.
        page = world.FindObjectsOfType<UI_ResultInfo>(true).front();
        page->mainGamePlayData = &play;
        song = std::make_shared<RuntimeSongData>();
        song->metadata.title = "Night Drive";
        song->isUnlockByDefault = true;
        MainGamePlayData::currentSongData = song;
    }
    void TearDown() override {
        // The hook points at this fixture and the songs and flag below are static, so they are
        // cleared before the screen is torn down.
        MainGamePlayData::addCoinsToStore = nullptr;
        MainGamePlayData::currentSongData.reset();
        MainGamePlayData::perferNextSong.reset();
        UI_ResultInfo::IsResultAnimationFinish = false;
        PlayServices::Reset();
        ScreenFixture::TearDown();
    }
    // A play's record: Easy, so the payout is the plain sum.
    void Played(int playCount, float hitRate, int sodas, int score, float progress = 1.f, bool fullCombo = false) {
        PlayerPrefsProvider::SetInt(VIPManager::PP_PlayGameTime, playCount);
        play.LastGameResultInfo = MainGamePlayData::GameResultInfo(song, fullCombo, hitRate, progress, score, {}, {1, sodas}, false);
    }
    // Shows the page and runs its sequence to the end; false when it did not end.
    bool ShowResult() {
        // Payments are counted per show. Going by way of Home makes the following change a real
        // one even when "Result" is already open.
        paid.clear();
        Settle("Home");
        page->nextSongData = song;
        // As the result step does before it shows the page.
        UI_ResultInfo::IsResultAnimationFinish = false;
        views->ChangePage("Result");
        // At most 200 frames, or 20 s, so a sequence that hangs fails the test and does not block
        // it.
        for (int i = 0; i < 200 && !UI_ResultInfo::IsResultAnimationFinish; ++i) Frame();
        // One frame more, for what the page does after it has set the flag.
        Frame();
        return UI_ResultInfo::IsResultAnimationFinish;
    }
    // A full-page change run until its transition is over.
    void Settle(const std::string& name) {
        views->ChangePage(name);
        // Waits for both conditions, since the page's name and the end of its transition need not
        // come in the same frame. After 30 frames it gives up without reporting it; the caller's
        // own checks have to notice.
        for (int i = 0; i < 30 && (views->IsPageTransition() || views->currentViewPage->name != name); ++i) Frame();
    }
    // A missing button counts as not shown, and so does one whose parent is hidden.
    static bool Shown(const engine::Ref<engine::ui::Button>& b) { return b && b->gameObject()->activeInHierarchy(); }

    MainGamePlayData play;
    // Belongs to the world; the fixture just looks at it.
    UI_ResultInfo* page = nullptr;
    std::shared_ptr<RuntimeSongData> song;
    std::vector<std::string> events;
    std::vector<std::pair<int, std::string>> paid;
};

TEST_F(ResultSequenceTest, PaysOnceAndOffersTheDoublingOrTheTimedDialogByThePlayCount) {
    struct Case {
        int playCount, sodas;
        bool doubleOffered, dialogOpens;
    };
    // The count is that of the plays before this one, so 3, 10 and 17 are the 4th, 11th and 18th
    // play. The doubling needs more than 10 coins, and on those three plays it gives way to the
    // dialog even at 11.
    const Case cases[] = {
        {2, 9, false, false},   // 1 + 9: exactly 10 coins offer no doubling
        {2, 10, true, false},   // 11 do
        {3, 10, false, true},   // the 4th, 11th and 18th play open "TimeSoda" instead
        {4, 10, true, false},
        {10, 10, false, true},
        {17, 10, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "play " << c.playCount << ", sodas " << c.sodas);
        // A hit rate of 0.1 is worth one coin and a score of 0 none, which makes the payout sodas
        // + 1.
        Played(c.playCount, 0.1f, c.sodas, 0);
        ASSERT_TRUE(ShowResult());
        EXPECT_EQ(paid, (std::vector<std::pair<int, std::string>>{{c.sodas + 1, "Result_Coin"}}));
        EXPECT_EQ(page->IsDoubleAvailable, c.doubleOffered);
        EXPECT_EQ(Shown(page->btnDoubleReward), c.doubleOffered);
        EXPECT_EQ(views->IsOverPageLive(UI_DialogTimeSoda::kPage, false), c.dialogOpens);
        EXPECT_TRUE(Shown(page->btnLeave) && Shown(page->btnReplay) && Shown(page->btnPlayNextSong));
        if (c.dialogOpens) {
            // Lets the dialog finish opening before it is closed. Left open, it would make the
            // next case's check find it too.
            Frames(5);
            views->LeaveOverlayViewPage(UI_DialogTimeSoda::kPage, 0.f);
            Frames(10);
            ASSERT_FALSE(views->IsOverPageLive(UI_DialogTimeSoda::kPage, false));
        }
    }
}

TEST_F(ResultSequenceTest, TheButtonsOfAnEarlierResultWaitForTheSequenceOfTheNext) {
    Played(4, 0.5f, 10, 50000);
    ASSERT_TRUE(ShowResult());
    ASSERT_TRUE(Shown(page->btnLeave));
    // The next play's result, with the same figures.
    Played(5, 0.5f, 10, 50000);
    // Not ShowResult, which would run the sequence to its end: this test has to look while it is
    // still running.
    Settle("Home");
    page->nextSongData = song;
    UI_ResultInfo::IsResultAnimationFinish = false;
    views->ChangePage("Result");
    // Just 0.3 s in. The buttons left over from the first show must be hidden by now, before their
    // turn in the new sequence.
    Frames(3);
    // Makes the next check mean something: after the end of the sequence the buttons may be shown.
    EXPECT_FALSE(UI_ResultInfo::IsResultAnimationFinish);
    for (const auto* b : {&page->btnLeave, &page->btnReplay, &page->btnPlayNextSong, &page->btnDoubleReward}) EXPECT_FALSE(Shown(*b));
}

TEST_F(ResultSequenceTest, TheFirstTwoPlaysShowNothingOfTheSequenceAndPayNothing) {
    for (int played : {0, 1}) {
        // Outside these first plays the result would be worth 10 + 20 + 10 = 40 coins, so an empty
        // list shows that the payout was skipped and not that it came to nothing.
        Played(played, 1.f, 20, 100000);
        Settle("Home");
        views->ChangePage("Result");
        // Two frames are enough, as there is no sequence to wait for. The flag must still be
        // raised, because it is what tells others that the page is done.
        Frames(2);
        EXPECT_TRUE(UI_ResultInfo::IsResultAnimationFinish) << played;
        EXPECT_TRUE(paid.empty());
    }
}

TEST_F(ResultSequenceTest, APlayQuitDuringTheCountInEndsWithAnEmptyBarAndNoLoopingSound) {
    // The final 0 is the progress: the play ended before any of the song had gone by.
    Played(5, 0.f, 0, 0, 0.f);
    views->ChangePage("Result");
    bool looped = false;
    // Steps the frames itself in order to sample the sound on each of them; a check at the end
    // would miss a loop that had started and stopped.
    for (int i = 0; i < 200 && !UI_ResultInfo::IsResultAnimationFinish; ++i) {
        Frame();
        looped = looped || page->slideSfxPlaying;
    }
    ASSERT_TRUE(UI_ResultInfo::IsResultAnimationFinish);
    EXPECT_FALSE(looped);
    EXPECT_EQ(page->comboRateSlider->value(), 0.f);
    // An empty result still makes its payment, of 0 coins.
    EXPECT_EQ(paid, (std::vector<std::pair<int, std::string>>{{0, "Result_Coin"}}));
    // A page that leaves while its bar fills stops the bar's sound with it.
    Played(5, 0.5f, 0, 50000, 1.f);
    Settle("Home");
    views->ChangePage("Result");
    // Stops on the first frame with the bar's sound running, so that the page is left in mid-fill.
    for (int i = 0; i < 100 && !page->slideSfxPlaying; ++i) Frame();
    ASSERT_TRUE(page->slideSfxPlaying);
    Settle("Home");
    EXPECT_FALSE(page->slideSfxPlaying);
}

TEST_F(ResultSequenceTest, WhileADoublingRunsTheCoinsArePaidTwiceAndTheAdvertPaysThemOnceMore) {
    // Started before the play is shown, so it is running when the payout is made.
    VIPManager::DoAdLimitDouble(0.f, 0.f, 0.f, true);
    Played(5, 0.5f, 10, 50000);  // 5 + 10 + 5
    ASSERT_TRUE(ShowResult());
    // The doubling is a second payment with a reason of its own, not one payment of 40.
    EXPECT_EQ(paid, (std::vector<std::pair<int, std::string>>{{20, "Result_Coin"}, {20, "Result_Coin_RequireDouble"}}));
    ASSERT_TRUE(Shown(page->btnDoubleReward));
    Network().ScriptResult(AdFormat::Rewarded, AdOutcome::Success);
    page->btnDoubleReward->Press();
    page->btnDoubleReward->Press();  // while the advert runs
    Frames(25);
    EXPECT_EQ(paid.size(), 3u);
    // The advert adds the plain 20 again, not the 40 already paid while doubling.
    EXPECT_EQ(paid.back(), (std::pair<int, std::string>{20, "Reward_Result_Double"}));
    // Called directly, past the button: the page itself must refuse a second doubling, however it
    // is asked.
    page->DoDoubleReward();
    Frames(25);
    EXPECT_EQ(paid.size(), 3u);
}

TEST_F(ResultSequenceTest, AResultPaysOnceWhateverIsShownOverItOrAfterIt) {
    // The count 4 is not one of the dialog's plays, and 20 coins are more than 10, so the doubling
    // button is there for the third detour.
    Played(4, 0.5f, 10, 50000);
    ASSERT_TRUE(ShowResult());
    // A copy, because paid is cleared before each detour.
    const auto firstPay = paid;
    ASSERT_EQ(firstPay.size(), 1u);
    struct Case {
        const char* name;
        // A failed ASSERT inside a detour leaves just that function; the checks in the loop run
        // all the same.
        std::function<void()> detour;
        std::vector<std::pair<int, std::string>> pays;  // what the detour pays itself
    };
    const int coins = firstPay.front().first;
    // The order matters, as the detours run one after another on the same result: the last one
    // needs the doubling that the advert before it has paid.
    const Case cases[] = {
        {"the lucky draw over it and its Back",
         [this] {
             // The overlay opens over the result and the page under it is changed; Back must then
             // bring "Result" up again, which the loop checks.
             views->ShowOverlayViewPage("LuckyDraw");
             views->ChangePage("SolidBG_FullPage");
             Frames(10);
             auto* draw = world.FindObjectOfType<UI_LuckyDrawPage>();
             ASSERT_NE(draw, nullptr);
             ASSERT_TRUE(Press(draw->btnBack.get()));
             Frames(10);
         },
         {}},
        {"a second show", [this] { Settle("Home"); views->ChangePage("Result"); Frames(10); }, {}},
        {"the doubling advert",
         [this] {
             ASSERT_TRUE(Press(page->btnDoubleReward.get()));
             // The advert plays to its end.
             Frames(60);
         },
         {{coins, "Reward_Result_Double"}}},
        {"a show after the doubling", [this] { Settle("Home"); views->ChangePage("Result"); Frames(10); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves just what the detour itself pays, so a result paid a second time shows up as an
        // extra entry.
        paid.clear();
        c.detour();
        EXPECT_EQ(paid, c.pays);
        // The page is alive: its way out is shown and takes a press.
        EXPECT_TRUE(views->currentViewPage && views->currentViewPage->name == "Result");
        EXPECT_TRUE(Shown(page->btnLeave) && Shown(page->btnReplay));
        // Being active is not enough: the button must also offer a point on the screen where a
        // press can reach it.
        EXPECT_TRUE(screen_buttons::PressPoint(*page->btnLeave).has_value());
    }
}

TEST_F(ResultSequenceTest, ThePagesButtonsEndIt) {
    auto next = std::make_shared<RuntimeSongData>();
    next->isUnlockByDefault = true;
    struct Case {
        const char* name;
        // A pointer to the member, so that one loop can press three different buttons of the page.
        engine::Ref<engine::ui::Button> UI_ResultInfo::*button;
        bool toGame;
        const char* event;
    };
    const Case cases[] = {
        {"leave", &UI_ResultInfo::btnLeave, false, "click_home"},
        {"replay", &UI_ResultInfo::btnReplay, true, "click_replay"},
        {"next", &UI_ResultInfo::btnPlayNextSong, true, "click_Next"},
    };
    // The rounds use 4, 5 and 6, which keeps them clear of 3, 10 and 17, where the dialog would
    // open over the page.
    int playCount = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each the result of a play of its own.
        Played(playCount++, 0.5f, 0, 50000);
        ASSERT_TRUE(ShowResult());
        // Set after ShowResult, which puts the current song here; SetNextSongData then makes the
        // page take up the new one.
        page->nextSongData = next;
        page->SetNextSongData();
        // Both flags are lowered again, so that each press has to raise them itself. Leaving must
        // keep the second one low, while replay and next raise it to go straight into a game.
        play.resultPageEnd = false;
        play.isDirectToGameWhileEnterLobby = false;
        events.clear();
        (page->*c.button)->Press();
        EXPECT_TRUE(play.resultPageEnd);
        EXPECT_EQ(play.isDirectToGameWhileEnterLobby, c.toGame);
        // Searched for, since a press may log other events as well.
        EXPECT_NE(std::find(events.begin(), events.end(), c.event), events.end());
    }
    // The last case was the "next" button, so the song it offered is now the preferred one, as the
    // very same object.
    EXPECT_EQ(MainGamePlayData::perferNextSong, next);
}

// The coloured buttons show a finger on them: pressed while held; when it slides off and lifts (no click) the
// press has selected the button, which looks as highlighted until another button takes the selection; grey
// while they can't be pressed.
TEST_F(ResultSequenceTest, ItsButtonsShowAFingerHoldingThem) {
    Played(4, 0.5f, 10, 50000);
    ASSERT_TRUE(ShowResult());
    const std::pair<const char*, engine::Ref<engine::ui::Button> UI_ResultInfo::*> buttons[] = {
        {"leave", &UI_ResultInfo::btnLeave}, {"replay", &UI_ResultInfo::btnReplay}, {"next", &UI_ResultInfo::btnPlayNextSong}, {"skin", &UI_ResultInfo::btnSkin}};
    // The look of the button held in the previous round, null in the first one.
    const UI_BtnVisualControl* last = nullptr;
    for (auto [name, member] : buttons) {
        SCOPED_TRACE(name);
        engine::ui::Button* button = (page->*member).get();
        ASSERT_NE(button, nullptr);
        const auto* look = button->GetComponent<UI_BtnVisualControl>();
        ASSERT_NE(look, nullptr);
        // Lowered here so that the check after the release proves that no click came through.
        play.resultPageEnd = false;
        EXPECT_EQ(ui_testing::ShownLook(*look), "Normal");
        ASSERT_TRUE(HoldDown(button));
        EXPECT_EQ(ui_testing::ShownLook(*look), "Pressed");
        // Holding this button takes the selection away from the previous one, which must drop its
        // highlight at once.
        if (last) {
            EXPECT_EQ(ui_testing::ShownLook(*last), "Normal");  // no longer the selected one
        }
        Frames(5);  // still held
        EXPECT_EQ(ui_testing::ShownLook(*look), "Pressed");
        // The finger lifts away from the button, so the press ends without a click.
        LetGoAt({20.f, 20.f});
        EXPECT_EQ(ui_testing::ShownLook(*look), "Highlighted");
        EXPECT_FALSE(play.resultPageEnd);
        // Disabled wins over the selection and refuses the finger. The selection itself survives,
        // so the button is highlighted again, and not normal, once it can be pressed.
        button->SetInteractable(false);
        Frames(2);
        EXPECT_EQ(ui_testing::ShownLook(*look), "Disabled");
        EXPECT_FALSE(HoldDown(button));
        button->SetInteractable(true);
        Frames(2);
        EXPECT_EQ(ui_testing::ShownLook(*look), "Highlighted");
        last = look;
    }
    // A tap: the page ends, and the button no longer shows the press.
    play.resultPageEnd = false;
    // A full tap, down and up on the button, unlike the holds above. The loop ended on the skin
    // button, so this tap also moves the selection back to the leave button.
    ASSERT_TRUE(Press(page->btnLeave.get()));
    Frames(2);
    EXPECT_TRUE(play.resultPageEnd);
    EXPECT_EQ(ui_testing::ShownLook(*page->btnLeave->GetComponent<UI_BtnVisualControl>()), "Highlighted");
}

}  // namespace
