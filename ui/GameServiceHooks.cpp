/*
 * Fills the static hook tables that the settings box, songs, play, reward screens and skin screen
 * call, and forwards each call to the service or screen that does the work. Calls that need a data
 * asset go through DataAsset<T>(), which gives null while no application runs; they then answer
 * false or 0, or do nothing. Since nothing is looked up during installation, the hooks can be set
 * before the application exists. Values also change type on the way, for example plain ints into
 * SkinListStatus and reward prizes into the dialog's PrizeData.
 */
#include "ui/GameServiceHooks.h"

#include "framework/GameSystem/ApplicationController.h"
#include "game/play/MainGamePlayData.h"
#include "game/play/PlayServices.h"
#include "game/songs/SongServices.h"
#include "meta/ads/AdFactory.h"
#include "meta/ads/ApplovinAdManager.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/economy/PlayerSkinData.h"
#include "meta/economy/PlayerSystem.h"
#include "meta/economy/RewardScreens.h"
#include "meta/services/AnalyticsManager.h"
#include "meta/services/CZ_APIController.h"
#include "meta/services/ServiceAPI.h"
#include "ui/UIManager.h"
#include "ui/common/ScriptLocalization.h"
#include "ui/common/UI_MessageBox.h"
#include "ui/common/UI_Notify.h"
#include "ui/common/UiAssets.h"
#include "ui/common/UiScreens.h"
#include "ui/economy/UI_NotifySceneObject.h"
#include "ui/rewards/UI_GetReward.h"
#include "ui/settings/UI_SettingBox.h"
#include "ui/settings/UI_UserReportingScript.h"
#include "ui/skins/UI_SkinList.h"
#include "ui/navigation/UI_InitLoading.h"

namespace {

using ZelkorGames::GameSystem::ApplicationController;

// Looks the asset up afresh and keeps no pointer, so a hook can't hold on to an asset of an
// application that has since been replaced. Callers must test the result for null.
template <class T>
T* DataAsset() {
    auto* app = ApplicationController::Instance;
    return app ? app->GetDataAssetLifeCycle<T>() : nullptr;
}

}  // namespace

