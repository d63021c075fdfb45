#pragma once
// The ad back end of the front over the mediation SDK (here the simulated network of the platform layer):
// keeps one interstitial and one rewarded unit loaded, shows the banner with the current banner label, runs
// the full-screen shows as step sequences with fixed waits and per-frame polls, reloads after every show and
// keeps the ad revenue totals that it reports to the attribution service.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "meta/ads/IAdManager.h"
#include "platform/ads/AdNetwork.h"

class ApplovinAdManager : public IAdManager {
public:
    // The placement label reported with the next banner and with the next rewarded ad.
    static inline std::string BannerScene;
    static inline std::string RewardScene;

    // The default units given at creation; an empty placement means the default of its kind.
    static inline std::string _defaultRewaredPlacement;
    static inline std::string _defaultIterstitialPlacement;
    static inline std::string _defaultBannerPlacement;

    // Stored in the stored-state store (they travel with the cloud save).
    static constexpr const char* TotalRevenueKey = "Ad_revenue_impression";
    static constexpr const char* Revenue001Key = "Ad_revenue_001";
    static constexpr const char* Ad_TotalTimesKey = "Ad_TotalTimes";

    // Initialises the SDK with the key (never logged) and the device's identifier, and subscribes to its
    // events.
    ApplovinAdManager(const std::string& AppId, const std::string& DefaultRewaredPlacement,
                      const std::string& DefaultIterstitialPlacement, const std::string& DefaultBannerPlacement);

    void Init() override {}
    void Destroy() override {}
    void OnApplicationPause(bool) override {}
    bool ShowBannerAd(const std::string& placement) override;
    bool LoadBannerAd() override { return true; }
    bool HasBannerView() override { return isBannerShow; }
    bool RemoveBannerView() override;
    int GetBannerHeight() override { return 0; }
    engine::Routine ShowInterstitialAds(std::string placement, OnFinish onFinish) override;
    void PreLoadInterstitialAds(const std::string& placements) override;
    bool IsInterstitialAdsAvaliable(const std::string& placement) override;
    engine::Routine ShowRewardedAds(std::string placement, OnFinish onFinish) override;
    void PreLoadRewardedAd(const std::vector<std::string>& placements) override;
    bool IsRewardViedoAvaliable(const std::string& placement, std::function<void(bool)> onAdLoaded) override;

    void _ShowInterstitialAds(const std::string& placement);
    // The mediation SDK's debugger (the settings box's hidden button and the developer options open it).
    static void ShowMediationDebugger();
    // Every displayed ad's revenue (US dollars): the totals, then the attribution events.
    void RefreshRevenueEvent(double revenue, const std::string& currency);

    bool isBannerShow = false;
    AdsLoadState loadState_interstitialAds = AdsLoadState::Exception;
    AdsLoadState loadState_rewardAds = AdsLoadState::Exception;
    bool isInterstitialAdClose = false;
    bool isInterstitialShowFaild = false;
    bool isRewardAdClose = false;
    bool isRewardShowFaild = false;
    bool isRewarded = false;
    // Told the outcome of each rewarded load when set; nothing sets it.
    std::function<void(bool)> OnAdLoaded;

private:
    void OnLoaded(platform::AdFormat format);
    void OnLoadFailed(platform::AdFormat format);
    void OnDisplayed(const platform::AdInfo& ad);
    void OnClicked(const platform::AdInfo& ad);
    void OnHidden(const platform::AdInfo& ad);
    void OnDisplayFailed(const platform::AdInfo& ad);
    void OnRewardReceived(const platform::AdInfo& ad);
    static std::string Unit(const std::string& placement, const std::string& fallback);

    engine::ConnectionList sdkEvents_;
};
