#include "meta/ads/ApplovinAdManager.h"

#include "engine/core/Log.h"
#include "meta/ads/AdFactory.h"
#include "platform/PlatformServices.h"

using platform::AdFormat;

namespace {

RewardResult ToResult(platform::AdOutcome outcome) {
    switch (outcome) {
        case platform::AdOutcome::Success: return RewardResult::Success;
        case platform::AdOutcome::Declined: return RewardResult::Declined;
        case platform::AdOutcome::Faild: return RewardResult::Faild;
        case platform::AdOutcome::Error: return RewardResult::Error;
    }
    return RewardResult::Error;
}

}  // namespace

ApplovinAdManager::ApplovinAdManager(const std::string& /*AppId*/, const std::string& DefaultRewaredPlacement,
                                     const std::string& DefaultIterstitialPlacement,
                                     const std::string& DefaultBannerPlacement) {
    _defaultRewaredPlacement = DefaultRewaredPlacement;
    _defaultIterstitialPlacement = DefaultIterstitialPlacement;
    _defaultBannerPlacement = DefaultBannerPlacement;
}

bool ApplovinAdManager::ShowBannerAd(const std::string& /*placement*/) {
    if (auto* net = platform::PlatformServices::Ads()) net->ShowBanner(_defaultBannerPlacement, BannerScene);
    isBannerShow = true;
    return true;
}

bool ApplovinAdManager::RemoveBannerView() {
    if (auto* net = platform::PlatformServices::Ads()) net->RemoveBanner(_defaultBannerPlacement);
    return true;
}

bool ApplovinAdManager::IsInterstitialAdsAvaliable(const std::string&) {
    auto* net = platform::PlatformServices::Ads();
    return net && net->IsReady(AdFormat::Interstitial);
}

bool ApplovinAdManager::IsRewardViedoAvaliable(const std::string&, std::function<void(bool)>) {
    auto* net = platform::PlatformServices::Ads();
    return net && net->IsReady(AdFormat::Rewarded);
}

engine::Routine ApplovinAdManager::ShowInterstitialAds(std::string /*placement*/, OnFinish onFinish) {
    // Interstitials always use the default unit.
    return Show(false, _defaultIterstitialPlacement, std::move(onFinish));
}

engine::Routine ApplovinAdManager::ShowRewardedAds(std::string placement, OnFinish onFinish) {
    return Show(true, placement.empty() ? _defaultRewaredPlacement : placement, std::move(onFinish));
}

engine::Routine ApplovinAdManager::Show(bool rewarded, std::string adUnit, OnFinish onFinish) {
    auto* net = platform::PlatformServices::Ads();
    AdFormat format = rewarded ? AdFormat::Rewarded : AdFormat::Interstitial;
    if (!net || !net->IsReady(format)) {
        if (onFinish) onFinish(RewardResult::Faild);
        co_return;
    }
    auto answer = net->Show(format, adUnit, rewarded ? RewardScene : std::string());
    // The network reports the impression as the ad is displayed.
    auto* front = AdFactory::Instance();
    if (rewarded) front->DoOnRewardAdImpress(adUnit);
    else front->DoOnIntertistialAdImpress(adUnit);
    co_await engine::WaitForSecondsRealtime{answer.delaySeconds};
    if (onFinish) onFinish(ToResult(answer.outcome));
}
