/*
 * Runs a store gift that opens again when the local date changes, claimed either directly or after
 * a rewarded advert. The timestamp of the last claim, stored under the item's PP_id, decides
 * availability, and RefreshView derives the cover and the dot from it. A press goes through
 * OnPurchase to Reward, which stamps the claim, adds the coins, opens the reward dialog and
 * schedules a reminder. Callbacks that may outlive the item check a shared alive flag first.
 */
#include "ui/economy/UI_StoreDailyItem.h"

#include <cmath>
#include <exception>

#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/ui/Screen.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/Utility/Utility.h"
#include "meta/ads/VIPManager.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/economy/RewardScreens.h"
#include "meta/services/AnalyticsManager.h"
#include "platform/PlatformServices.h"
#include "platform/localization/Localization.h"
#include "platform/localization/Localize.h"
#include "ui/UIManager.h"
#include "ui/common/LocalizeExtensions.h"

using Assets::Plugins::EntityToPlayerPrefs::EntityDescription;
using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsMapper;
using ZelkorGames::GameSystem::ApplicationController;
using ZelkorGames::GameSystem::Utility;

EntityDescription<StoreDailyItemState> StoreDailyItemState::DescribeEntity() {
    return EntityDescription<StoreDailyItemState>("UI_StoreDailyItem")
        .Id("PP_id", &StoreDailyItemState::PP_id)
        .Field("lastOpenedTimestamp", &StoreDailyItemState::lastOpenedTimestamp);
}

// Copies the configured values and paths only. Bound objects, the loaded stamp and the click
// connection are left for the copy's own Awake to fill.
UI_StoreDailyItem::UI_StoreDailyItem(const UI_StoreDailyItem& o)
    : engine::Cloneable<UI_StoreDailyItem, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o),
      id(o.id),
      isRequireAds(o.isRequireAds),
      rewardAmount(o.rewardAmount),
      notificationId(o.notificationId),
      paths_(o.paths_) {}

void UI_StoreDailyItem::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"notifyDot", "rewardAmountText", "button", "disableCover"});
    screen_fields::Read(fields, "id", id);
    screen_fields::Read(fields, "isRequireAds", isRequireAds);
    screen_fields::Read(fields, "rewardAmount", rewardAmount);
    screen_fields::Read(fields, "notificationId", notificationId);
}

void UI_StoreDailyItem::VisitInjections(engine::Injector& injector) { injector.Field(currencySystem); }

void UI_StoreDailyItem::LoadState() {
    if (loaded_) return;
    // Set before the read, so a failed load is not retried and RefreshView can still draw the
    // item.
    loaded_ = true;
    // The id is the record's key, so it must be in place before Load.
    state_.PP_id = PP_id();
    try {
        PlayerPrefsMapper::Load(state_);
    } catch (const std::exception& e) {
        // A damaged stamp counts as never claimed.
        engine::Log::Error(std::string("UI_StoreDailyItem: ") + e.what());
        state_.lastOpenedTimestamp = 0;
    }
}

void UI_StoreDailyItem::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "notifyDot", notifyDot);
    paths_.Bind(*this, "rewardAmountText", rewardAmountText);
    paths_.Bind(*this, "button", button);
    paths_.Bind(*this, "disableCover", disableCover);
    if (auto* app = ApplicationController::Instance) {
        app->ResolveInjection(*this);
        // VisitInjections doesn't cover uiManager, so it comes from the scene unless already set.
        if (!uiManager) uiManager = app->GetSceneLifeCycle<UIManager>();
    }
    LoadState();
    // Dropping an earlier connection keeps one handler per press if Awake runs again.
    click_.Disconnect();
    if (auto* b = button.get()) click_ = b->onClick.Connect([this] { OnPurchase(); });
    RefreshView();
}

void UI_StoreDailyItem::OnEnable() { RefreshView(); }

// Clearing the flag turns a pending advert or dialog callback into a no-op, since both test it
// before doing anything.
void UI_StoreDailyItem::OnDestroy() {
    *alive_ = false;
    click_.Disconnect();
    ViewElementLifeCycle::OnDestroy();
}

void UI_StoreDailyItem::OnBeforeShow() {
    ViewElementLifeCycle::OnBeforeShow();
    RefreshView();
}

void UI_StoreDailyItem::OnStartShow() {
    ViewElementLifeCycle::OnStartShow();
    RefreshView();
}

// Half the coins, rounded up: 5 gives 2.5 and so 3, 1 gives 1, and 0 gives none.
int UI_StoreDailyItem::FlyingSodas(int amount) {
    return static_cast<int>(std::ceil(static_cast<float>(amount) * 0.5f));
}

std::chrono::local_seconds UI_StoreDailyItem::lastOpenDateTime() const {
    return Utility::GetDateTimeFromTimeStamp(state_.lastOpenedTimestamp);
}

