/*
 * Puts one front before a main advert back end and an optional fallback. Init has to supply the
 * main one before adverts can be shown; banners use it alone, while other requests may turn to the
 * fallback. A full-screen advert runs as a routine that waits, picks a back end, awaits the advert
 * and then reports to the caller and the listeners. The analytics data of the latest request of
 * each type is kept, because click and impression messages bring only a placement.
 */
#include "meta/ads/AdFactory.h"

#include "engine/core/Diagnostics.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "platform/PlatformServices.h"

using engine::Log;

AdFactory* AdFactory::Instance() {
    if (AdFactory* live = instance_.get()) return live;
    auto& world = engine::World::Current();
    engine::GameObject* go = world.CreateGameObject("AdFactory");
    // Kept across scene loads, so the back ends given to Init stay with the same object.
    world.DontDestroyOnLoad(go);
    AdFactory* created = go->AddComponent<AdFactory>();
    instance_ = engine::Ref<AdFactory>(created);
    return created;
}

bool AdFactory::IsInternetAvaliable() {
    auto* plugin = platform::PlatformServices::Native();
    // Without a native plug-in there is nothing to ask, and the device counts as online.
    return !plugin || plugin->GetConnectivity().online;
}

void AdFactory::OnDestroy() {
    // Only the registered object clears the reference; another AdFactory being destroyed leaves it
    // alone.
    if (instance_.raw() == this) instance_.reset();
}

void AdFactory::Init(std::shared_ptr<IAdManager> provider) {
    // The first back end stays: later calls return here without starting theirs.
    if (mainAdManager) return;
    if (!provider) {
        Log::Error("AdFactory provider is null, Return");
        return;
    }
    // The name is taken through a reference, which gives the run-time class, and before the move
    // below empties the pointer.
    auto& chosen = *provider;
    Log::Warning("Init AdFactory with " + engine::TypeName(typeid(chosen)));
    mainAdManager = std::move(provider);
    mainAdManager->Init();
}

void AdFactory::AddFallbackAdmanager(std::shared_ptr<IAdManager> provider) {
    if (!provider) return;
    // Unlike Init, a later call replaces the earlier fallback.
    fallbackAdManager = std::move(provider);
    fallbackAdManager->Init();
}

bool AdFactory::NotInit() const {
    if (mainAdManager) return false;
    Log::Error("AdFactory is not Init");
    return true;
}

// NotInit comes first in each of these, so the short circuit keeps a null back end from being
// called.
bool AdFactory::ShowBannerAd(const std::string& placement) { return !NotInit() && mainAdManager->ShowBannerAd(placement); }
bool AdFactory::LoadBannerAd() { return !NotInit() && mainAdManager->LoadBannerAd(); }
bool AdFactory::HasBannerView() { return !NotInit() && mainAdManager->HasBannerView(); }
bool AdFactory::RemoveBannerView() { return !NotInit() && mainAdManager->RemoveBannerView(); }
int AdFactory::GetBannerHeight() { return NotInit() ? 0 : mainAdManager->GetBannerHeight(); }

// Preloads and availability questions are meant for after start-up; asked before the back end exists they
// do nothing and answer false rather than failing start-up.
void AdFactory::PreLoadRewardedAd(const std::vector<std::string>& placements, AdManagerType adManagerType) {
    // The fallback can preload even before Init. Asking for it when none was added goes to the
    // main back end.
    if (fallbackAdManager && adManagerType == AdManagerType::Fallback) fallbackAdManager->PreLoadRewardedAd(placements);
    else if (!NotInit()) mainAdManager->PreLoadRewardedAd(placements);
}
void AdFactory::PreLoadInterstitialAds(const std::string& placements, AdManagerType adManagerType) {
    if (fallbackAdManager && adManagerType == AdManagerType::Fallback) fallbackAdManager->PreLoadInterstitialAds(placements);
    else if (!NotInit()) mainAdManager->PreLoadInterstitialAds(placements);
}
bool AdFactory::IsInterstitialAdsAvaliable(const std::string& placement, AdManagerType adManagerType) {
    if (NotInit()) return false;
    // The fallback is asked only when the main back end has nothing ready and the caller allowed
    // it.
    if (!mainAdManager->IsInterstitialAdsAvaliable(placement) && fallbackAdManager &&
        adManagerType == AdManagerType::Fallback)
        return fallbackAdManager->IsInterstitialAdsAvaliable(placement);
    return mainAdManager->IsInterstitialAdsAvaliable(placement);
}
bool AdFactory::IsRewardViedoAvaliabale(const std::string& placement, std::function<void(bool)> onAdLoaded,
                                        AdManagerType adManagerType) {
    if (NotInit()) return false;
    // This first question passes no callback, so onAdLoaded is handed to just one back end, the
    // one whose answer is returned.
    if (!mainAdManager->IsRewardViedoAvaliable(placement, nullptr) && fallbackAdManager &&
        adManagerType == AdManagerType::Fallback)
        return fallbackAdManager->IsRewardViedoAvaliable(placement, std::move(onAdLoaded));
    return mainAdManager->IsRewardViedoAvaliable(placement, std::move(onAdLoaded));
}

