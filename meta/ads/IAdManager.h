/*
 * Separates the front from a concrete ad SDK: the front preloads units, asks whether one is ready
 * and runs a show as a routine, whose outcome comes back through the finish callback as a
 * RewardResult.
 */
#pragma once
// What the advertising front needs of an ad back end.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "meta/ads/AdTypes.h"

class IAdManager {
public:
    using OnFinish = std::function<void(RewardResult)>;
    // Lets a back end be destroyed correctly through a pointer to this interface.
    virtual ~IAdManager() = default;

    virtual void Init() = 0;
    virtual void Destroy() = 0;
    virtual void OnApplicationPause(bool isPaused) = 0;
    virtual bool ShowBannerAd(const std::string& placement) = 0;
    virtual bool LoadBannerAd() = 0;
    virtual bool HasBannerView() = 0;
    virtual bool RemoveBannerView() = 0;
    virtual int GetBannerHeight() = 0;
    // Runs until the interstitial is over, then calls onFinish once.
    virtual engine::Routine ShowInterstitialAds(std::string placement, OnFinish onFinish) = 0;
    virtual void PreLoadInterstitialAds(const std::string& placements) = 0;
    virtual bool IsInterstitialAdsAvaliable(const std::string& placement) = 0;
    // The placement is passed by value because a routine can outlive the caller's string once it
    // suspends.
    virtual engine::Routine ShowRewardedAds(std::string placement, OnFinish onFinish) = 0;
    virtual void PreLoadRewardedAd(const std::vector<std::string>& placements) = 0;
    virtual bool IsRewardViedoAvaliable(const std::string& placement, std::function<void(bool)> onAdLoaded) = 0;
};
