#pragma once
// The single object through which the game asks for ads. It hides the ad network behind IAdManager, puts a
// short pause in front of every full-screen ad, reduces every outcome to one RewardResult and raises the
// events that start-up ties to analytics and the loading overlay.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "meta/ads/AdTypes.h"
#include "meta/ads/IAdManager.h"

class AdFactory : public engine::Component {
public:
    using AdType = ::AdType;
    using RewardResult = ::RewardResult;
    using OnFinish = std::function<void(RewardResult)>;

    // The front, created on first use on a scene object "AdFactory" that survives scene loads.
    static AdFactory* Instance();
    // Whether the front exists now (nothing is created).
    static bool HasInstance() { return static_cast<bool>(instance_); }
    // True unless the device reports that no network is reachable.
    static bool IsInternetAvaliable();

    // The pause in front of every full-screen ad, in seconds of real time.
    static inline float FixedLoadingTime = 1.f;

    // Takes the back end once; later calls do nothing. None is logged as an error.
    void Init(std::shared_ptr<IAdManager> provider);
    bool CheckInit() const { return mainAdManager != nullptr; }
    // A second back end, asked when the main one has nothing ready; the game sets none.
    void AddFallbackAdmanager(std::shared_ptr<IAdManager> provider);

    bool ShowBannerAd(const std::string& placement);
    bool LoadBannerAd();
    bool HasBannerView();
    bool RemoveBannerView();
    int GetBannerHeight();

    void PreLoadRewardedAd(const std::vector<std::string>& placements, AdManagerType adManagerType = AdManagerType::Main);
    void PreLoadInterstitialAds(const std::string& placements, AdManagerType adManagerType = AdManagerType::Main);
    bool IsInterstitialAdsAvaliable(const std::string& placement, AdManagerType adManagerType = AdManagerType::Main);
    bool IsRewardViedoAvaliabale(const std::string& placement, std::function<void(bool)> onAdLoaded = nullptr,
                                 AdManagerType adManagerType = AdManagerType::Main);

    // Without a main manager the preloads and questions log "AdFactory is not Init" and answer false.
    // Raise OnAdRequestToShow, then run the request on the front's object; the handle ends with it.
    // onFinish (may be empty) is called once with the result.
    std::shared_ptr<engine::RoutineHandle> ShowInterstitialAds(OnFinish onFinish, const std::string& placement,
                                                               const std::string& analysicData);
    std::shared_ptr<engine::RoutineHandle> ShowRewardedAds(OnFinish onFinish, const std::string& placement,
                                                           const std::string& analysicData);

    // Reports of the back end, tagged with the latest request's analytics data.
    void DoOnIntertistialAdClick(const std::string& placement);
    void DoOnIntertistialAdImpress(const std::string& placement);
    void DoOnRewardAdClick(const std::string& placement);
    void DoOnRewardAdImpress(const std::string& placement);

    engine::Event<> OnBeforeAdShow;
    engine::Event<> OnAfterAdShow;
    engine::Event<AdType, const std::string&, const std::string&> OnAdRequestToShow;  // analysicData, placement
    engine::Event<AdType, RewardResult, const std::string&, const std::string&> OnAdResult;
    engine::Event<AdType, const std::string&, const std::string&> OnAdClick;
    engine::Event<AdType, const std::string&, const std::string&> OnAdImpress;
    engine::Event<AdType, const std::string&, const std::string&> OnAdShowSuccess;  // nothing raises it

    std::shared_ptr<IAdManager> mainAdManager;
    std::shared_ptr<IAdManager> fallbackAdManager;
    FallbackHandle fallbackHandle = FallbackHandle::DontFallback;
    std::string lastIntertistialAdAnalysicData;
    std::string lastRewardAdAnalysicData;

    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    engine::Routine FullScreenRequest(AdType type, OnFinish onFinish, std::string placement, std::string analysicData);
    bool NotInit() const;
    IAdManager& ChooseManager(AdType type, const std::string& placement);

    static inline engine::Ref<AdFactory> instance_;
};
