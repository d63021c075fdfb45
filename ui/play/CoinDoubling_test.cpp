// The coin-doubling button and its dialog "TimeSoda": the time texts, a count-down of its own per button, the
// free and the advert doubling, and the free time in the player's local time.
#include "ui/play/UI_AdLimitDouble.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/ui/Selectable.h"
#include "platform/localization/Localize.h"
#include "ui/common/UI_SkewedImage.h"
#include "ui/testing/ButtonLooks.h"
#include "ui/testing/ScreenFixture.h"

namespace {

using platform::AdFormat;
using platform::AdOutcome;

// Drives the coin-doubling button and its dialog on a booted screen, with adverts answered from a
// script. The shared state sits in VIPManager: DoAdLimitDouble starts a doubling and raises the
// event the buttons listen to, while two time stamps, the end of the effect and the next free
// claim, decide what a press leads to. A test therefore sets those stamps first, acts, and then
// runs frames of 0.1 s apiece before it looks at the result. SetUp installs the advert manager
// before Boot and ends on Home, over which the dialog is opened.
class CoinDoublingTest : public ui_testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        AdFactory::FixedLoadingTime = 0.25f;
        AdFactory::Instance()->Init(std::make_shared<ApplovinAdManager>("", "reward_unit", "inter_unit", "banner_unit"));
        Boot();
        ShowFull("Home");
    }
    // The plain Button goes on first, so it is already on the object when UI_AdLimitDoubleBtn is
    // added.
    UI_AdLimitDoubleBtn* Button(const std::string& name) {
        engine::GameObject* go = world.CreateGameObject(name);
        go->AddComponent<engine::ui::Button>();
        return go->AddComponent<UI_AdLimitDoubleBtn>();
    }
    // Needs the booted screen to hold a dialog, open or not: front() has no check for an empty
    // list.
    UI_DialogTimeSoda* Dialog() { return world.FindObjectsOfType<UI_DialogTimeSoda>(true).front(); }
    bool DialogLive() { return views->IsOverPageLive(UI_DialogTimeSoda::kPage, false); }
    // A missing text reads as empty. Otherwise the Localize must share its object with a Text,
    // because the string is read from there.
    static std::string Shown(platform::Localize* text) { return text ? text->GetComponent<engine::ui::Text>()->PlainText() : ""; }
};