// Every hook is assigned, not added to a list, so calling this again just replaces the earlier
// set. Tests rely on that to restore hooks they have cleared.
void InstallGameServiceHooks() {
    UI_SettingBox::actions.openFacebook = [] { ServiceAPI::OpenFacebook(); };
    UI_SettingBox::actions.openTwitter = [] { ServiceAPI::OpenTwitter(); };
    UI_SettingBox::actions.openDiscord = [] { ServiceAPI::OpenDiscord(); };
    UI_SettingBox::actions.createUserReport = [] { UI_UserReportingScript::StartReport(); };
    UI_SettingBox::actions.openMediationDebugger = [] { ApplovinAdManager::ShowMediationDebugger(); };
    auto& songs = SongServices::Current();
    // Without a wallet the answer is false, so a purchase is refused, not given for free.
    songs.verifyCoinEnough = [](int amount) {
        auto* c = DataAsset<CurrencySystem>();
        return c && c->VerifyCurrencyEnough(Currency::Type::Coin, amount);
    };
    songs.consumeCoin = [](int amount, const std::string& purpose) {
        auto* c = DataAsset<CurrencySystem>();
        return c && c->ConsumeCurrency(Currency::Type::Coin, amount, purpose);
    };
    songs.calculateLevel = [](bool instantUpdate) {
        if (auto* p = DataAsset<PlayerSystem>()) p->CalculateLevel(instantUpdate);
    };
    songs.setRewardScene = [](const std::string& scene) { ApplovinAdManager::RewardScene = scene; };
    songs.showRewardedAds = [](std::function<void(SongAdResult)> onFinish, const std::string& placement,
                               const std::string& analyticsData) {
        // The callback is moved into the closure because the ad may finish after this call has
        // returned. The result crosses over by its number, so RewardResult and SongAdResult must
        // keep the same values in the same order. An empty onFinish is allowed.
        AdFactory::Instance()->ShowRewardedAds(
            [onFinish = std::move(onFinish)](RewardResult r) {
                if (onFinish) onFinish(static_cast<SongAdResult>(static_cast<int>(r)));
            },
            placement, analyticsData);
    };
    songs.logCustomEvent = [](const std::string& name, const platform::AnalyticsParameters& parameters) {
        AnalyticsManager::LogCustomEvent(name, parameters);
    };
    songs.showCurrencyNotEnoughBubble = [] {
        // Both the application and its UIManager may be absent, in which case no bubble is shown.
        auto* app = ApplicationController::Instance;
        if (auto* ui = app ? app->GetSceneLifeCycle<UIManager>() : nullptr) ui->ShowCurrencyNotEnoughBubble();
    };
    songs.refreshNotify = [] {
        UI_Notify::Refresh();
        UI_NotifySceneObject::Refresh();
    };
    songs.setInitLoadingText = [](const std::string& text) { UI_InitLoading::DisplayText = text; };
    songs.showToastMessage = [](const std::string& message) { CZ_APIController::ShowToastMessage(message); };
    songs.internetReachable = [] { return AdFactory::IsInternetAvaliable(); };

    // The rider's look comes from the skins' items.
    PlayServices::Current().skinLook = [](int kind, const std::string& id, PlayServices::SkinLook& look) {
        auto* skins = DataAsset<PlayerSkinData>();
        PlayerSkinItemData* item = skins ? skins->GetItem(static_cast<SkinListStatus>(kind), id) : nullptr;
        if (!item) return false;
        look.color = item->color;
        look.glow = item->glow;
        // Only heads carry a mesh and a scale. For a body or a board those two fields keep what
        // the caller put in them.
        if (auto* head = dynamic_cast<PlayerSkinItemData_Head*>(item)) {
            look.mesh = head->obj;
            look.scale = head->scale;
        }
        return true;
    };

    // The economy's dialogs.
    RewardScreens::showReward = [](std::vector<RewardScreens::Prize> prizes, std::function<void()> onClosed) {
        // Each prize becomes one PrizeData in the same order. The icon texture is set only when
        // there is a cover, and rewardType is cast, so its values must match RewardType.
        std::vector<PrizeData> datas;
        for (auto& p : prizes) {
            PrizeData d;
            if (p.cover) d.iconTexture = UiAssets::CoverTexture(p.cover);
            d.iconSprite = p.iconSprite;
            d.rewardType = static_cast<RewardType>(p.rewardType);
            d.songPackType = p.songPackType;
            d.DisplayText = p.displayText;
            datas.push_back(std::move(d));
        }
        UI_GetReward::Show(std::move(datas), std::move(onClosed));
    };
    RewardScreens::showWearOffer = [](const std::string& title, const std::string& picture,
                                      std::function<void()> onConfirm) {
        // The order of the buttons matters: Cancel is 0 and Confirm is 1, the index by which a
        // click picks them. Cancel has no callback, so only Confirm runs onConfirm.
        UI_MessageBox::Show(title, "",
                            {BtnWrapper{ScriptLocalization::Cancel(), nullptr, BtnColor::PurpleBlue, true},
                             BtnWrapper{ScriptLocalization::Confirm(), std::move(onConfirm), BtnColor::Green, true}},
                            picture, nullptr, BtnLayout::Horizon);
    };
    RewardScreens::refreshNotify = [] {
        UI_Notify::Refresh();
        UI_NotifySceneObject::Refresh();
    };
    // The skin screen's draw button; the screen says which kind is shown.
    UIManager::skinDraw.price = [](int kind) {
        auto* skins = DataAsset<PlayerSkinData>();
        return skins ? skins->GetGachaPrice(static_cast<SkinListStatus>(kind)) : 0;
    };
    UIManager::skinDraw.canDraw = [](int kind) {
        auto* skins = DataAsset<PlayerSkinData>();
        if (!skins) return false;
        // Each kind has its own pool, so heads can be used up while boards are still left. A
        // number outside the three kinds falls through to false.
        switch (static_cast<SkinListStatus>(kind)) {
            case SkinListStatus::Head: return skins->IsHeadAvailableToDraw();
            case SkinListStatus::Body: return skins->IsBodyAvailableToDraw();
            case SkinListStatus::Board: return skins->IsBoardAvailableToDraw();
        }
        return false;
    };
    UIManager::skinDraw.gacha = [](int kind, engine::Transform* from) {
        if (auto* skins = DataAsset<PlayerSkinData>()) skins->Gacha(static_cast<SkinListStatus>(kind), from);
    };
    // The skin list is told only if UiScreens finds one; a draw that finishes without that screen
    // needs no refresh.
    RewardScreens::skinDrawFinished = [] {
        if (auto* list = UiScreens::Find<UI_SkinList>()) list->OnGachaFinish();
    };

    // Coins earned in play enter the same wallet that consumeCoin spends from, with des passed
    // along as the reason.
    MainGamePlayData::addCoinsToStore = [](int amount, const std::string& des) {
        if (auto* c = DataAsset<CurrencySystem>()) c->AddCurrency(Currency::Type::Coin, amount, des);
    };
}
