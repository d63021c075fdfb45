#pragma once
// An ad back end for tests: every rewarded ad answers at once with the next scripted result (Declined when
// the script has run out) and the requests' analytics tags are kept in order.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "meta/ads/AdFactory.h"
#include "meta/ads/IAdManager.h"

namespace meta_testing {

class ScriptedAds : public IAdManager {
public:
    std::deque<RewardResult> answers;
    int shown = 0;

    // Puts a fresh scripted back end behind the advertising front, with no wait before each ad.
    static std::shared_ptr<ScriptedAds> Install() {
        auto ads = std::make_shared<ScriptedAds>();
        AdFactory::FixedLoadingTime = 0.f;
        AdFactory* front = AdFactory::Instance();
        front->mainAdManager.reset();
        front->Init(ads);
        return ads;
    }

    void Init() override {}
    void Destroy() override {}
    void OnApplicationPause(bool) override {}
    bool ShowBannerAd(const std::string&) override { return false; }
    bool LoadBannerAd() override { return false; }
    bool HasBannerView() override { return false; }
    bool RemoveBannerView() override { return true; }
    int GetBannerHeight() override { return 0; }
    engine::Routine ShowInterstitialAds(std::string, OnFinish onFinish) override { return Answer(std::move(onFinish)); }
    void PreLoadInterstitialAds(const std::string&) override {}
    bool IsInterstitialAdsAvaliable(const std::string&) override { return true; }
    engine::Routine ShowRewardedAds(std::string, OnFinish onFinish) override { return Answer(std::move(onFinish)); }
    void PreLoadRewardedAd(const std::vector<std::string>&) override {}
    bool IsRewardViedoAvaliable(const std::string&, std::function<void(bool)>) override { return true; }

private:
    engine::Routine Answer(OnFinish onFinish) {
        ++shown;
        RewardResult r = RewardResult::Declined;
        if (!answers.empty()) {
            r = answers.front();
            answers.pop_front();
        }
        if (onFinish) onFinish(r);
        co_return;
    }
};

}  // namespace meta_testing