TEST_F(CoinDoublingTest, TimeLeftShowsItsTwoLargestUnits) {
    // The unit texts are the translations' (these are the English ones of the cloud-save box too).
    platform::Localization::SetTerms("en", {{"CloudSave/TimeFormat_Day", " day"},
                                            {"CloudSave/TimeFormat_Hour", " hour"},
                                            {"CloudSave/TimeFormat_Minute", " min"},
                                            {"CloudSave/TimeFormat_Second", " s"}});
    // 90061 s is 1 day, 1 hour, 1 minute and 1 second, and the last two are dropped. Below a
    // minute one unit is left. 86400 shows that the second unit is kept even when it is zero.
    const std::pair<int, const char*> cases[] = {
        {90061, "1 day 1 hour"}, {3725, "1 hour 2 min"}, {125, "2 min 5 s"}, {59, "59 s"}, {0, "0 s"}, {86400, "1 day 0 hour"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(UI_AdLimitDoubleBtn::FormatTime(seconds), text) << seconds;
}

TEST_F(CoinDoublingTest, EveryButtonCountsDownOnItsOwnTimerAndStopsListeningWhenGone) {
    // A baseline, since the booted screen may have listeners of its own. The checks below count
    // relative to it.
    const std::size_t listeners = VIPManager::OnDoAdLimitDouble().Count();
    auto* a = Button("a");
    auto* b = Button("b");
    EXPECT_EQ(VIPManager::OnDoAdLimitDouble().Count(), listeners + 2);
    VIPManager::DoAdLimitDouble(0.f, 0.f, 0.f, true);
    // Starting a doubling must have given both buttons a timer. This is an ASSERT because the
    // timers are dereferenced below.
    ASSERT_TRUE(a->doubleingTimer && b->doubleingTimer);
    Frames(25);  // 2.5 s
    // Neither renewal stopped the other's count-down.
    EXPECT_FALSE(a->doubleingTimer->disposed());
    EXPECT_FALSE(b->doubleingTimer->disposed());
    EXPECT_EQ(a->t, b->t);
    // After 2.5 s more than one second must be gone, so a timer that ticked once and then stopped
    // would fail here.
    EXPECT_LT(a->t, VIPManager::LimitDoubleTime - 1);
    EXPECT_EQ(a->message, UI_AdLimitDoubleBtn::FormatTime(a->t));
    world.Destroy(a->gameObject());
    // The count is read a frame later, to let the destruction take effect.
    Frame();
    EXPECT_EQ(VIPManager::OnDoAdLimitDouble().Count(), listeners + 1);
    // The event is raised once more with one listener gone: it must not reach the destroyed
    // button, and the remaining one must go on counting.
    EXPECT_NO_THROW(VIPManager::DoAdLimitDouble(0.f, 0.f, 0.f, true));
    Frames(2);
    EXPECT_FALSE(b->doubleingTimer->disposed());
}

TEST_F(CoinDoublingTest, APressOpensTheDialogOnlyWhileNoDoublingRuns) {
    auto* button = Button("button");
    VIPManager::DoAdLimitDouble(0.f, 0.f, 0.f, true);
    button->OnBtnClick();
    Frames(5);
    EXPECT_FALSE(DialogLive());
    // An end time of 0 lies in the past, so the running doubling is over and the same press now
    // opens the dialog.
    VIPManager::SetNextDoubleRewardEffectTime(0);
    button->OnBtnClick();
    Frames(5);
    EXPECT_TRUE(DialogLive());
}

TEST_F(CoinDoublingTest, AFreeDoublingNeedsNoAdvertAndClosesTheDialog) {
    ShowOverlay(UI_DialogTimeSoda::kPage);
    auto* dialog = Dialog();
    EXPECT_EQ(Shown(dialog->btnOKText.get()), platform::Localization::GetTranslation("Claim"));
    EXPECT_FALSE(dialog->timeText->gameObject()->activeSelf());
    // The free claim puts the shine material on its target; the advert case further down expects
    // an empty one.
    EXPECT_EQ(dialog->shineTargetRenderer->material(), dialog->shineMaterial);
    dialog->btnOK->Press();
    Frames(10);
    EXPECT_TRUE(VIPManager::IsCoinRequireDouble());
    // Claiming uses up the free doubling, so the next one has to wait or be earned by an advert.
    EXPECT_FALSE(VIPManager::IsFreeCoinDoubleAvailable());
    EXPECT_TRUE(Network().Shows().empty());
    EXPECT_FALSE(DialogLive());
}

TEST_F(CoinDoublingTest, TheClaimButtonShowsAFingerHoldingItWithoutClaiming) {
    ShowOverlay(UI_DialogTimeSoda::kPage);
    auto* dialog = Dialog();
    const auto* look = dialog->btnOK->GetComponent<UI_BtnVisualControl>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(ui_testing::ShownLook(*look), "Normal");
    ASSERT_TRUE(HoldDown(dialog->btnOK.get()));
    EXPECT_EQ(ui_testing::ShownLook(*look), "Pressed");
    // The finger lifts away from the button, so no click follows: the look changes but nothing is
    // claimed.
    LetGoAt({20.f, 20.f});
    EXPECT_EQ(ui_testing::ShownLook(*look), "Highlighted");  // the press selected it
    EXPECT_FALSE(VIPManager::IsCoinRequireDouble());
    EXPECT_TRUE(DialogLive());
}

TEST_F(CoinDoublingTest, OtherwiseTheDoublingStartsOnlyAfterAWatchedAdvertAndOnce) {
    // An hour ahead of now, so no free claim is available and the dialog has to offer the advert.
    VIPManager::SetNextAvailableFreeDoubleTime(ZelkorGames::GlobalTimer::CurrentTimeStamp() + 3600);
    // Declined comes first: once Success has started a doubling, a later check that none is
    // running could not hold.
    for (AdOutcome outcome : {AdOutcome::Declined, AdOutcome::Success}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        ShowOverlay(UI_DialogTimeSoda::kPage);
        auto* dialog = Dialog();
        EXPECT_EQ(Shown(dialog->btnOKText.get()), platform::Localization::GetTranslation("ClaimWithAd"));
        EXPECT_TRUE(dialog->timeText->gameObject()->activeSelf());
        EXPECT_NE(Shown(dialog->timeText.get()).find(UI_DialogTimeSoda::NextFreeTimeText()), std::string::npos);
        EXPECT_EQ(dialog->shineTargetRenderer->material(), "");
        Network().ScriptResult(AdFormat::Rewarded, outcome);
        dialog->OnAdClick();
        dialog->OnAdClick();  // while the advert runs
        // One second, well over the 0.25 s loading time from SetUp, so the advert has answered.
        Frames(10);
        EXPECT_EQ(VIPManager::IsCoinRequireDouble(), outcome == AdOutcome::Success);
        // Closed here whatever the outcome, so that the next round opens the dialog afresh.
        views->LeaveOverlayViewPage(UI_DialogTimeSoda::kPage, 0.f);
        Frames(5);
    }
    // Four clicks in all, two per round, but one advert per round: the click made while an advert
    // runs is ignored.
    EXPECT_EQ(Network().Shows().size(), 2u);
    EXPECT_EQ(Network().Shows().back().label, "TimeLimitDoubleCoin");
}

TEST_F(CoinDoublingTest, TheNextFreeTimeIsShownInThePlayersLocalTime) {
    const char* saved = std::getenv("TZ");
    // Copied before TZ is changed, because setenv may invalidate the string that getenv returned.
    const std::string before = saved ? saved : "";
    // Stamps count UTC plus 8 hours: this one is 2026-01-02 03:04:05 UTC.
    VIPManager::SetNextAvailableFreeDoubleTime(1767323045 + 8 * 3600);
    auto at = [](const char* zone) {
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again; without it the conversion could go on using the
        // previous zone.
        tzset();
        return UI_DialogTimeSoda::NextFreeTimeText();
    };
    // In a POSIX zone string the offset is what must be added to local time to reach UTC, so
    // "JST-9" is nine hours ahead: 03:04:05 becomes 12:04:05.
    const std::string utc = at("UTC0"), tokyo = at("JST-9");
    // Restored before the checks. A variable that was not set is removed and not left empty, which
    // is why the pointer is tested and not the copied string.
    if (saved) setenv("TZ", before.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    EXPECT_NE(utc.find("03:04:05"), std::string::npos) << utc;
    EXPECT_NE(tokyo.find("12:04:05"), std::string::npos) << tokyo;
}

}  // namespace
