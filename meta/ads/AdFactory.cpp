#include "meta/ads/AdFactory.h"

#include "engine/core/Diagnostics.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using engine::Log;

AdFactory* AdFactory::Instance() {
    if (AdFactory* live = instance_.get()) return live;
    auto& world = engine::World::Current();
    engine::GameObject* go = world.CreateGameObject("AdFactory");
    world.DontDestroyOnLoad(go);
    AdFactory* created = go->AddComponent<AdFactory>();
    instance_ = engine::Ref<AdFactory>(created);
    return created;
}

void AdFactory::OnDestroy() {
    if (instance_.raw() == this) instance_.reset();
}

void AdFactory::Init(std::shared_ptr<IAdManager> provider) {
    if (mainAdManager) return;
    if (!provider) {
        Log::Error("AdFactory provider is null, Return");
        return;
    }
    auto& chosen = *provider;
    Log::Warning("Init AdFactory with " + engine::TypeName(typeid(chosen)));
    mainAdManager = std::move(provider);
    mainAdManager->Init();
}

bool AdFactory::NotInit() const {
    if (mainAdManager) return false;
    Log::Error("AdFactory is not Init");
    return true;
}

bool AdFactory::ShowBannerAd(const std::string& placement) { return !NotInit() && mainAdManager->ShowBannerAd(placement); }
bool AdFactory::LoadBannerAd() { return !NotInit() && mainAdManager->LoadBannerAd(); }
bool AdFactory::HasBannerView() { return !NotInit() && mainAdManager->HasBannerView(); }
bool AdFactory::RemoveBannerView() { return !NotInit() && mainAdManager->RemoveBannerView(); }
int AdFactory::GetBannerHeight() { return NotInit() ? 0 : mainAdManager->GetBannerHeight(); }

// Preloads and availability questions are asked after start-up only; without a back end they do nothing
// and answer false.
void AdFactory::PreLoadRewardedAd(const std::vector<std::string>& placements, AdManagerType) {
    if (!NotInit()) mainAdManager->PreLoadRewardedAd(placements);
}
void AdFactory::PreLoadInterstitialAds(const std::string& placements, AdManagerType) {
    if (!NotInit()) mainAdManager->PreLoadInterstitialAds(placements);
}
bool AdFactory::IsInterstitialAdsAvaliable(const std::string& placement, AdManagerType) {
    return !NotInit() && mainAdManager->IsInterstitialAdsAvaliable(placement);
}
bool AdFactory::IsRewardViedoAvaliabale(const std::string& placement, std::function<void(bool)> onAdLoaded,
                                        AdManagerType) {
    return !NotInit() && mainAdManager->IsRewardViedoAvaliable(placement, std::move(onAdLoaded));
}

std::shared_ptr<engine::RoutineHandle> AdFactory::ShowInterstitialAds(OnFinish onFinish, const std::string& placement,
                                                                      const std::string& analysicData) {
    OnAdRequestToShow.Invoke(AdType::Interstitial, analysicData, placement);
    return StartRoutine(FullScreenRequest(AdType::Interstitial, std::move(onFinish), placement, analysicData));
}

std::shared_ptr<engine::RoutineHandle> AdFactory::ShowRewardedAds(OnFinish onFinish, const std::string& placement,
                                                                  const std::string& analysicData) {
    OnAdRequestToShow.Invoke(AdType::Reward, analysicData, placement);
    return StartRoutine(FullScreenRequest(AdType::Reward, std::move(onFinish), placement, analysicData));
}

engine::Routine AdFactory::FullScreenRequest(AdType type, OnFinish onFinish, std::string placement,
                                             std::string analysicData) {
    (type == AdType::Reward ? lastRewardAdAnalysicData : lastIntertistialAdAnalysicData) = analysicData;
    OnBeforeAdShow.Invoke();
    // Real time: a request made while the game is paused goes on.
    co_await engine::WaitForSecondsRealtime{FixedLoadingTime};
    RewardResult result = RewardResult::Faild;
    if (mainAdManager && IsInternetAvaliable()) {
        auto take = [&result](RewardResult r) { result = r; };
        if (type == AdType::Reward) co_await mainAdManager->ShowRewardedAds(placement, take);
        else co_await mainAdManager->ShowInterstitialAds(placement, take);
    } else {
        co_await engine::WaitForSecondsRealtime{FixedLoadingTime};
        Log::Info("Video is not ready please check your network or try again later.");
    }
    if (onFinish) onFinish(result);
    OnAfterAdShow.Invoke();
    OnAdResult.Invoke(type, result, analysicData, placement);
}

void AdFactory::DoOnIntertistialAdClick(const std::string& placement) {
    OnAdClick.Invoke(AdType::Interstitial, lastIntertistialAdAnalysicData, placement);
}
void AdFactory::DoOnIntertistialAdImpress(const std::string& placement) {
    OnAdImpress.Invoke(AdType::Interstitial, lastIntertistialAdAnalysicData, placement);
}
void AdFactory::DoOnRewardAdClick(const std::string& placement) {
    OnAdClick.Invoke(AdType::Reward, lastRewardAdAnalysicData, placement);
}
void AdFactory::DoOnRewardAdImpress(const std::string& placement) {
    OnAdImpress.Invoke(AdType::Reward, lastRewardAdAnalysicData, placement);
}

void AdFactory::OnApplicationFocus(bool focused) {
    if (mainAdManager) mainAdManager->OnApplicationPause(!focused);
}
