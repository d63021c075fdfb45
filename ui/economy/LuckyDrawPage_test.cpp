// The lucky draw page through its own buttons: the free first draw, the spin that lands on the drawn prize's
// tile, the prize paid once when the reward dialog closes, the draws running out, and a game stopped during a
// spin paying the pending prize once at the next start.
#include "ui/economy/UI_LuckyDrawPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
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

}  // namespace
