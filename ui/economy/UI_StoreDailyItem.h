#pragma once
// One daily free gift of the store: a fixed number of coins once a day (the day of the month decides),
// optionally behind a rewarded advert, shown in the reward dialog with flying sodas, and a reminder for the
// next day.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsMapper.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"

class CurrencySystem;
class UIManager;
namespace platform {
class Localize;
}

// The stored part of a gift: the stamp of its last claim under the gift's entity id.
struct StoreDailyItemState : Assets::Plugins::EntityToPlayerPrefs::EntityLifeToken {
    std::string PP_id;
    int lastOpenedTimestamp = 0;
    static Assets::Plugins::EntityToPlayerPrefs::EntityDescription<StoreDailyItemState> DescribeEntity();
};

class UI_StoreDailyItem : public engine::Cloneable<UI_StoreDailyItem, ZelkorGames::ViewSystem::ViewElementLifeCycle> {
public:
    static constexpr const char* kAdScene = "DailyItemStoreAdSoda";
    static constexpr const char* kAdClickEvent = "ad_click_ShopAdSoda";

    UI_StoreDailyItem() = default;
    UI_StoreDailyItem(const UI_StoreDailyItem& o);

    engine::Ref<engine::GameObject> notifyDot;
    std::string id;
    bool isRequireAds = true;
    int rewardAmount = 0;
    engine::Ref<platform::Localize> rewardAmountText;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::GameObject> disableCover;
    bool isRewarding = false;
    int notificationId = 77777;
    CurrencySystem* currencySystem = nullptr;  // injected
    UIManager* uiManager = nullptr;

    // Sodas that fly to the coin bar for a claim: half the coins, rounded up.
    static int FlyingSodas(int amount);

    std::string PP_id() const { return "DailyItem" + id + "_"; }
    int lastOpenedTimestamp() const { return state_.lastOpenedTimestamp; }
    std::chrono::local_seconds lastOpenDateTime() const;

    // The day of the month differs from that of the last claim.
    bool CheckIsAvailable() const;
    void ResetOpenDateTime();
    void RefreshView();
    // The claim button.
    void OnPurchase();
    void Reward();
    void MakeNotification();

    void VisitInjections(engine::Injector& injector) override;
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnBeforeShow() override;
    void OnStartShow() override;

private:
    void LoadState();

    ScreenPaths paths_;
    StoreDailyItemState state_;
    bool loaded_ = false;
    engine::Connection click_;
    // Goes with the gift, so an advert that answers after it is gone touches nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
