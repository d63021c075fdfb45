// The store page and its daily free gifts on the game's pages: gifts follow the device's calendar day, pay once
// through their buttons (behind an advert or not), remind the player a day later, and the coin counter's add
// button reaches the store's goods tab.
#include "ui/economy/UI_StoreScrollView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/economy/RewardScreens.h"
#include "ui/common/UI_TabControl.h"
#include "ui/economy/UI_StoreDailyItem.h"
#include "ui/navigation/UI_CurrencyBar.h"
#include "ui/testing/ScreenFixture.h"

namespace {

using namespace std::chrono;
using platform::AdFormat;
using platform::AdOutcome;
using ZelkorGames::GameSystem::ApplicationController;
using ZelkorGames::GameSystem::Utility;

// Noon UTC falls on the same calendar day in every zone within 11 hours of it.
system_clock::time_point Noon(int y, unsigned m, unsigned d, int hourShift = 0) {
    // The shift moves the hour away from noon: 5 gives 17:00 UTC and 11 gives 23:00 UTC, both
    // still on the given date.
    return sys_days{year{y} / month{m} / day{d}} + hours{12 + hourShift};
}

// Boots the store page with a coin balance and a clock the test sets by hand. The reward dialog is
// replaced by a recorder: each prize's text lands in prizes, and the callback that would run on
// closing waits in closeDialog until a test calls it.
class StoreTest : public ui_testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        now = Noon(2026, 3, 5);
        // The clock reads now afresh at each call, so a test moves time by assigning to now.
        // Running frames does not change it.
        Utility::SetClock([this] { return now; });
        // A fixed loading time lets a test press again while the advert is still loading, and
        // makes a set number of frames enough to finish it.
        AdFactory::FixedLoadingTime = 0.25f;
        AdFactory::Instance()->Init(std::make_shared<ApplovinAdManager>("", "reward_unit", "inter_unit", "banner_unit"));
        currencyAsset.datas.emplace_back(Currency::Type::Coin);
        RewardScreens::showReward = [this](std::vector<RewardScreens::Prize> p, std::function<void()> onClosed) {
            prizes.push_back(p.front().displayText);
            closeDialog = std::move(onClosed);
        };
        Boot({&currencyAsset});
        // Balances are read through the system the controller hands back, not through
        // currencyAsset, which is only what Boot was given.
        coins = ApplicationController::Instance->GetDataAssetLifeCycle<CurrencySystem>();
        ShowFull(UI_StoreScrollView::kPage);
        store = Find<UI_StoreScrollView>();
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(store->freeDaily.size(), 2u);
        // The order in freeDaily matters: the first gift needs no advert, the second does. The
        // size is asserted before either is indexed.
        free = store->freeDaily[0].get();
        video = store->freeDaily[1].get();
        ASSERT_TRUE(free && video);
    }
    void TearDown() override {
        // The recorder captures this fixture and the currency bar's hooks are static, so both are
        // cleared before the fixture goes. A later test would otherwise call into a destroyed
        // object.
        RewardScreens::Reset();
        UI_CurrencyBar::storeView = {};
        ScreenFixture::TearDown();
    }
    int Coins() { return coins->GetCurrency(Currency::Type::Coin)->m_Amount; }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
    // Goes through the button's own click event, as a tap does, then runs five frames so that what
    // the click set off can take effect.
    void Press(UI_StoreDailyItem* gift) {
        gift->button->onClick.Invoke();
        Frames(5);
    }

    system_clock::time_point now;
    CurrencySystem currencyAsset;
    CurrencySystem* coins = nullptr;
    UI_StoreScrollView* store = nullptr;
    UI_StoreDailyItem* free = nullptr;
    UI_StoreDailyItem* video = nullptr;
    std::vector<std::string> prizes;
    std::function<void()> closeDialog;
};

// The wall-clock time of a zone a whole number of hours from UTC (east positive), as an instant.
system_clock::time_point LocalTime(int zoneHours, int y, unsigned m, unsigned d, int h, int min) {
    // Subtracting the zone's hours turns local time into UTC, and the sum may cross midnight. For
    // zone -10, 23:30 on 5 March becomes 33 h 30 min after midnight, 09:30 UTC on the 6th; for
    // zone 9, 00:30 on the 6th becomes 15:30 UTC on the 5th.
    return sys_days{year{y} / month{m} / day{d}} + hours{h - zoneHours} + minutes{min};
}