// Compares calendar dates, not elapsed hours: a claim at 23:50 opens again at 00:00, while one at
// 00:10 stays closed for the rest of that day.
bool UI_StoreDailyItem::CheckIsAvailable() const {
    // Both dates on the device's own calendar (the stamp's wall clock is UTC+8's, not the player's).
    return Utility::GetLocalDate() != Utility::GetLocalDate(Utility::GetInstantFromTimeStamp(state_.lastOpenedTimestamp));
}

void UI_StoreDailyItem::ResetOpenDateTime() {
    // Loading first sets the id and keeps a later load from overwriting the new stamp.
    LoadState();
    state_.lastOpenedTimestamp = Utility::GetTimeStamp();
    try {
        PlayerPrefsMapper::Save(state_);
    } catch (const std::exception& e) {
        // A failed save is only logged; the stamp in memory still closes the gift while this item
        // lives.
        engine::Log::Error(std::string("UI_StoreDailyItem: ") + e.what());
    }
}

void UI_StoreDailyItem::RefreshView() {
    // Until the stamp is read, availability would be judged from a default value.
    if (!loaded_) return;
    const bool available = CheckIsAvailable();
    if (auto* c = disableCover.get()) c->SetActive(!available);
    if (auto* t = rewardAmountText.get()) LocalizeExtensions::SetText(t, std::to_string(rewardAmount));
    if (auto* d = notifyDot.get()) d->SetActive(available);
}

void UI_StoreDailyItem::OnPurchase() {
    // isRewarding blocks further presses while an advert is pending. Reward clears it, and so does
    // an advert that ends without success.
    if (!CheckIsAvailable() || isRewarding) return;
    isRewarding = true;
    if (isRequireAds) {
        // One claim, one payment: a second answer of the same advert finds the claim already settled.
        auto settled = std::make_shared<bool>(false);
        std::weak_ptr<bool> alive = alive_;
        VIPManager::TryShowRewardedAds(
            [this, settled, alive](RewardResult result) {
                // A failed lock means the item is freed, and a false flag means it is destroyed
                // though its memory may remain. Both tests must come before any use of this.
                auto live = alive.lock();
                if (!live || !*live || *settled) return;
                *settled = true;
                AnalyticsManager::LogCustomEvent(kAdClickEvent, {});
                if (result == RewardResult::Success) Reward();
                else isRewarding = false;
                RefreshView();
            },
            "", PP_id(), kAdScene);
    } else {
        Reward();
    }
    // The advert's answer may arrive after this call, which is why the callback refreshes the view
    // itself.
    RefreshView();
}

void UI_StoreDailyItem::Reward() {
    // Stamping comes first, so code that runs during the payment or the dialog already finds the
    // gift claimed. MakeNotification also counts from this stamp.
    ResetOpenDateTime();
    isRewarding = false;
    if (currencySystem) currencySystem->AddCurrency(Currency::Type::Coin, rewardAmount, "");
    RefreshView();

    RewardScreens::Prize prize;
    if (uiManager) prize.iconSprite = uiManager->GetStoreSodaSprite(0);
    prize.rewardType = 0;
    prize.displayText = platform::Localization::GetTranslation("InGameCurrency") + " x " + std::to_string(rewardAmount);
    const int sodas = FlyingSodas(rewardAmount);
    std::weak_ptr<bool> alive = alive_;
    // The dialog's callback captures the manager and the count instead of this, and uses them only
    // while the item is alive.
    UIManager* ui = uiManager;
    RewardScreens::ShowReward({prize}, [alive, ui, sodas] {
        auto live = alive.lock();
        if (!live || !*live || !ui) return;
        const engine::Vector3 centre{static_cast<float>(engine::ui::Screen::width()) * 0.5f,
                                     static_cast<float>(engine::ui::Screen::height()) * 0.5f, 0.f};
        for (int i = 0; i < sodas; ++i) ui->SpawnSoda(centre);
        ui->PlayGetRewardSFX();
    });
    RewardScreens::RefreshNotify();
    MakeNotification();
}

// The two try blocks are separate so that a failed channel setup doesn't stop the scheduling, and
// neither failure reaches Reward. The reminder can come later than the gift: after a claim at
// 18:00 the gift opens at midnight, but the reminder is due 24 hours after the claim.
void UI_StoreDailyItem::MakeNotification() {
    auto* notifications = platform::PlatformServices::Notifications();
    if (!notifications) return;
    try {
        notifications->Initialize({{"ChannelId", "Default Game Channel", "Generic notifications"}});
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("UI_StoreDailyItem: notification channel: ") + e.what());
    }
    try {
        // Removes the reminder of an earlier claim, which uses the same id, before the new one is
        // scheduled.
        notifications->Cancel(notificationId);
        platform::ScheduledNotification n;
        n.id = notificationId;
        n.title = platform::Localization::GetTranslation("Backend/STORE_SUBTITLE");
        n.body = platform::Localization::GetTranslation("Notification_FreeGift");
        n.channel = "ChannelId";
        // One day after the claim's own instant, whatever the device's zone.
        n.due = Utility::GetInstantFromTimeStamp(state_.lastOpenedTimestamp) + std::chrono::hours(24);
        notifications->Schedule(n);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("UI_StoreDailyItem: notification: ") + e.what());
    }
}
