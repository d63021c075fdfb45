#pragma once
// The ad back end of the front: drives the ad network (here the simulated one of the platform layer),
// shows banners with the current banner label and full-screen ads with the current reward label.
#include <string>

#include "meta/ads/IAdManager.h"

class ApplovinAdManager : public IAdManager {
public:
    // The placement label reported with the next banner and with the next rewarded ad.
    static inline std::string BannerScene;
    static inline std::string RewardScene;

    static inline std::string _defaultRewaredPlacement;
    static inline std::string _defaultIterstitialPlacement;
    static inline std::string _defaultBannerPlacement;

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
    void PreLoadInterstitialAds(const std::string&) override {}
    bool IsInterstitialAdsAvaliable(const std::string& placement) override;
    engine::Routine ShowRewardedAds(std::string placement, OnFinish onFinish) override;
    void PreLoadRewardedAd(const std::vector<std::string>&) override {}
    bool IsRewardViedoAvaliable(const std::string& placement, std::function<void(bool)> onAdLoaded) override;

    bool isBannerShow = false;

private:
    engine::Routine Show(bool rewarded, std::string adUnit, OnFinish onFinish);
};