// Sets the process's time zone for as long as it lives.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        // The old value is copied into a string because the pointer from getenv may not survive
        // the setenv that follows.
        if (const char* saved = std::getenv("TZ")) before_ = saved;
        setenv("TZ", zone, 1);
        // The C library keeps its own zone state; tzset makes local time conversions follow the
        // changed variable.
        tzset();
    }
    ~ZoneScope() {
        // An empty optional means TZ was not set at all, which differs from being set to an empty
        // string, so the variable is removed again.
        if (before_) setenv("TZ", before_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    // A copy would restore the zone a second time, at the wrong moment.
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    std::optional<std::string> before_;
};

// A gift comes back when the device's calendar day changes, in every zone: the claim's stamp (kept on UTC+8's
// clock) is read on the device's own calendar.
TEST_F(StoreTest, GiftsComeBackWhenTheDevicesDayChanges) {
    struct Case {
        const char* name;
        // POSIX zone strings count hours west of UTC as positive, so their sign is the opposite of
        // zoneHours: HST10 goes with -10 and JST-9 with 9.
        const char* zone;
        int zoneHours;
        bool claimed;
        system_clock::time_point claim, open;
        bool available;
    };
    // The cases after 16:00 UTC separate the two calendars. A claim at 17:00 UTC on 5 March is
    // already 01:00 on the 6th at UTC+8, and opening at noon UTC on the 6th is 20:00 that same day
    // there. The device's own day has changed from the 5th to the 6th, so the gift must be back.
    const Case cases[] = {
        {"never claimed", "UTC0", 0, false, {}, Noon(2026, 3, 5), true},
        {"never claimed, on the 1st", "UTC0", 0, false, {}, Noon(2026, 3, 1), true},
        {"claimed today", "UTC0", 0, true, Noon(2026, 3, 5), Noon(2026, 3, 5, 2), false},
        {"claimed yesterday", "UTC0", 0, true, Noon(2026, 3, 5), Noon(2026, 3, 6), true},
        {"claimed on the same day of an earlier month", "UTC0", 0, true, Noon(2026, 3, 5), Noon(2026, 4, 5), true},
        {"claimed after 16:00 UTC, back the next day", "UTC0", 0, true, Noon(2026, 3, 5, 5), Noon(2026, 3, 6), true},
        {"claimed after 16:00 UTC, again that evening", "UTC0", 0, true, Noon(2026, 3, 5, 5), Noon(2026, 3, 5, 11), false},
        {"UTC-10: claimed at 23:30, again at 23:50", "HST10", -10, true, LocalTime(-10, 2026, 3, 5, 23, 30),
         LocalTime(-10, 2026, 3, 5, 23, 50), false},
        {"UTC-10: claimed at 23:30, back at 00:10", "HST10", -10, true, LocalTime(-10, 2026, 3, 5, 23, 30),
         LocalTime(-10, 2026, 3, 6, 0, 10), true},
        {"UTC-10: claimed at 16:00, again at 23:30", "HST10", -10, true, LocalTime(-10, 2026, 3, 5, 16, 0),
         LocalTime(-10, 2026, 3, 5, 23, 30), false},
        {"UTC+9: claimed at 00:30, again at 01:00", "JST-9", 9, true, LocalTime(9, 2026, 3, 6, 0, 30),
         LocalTime(9, 2026, 3, 6, 1, 0), false},
        {"UTC+9: claimed at 23:30, back at 00:10", "JST-9", 9, true, LocalTime(9, 2026, 3, 5, 23, 30),
         LocalTime(9, 2026, 3, 6, 0, 10), true},
        {"UTC+8: claimed at 23:30, back at 00:10", "CST-8", 8, true, LocalTime(8, 2026, 3, 5, 23, 30),
         LocalTime(8, 2026, 3, 6, 0, 10), true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZoneScope zone(c.zone);
        engine::GameObject* go = world.CreateGameObject("gift");
        // The object stays inactive until the gift's fields are set, so that it wakes with its id
        // and reward in place.
        go->SetActive(false);
        auto* gift = go->AddComponent<UI_StoreDailyItem>();
        // A separate id per case keeps one case's saved claim from being read by the next.
        gift->id = "case" + std::to_string(n++);
        gift->isRequireAds = false;
        gift->rewardAmount = 10;
        go->SetActive(true);
        if (c.claimed) {
            // The clock stands at the claim while the stamp is written, then moves to the opening
            // time for the check.
            now = c.claim;
            gift->ResetOpenDateTime();
        }
        now = c.open;
        EXPECT_EQ(gift->CheckIsAvailable(), c.available);
    }
}

TEST_F(StoreTest, AFreeGiftPaysOnceAndRemindsADayLater) {
    ASSERT_TRUE(free->CheckIsAvailable());
    EXPECT_FALSE(Shown(free->disableCover));
    EXPECT_TRUE(Shown(free->notifyDot));
    EXPECT_TRUE(store->GetIsNeedNotify());

    Press(free);
    Press(free);  // pressed again at once: the gift is taken
    EXPECT_EQ(Coins(), 25);
    ASSERT_EQ(prizes.size(), 1u);
    EXPECT_EQ(prizes[0], "Soda x 25");
    ASSERT_TRUE(closeDialog);
    closeDialog();
    closeDialog();  // the dialog reports its closing twice
    EXPECT_EQ(Coins(), 25);
    EXPECT_TRUE(Shown(free->disableCover));
    EXPECT_FALSE(Shown(free->notifyDot));
    EXPECT_TRUE(store->GetIsNeedNotify());  // the advert gift still waits
    // The expected stamp is made from the same unmoved clock as the claim, so the saved value must
    // match it exactly.
    const int stamp = Utility::GetTimeStamp(now);
    EXPECT_EQ(Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider::GetInt(
                  "__entity.UI_StoreDailyItem.DailyItemFree_.lastOpenedTimestamp"),
              stamp);

    const auto* reminder = Notifications().Find(77777);
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(reminder->due, now + hours{24});
    EXPECT_EQ(reminder->body, "Your free soda gift is waiting in the store!");

    now = Noon(2026, 3, 6);  // the next day the gift comes back, and pays once more
    // No frame runs after the clock moves, so the cover is redrawn by asking for it.
    free->RefreshView();
    EXPECT_FALSE(Shown(free->disableCover));
    Press(free);
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(Notifications().Pending().size(), 1u);  // the second reminder replaced the first
    EXPECT_EQ(Notifications().Find(77777)->due, now + hours{24});
}

TEST_F(StoreTest, TheAdvertGiftPaysOnlyForAWatchedAdvert) {
    struct Case {
        AdOutcome outcome;
        int coins;
        bool available;
    };
    // The order counts: the two unpaid outcomes come first and must leave the gift available, so
    // the successful one can still be claimed by the same gift.
    const Case cases[] = {{AdOutcome::Declined, 0, true}, {AdOutcome::Faild, 0, true}, {AdOutcome::Success, 100, false}};
    std::size_t shows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        Network().ScriptResult(AdFormat::Rewarded, c.outcome);
        video->button->onClick.Invoke();
        video->button->onClick.Invoke();  // a second press while the advert loads starts none
        Frames(20);
        // Two presses in each round must add exactly one show to the running count.
        ASSERT_EQ(Network().Shows().size(), ++shows);
        EXPECT_EQ(Coins(), c.coins);
        EXPECT_EQ(video->CheckIsAvailable(), c.available);
        // The flag has to drop after declined and failed adverts too, since the next round presses
        // the same button.
        EXPECT_FALSE(video->isRewarding);
    }
    ASSERT_EQ(prizes.size(), 1u);
    EXPECT_EQ(prizes[0], "Soda x 100");
    Press(video);  // taken for today
    EXPECT_EQ(Network().Shows().size(), shows);
}

TEST_F(StoreTest, AnAdvertThatRewardsTwicePaysOnce) {
    using platform::AdStep;
    // Both the reward and the closing are reported twice, and the single payment must hold against
    // either repeat.
    Network().ScriptShow("reward_unit", {0.001, {{AdStep::Reward, 1}, {AdStep::Reward, 1}, {AdStep::Hidden, 2}, {AdStep::Hidden, 3}}});
    video->button->onClick.Invoke();
    Frames(20);
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(prizes.size(), 1u);
    EXPECT_FALSE(video->CheckIsAvailable());
}

TEST_F(StoreTest, AnAdvertThatAnswersAfterItsGiftIsGonePaysNothing) {
    Network().ScriptResult(AdFormat::Rewarded, AdOutcome::Success);
    video->button->onClick.Invoke();
    // The gift goes while its advert is still under way, so the answer arrives during the
    // following frames with no gift left to pay.
    world.Destroy(video->gameObject());
    Frames(20);
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(prizes.empty());
}

TEST_F(StoreTest, TabsShowTheirContentAndTheCoinCounterLeadsToTheGoods) {
    auto* tabs = store->tabControl.get();
    ASSERT_NE(tabs, nullptr);
    store->ChangePageTo(StoreTabs::SongPack);
    Frames(2);
    EXPECT_EQ(store->currentStoreTabs, StoreTabs::SongPack);
    EXPECT_TRUE(store->tabContants[1]->gameObject()->activeSelf());
    EXPECT_FALSE(store->tabContants[0]->gameObject()->activeSelf());
    // Both tabs share one scroll view, so changing tabs must also swap the content it scrolls.
    EXPECT_EQ(store->scrollRect->content.get(), store->tabContants[1].get());

    // On the store itself the add button only switches to the goods and scrolls to the bottom.
    UI_StoreScrollView::InstallStoreView();
    ASSERT_TRUE(UI_CurrencyBar::storeView.selectGoodsTab);
    UI_CurrencyBar::storeView.selectGoodsTab();
    UI_CurrencyBar::storeView.scrollToBottom();
    Frames(2);
    EXPECT_EQ(store->currentStoreTabs, StoreTabs::Goods);
    EXPECT_TRUE(store->tabContants[0]->gameObject()->activeSelf());
    EXPECT_EQ(views->currentViewPage->name, "Store");
}

// Rounding up keeps a one-coin gift from flying nothing: 25 gives 13, 1 gives 1, and 0 stays 0.
TEST(StoreSodas, HalfTheCoinsRoundedUpFly) {
    const std::pair<int, int> cases[] = {{25, 13}, {24, 12}, {1, 1}, {0, 0}};
    for (auto [amount, sodas] : cases) EXPECT_EQ(UI_StoreDailyItem::FlyingSodas(amount), sodas) << amount;
}

}  // namespace
