#include "ui/GameServiceHooks.h"

#include "framework/GameSystem/ApplicationController.h"
#include "game/play/MainGamePlayData.h"
#include "game/songs/SongServices.h"
#include "meta/ads/AdFactory.h"
#include "meta/ads/ApplovinAdManager.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/economy/PlayerSystem.h"
#include "meta/services/AnalyticsManager.h"
#include "meta/services/CZ_APIController.h"
#include "ui/UIManager.h"
#include "ui/common/UI_Notify.h"
#include "ui/navigation/UI_InitLoading.h"

namespace {

using ZelkorGames::GameSystem::ApplicationController;

template <class T>
T* DataAsset() {
    auto* app = ApplicationController::Instance;
    return app ? app->GetDataAssetLifeCycle<T>() : nullptr;
}

}  // namespace

void InstallGameServiceHooks() {
    auto& songs = SongServices::Current();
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
        auto* app = ApplicationController::Instance;
        if (auto* ui = app ? app->GetSceneLifeCycle<UIManager>() : nullptr) ui->ShowCurrencyNotEnoughBubble();
    };
    songs.refreshNotify = [] { UI_Notify::Refresh(); };
    songs.setInitLoadingText = [](const std::string& text) { UI_InitLoading::DisplayText = text; };
    songs.showToastMessage = [](const std::string& message) { CZ_APIController::ShowToastMessage(message); };
    songs.internetReachable = [] { return AdFactory::IsInternetAvaliable(); };

    MainGamePlayData::addCoinsToStore = [](int amount, const std::string& des) {
        if (auto* c = DataAsset<CurrencySystem>()) c->AddCurrency(Currency::Type::Coin, amount, des);
    };
}