IAdManager& AdFactory::ChooseManager(AdType type, const std::string& placement) {
    auto ready = [&](IAdManager& m) {
        return type == AdType::Reward ? m.IsRewardViedoAvaliable(placement, nullptr) : m.IsInterstitialAdsAvaliable(placement);
    };
    // Needs a main back end. It wins whenever it is ready, and also when neither is, so the
    // request still has somewhere to go.
    if (!ready(*mainAdManager) && fallbackAdManager && fallbackHandle == FallbackHandle::AlwaysFallbackIfPossiable &&
        ready(*fallbackAdManager))
        return *fallbackAdManager;
    return *mainAdManager;
}

std::shared_ptr<engine::RoutineHandle> AdFactory::ShowInterstitialAds(OnFinish onFinish, const std::string& placement,
                                                                      const std::string& analysicData) {
    // Listeners hear of the request at once, even if no advert can be shown later.
    OnAdRequestToShow.Invoke(AdType::Interstitial, analysicData, placement);
    return StartRoutine(FullScreenRequest(AdType::Interstitial, std::move(onFinish), placement, analysicData));
}

std::shared_ptr<engine::RoutineHandle> AdFactory::ShowRewardedAds(OnFinish onFinish, const std::string& placement,
                                                                  const std::string& analysicData) {
    OnAdRequestToShow.Invoke(AdType::Reward, analysicData, placement);
    return StartRoutine(FullScreenRequest(AdType::Reward, std::move(onFinish), placement, analysicData));
}

// The strings are taken by value because the routine outlives the call that started it; references
// could dangle after the first wait.
engine::Routine AdFactory::FullScreenRequest(AdType type, OnFinish onFinish, std::string placement,
                                             std::string analysicData) {
    (type == AdType::Reward ? lastRewardAdAnalysicData : lastIntertistialAdAnalysicData) = analysicData;
    OnBeforeAdShow.Invoke();
    // Real time: a request made while the game is paused goes on.
    co_await engine::WaitForSecondsRealtime{FixedLoadingTime};
    // Starts as a failure, so the offline path and a back end that never calls `take` both report
    // one.
    RewardResult result = RewardResult::Faild;
    if (mainAdManager && IsInternetAvaliable()) {
        IAdManager& chosen = ChooseManager(type, placement);
        // The reference stays valid across the waits, since `result` lives in the routine's own
        // frame.
        auto take = [&result](RewardResult r) { result = r; };
        if (type == AdType::Reward) co_await chosen.ShowRewardedAds(placement, take);
        else co_await chosen.ShowInterstitialAds(placement, take);
    } else {
        // Offline, the caller gets its answer after twice FixedLoadingTime.
        co_await engine::WaitForSecondsRealtime{FixedLoadingTime};
        Log::Info("Video is not ready please check your network or try again later.");
    }
    // The caller's callback runs first, then the after-show listeners, then those waiting for the
    // result.
    if (onFinish) onFinish(result);
    OnAfterAdShow.Invoke();
    OnAdResult.Invoke(type, result, analysicData, placement);
}

void AdFactory::DoOnIntertistialAdClick(const std::string& placement) {
    // Uses the data of the latest interstitial request, whatever placement the message names.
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

void AdFactory::OnApplicationPause(bool paused) {
    // Passed to the main back end only; before Init it does nothing.
    if (mainAdManager) mainAdManager->OnApplicationPause(paused);
}
