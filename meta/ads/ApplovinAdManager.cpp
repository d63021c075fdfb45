/*
 * Loads and shows ads through the platform's ad network and reduces each full-screen show to one
 * RewardResult. The network's events and the show routines meet in member flags: a routine clears
 * its flags, waits for a ready ad, calls Show, then looks each frame for the flag that OnHidden or
 * OnDisplayFailed sets. Load states are kept per ad format, not per unit. Displayed full-screen
 * ads also feed two revenue sums stored in the player's preferences, and clicks and impressions
 * are passed to the front while it exists.
 */
#include "meta/ads/ApplovinAdManager.h"

#include <fmt/format.h>

#include "engine/core/Await.h"
#include "engine/core/Log.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "meta/ads/AdFactory.h"
#include "meta/services/AnalysicDefine.h"
#include "platform/PlatformServices.h"

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;
using platform::AdFormat;

namespace {

// Asked anew at each use and may be null. Callers check it, or rely on an availability answer that
// is true only when there is a network.
platform::AdNetwork* Sdk() { return platform::PlatformServices::Ads(); }

// The front, when it is there to hear the back end's reports.
AdFactory* Front() { return AdFactory::HasInstance() ? AdFactory::Instance() : nullptr; }

std::string DeviceId() {
    auto* device = platform::PlatformServices::Device();
    return device ? device->UniqueIdentifier() : std::string();
}

// The shortest text that reads back as the same value.
template <class T>
std::string Plain(T value) {
    return fmt::format("{}", value);
}

}  // namespace

ApplovinAdManager::ApplovinAdManager(const std::string& AppId, const std::string& DefaultRewaredPlacement,
                                     const std::string& DefaultIterstitialPlacement,
                                     const std::string& DefaultBannerPlacement) {
    loadState_interstitialAds = AdsLoadState::Exception;
    loadState_rewardAds = AdsLoadState::Exception;
    _defaultRewaredPlacement = DefaultRewaredPlacement;
    _defaultIterstitialPlacement = DefaultIterstitialPlacement;
    _defaultBannerPlacement = DefaultBannerPlacement;
    auto* sdk = Sdk();
    if (!sdk) return;
    sdk->Initialize(AppId, DeviceId());
    // The handlers capture this, so their connections are kept in a member and belong to this
    // object.
    sdkEvents_ += sdk->OnLoaded.Connect([this](AdFormat f, const std::string&) { OnLoaded(f); });
    sdkEvents_ += sdk->OnLoadFailed.Connect([this](AdFormat f, const std::string&, const std::string&) { OnLoadFailed(f); });
    sdkEvents_ += sdk->OnDisplayed.Connect([this](const platform::AdInfo& ad) { OnDisplayed(ad); });
    sdkEvents_ += sdk->OnClicked.Connect([this](const platform::AdInfo& ad) { OnClicked(ad); });
    sdkEvents_ += sdk->OnHidden.Connect([this](const platform::AdInfo& ad) { OnHidden(ad); });
    sdkEvents_ += sdk->OnDisplayFailed.Connect(
        [this](const platform::AdInfo& ad, const std::string&) { OnDisplayFailed(ad); });
    sdkEvents_ += sdk->OnRewardReceived.Connect([this](const platform::AdInfo& ad) { OnRewardReceived(ad); });
}

// An empty placement stands for the default: Unit("", "reward_unit") gives "reward_unit".
std::string ApplovinAdManager::Unit(const std::string& placement, const std::string& fallback) {
    return placement.empty() ? fallback : placement;
}

bool ApplovinAdManager::ShowBannerAd(const std::string& /*placement*/) {
    // Every call makes the banner anew, at the bottom centre on black, with the current label.
    if (auto* sdk = Sdk()) sdk->ShowBanner(_defaultBannerPlacement, BannerScene);
    isBannerShow = true;
    return true;
}

bool ApplovinAdManager::RemoveBannerView() {
    if (auto* sdk = Sdk()) sdk->DestroyBanner(_defaultBannerPlacement);
    return true;
}

void ApplovinAdManager::PreLoadInterstitialAds(const std::string& placements) {
    if (auto* sdk = Sdk()) sdk->Load(AdFormat::Interstitial, Unit(placements, _defaultIterstitialPlacement));
}

bool ApplovinAdManager::IsInterstitialAdsAvaliable(const std::string& placement) {
    auto* sdk = Sdk();
    return sdk && sdk->IsReady(AdFormat::Interstitial, Unit(placement, _defaultIterstitialPlacement));
}

void ApplovinAdManager::PreLoadRewardedAd(const std::vector<std::string>& placements) {
    // An empty list leaves the state alone; Loading without a load under way would keep a waiting
    // show busy until its time limit.
    if (placements.empty()) return;
    auto* sdk = Sdk();
    for (const auto& p : placements)
        if (sdk) sdk->Load(AdFormat::Rewarded, Unit(p, _defaultRewaredPlacement));
    // Replaces a Loaded or Failed left by an earlier load, so the wait in ShowRewardedAds doesn't
    // act on old news.
    loadState_rewardAds = AdsLoadState::Loading;
}

// The callback is neither called nor kept; the returned value is the whole answer.
bool ApplovinAdManager::IsRewardViedoAvaliable(const std::string& placement, std::function<void(bool)>) {
    auto* sdk = Sdk();
    return sdk && sdk->IsReady(AdFormat::Rewarded, Unit(placement, _defaultRewaredPlacement));
}

// Call this with a unit that is ready. Otherwise it just logs and sets neither end flag, and the
// wait in ShowInterstitialAds needs one of them.
void ApplovinAdManager::_ShowInterstitialAds(const std::string& placement) {
    if (IsInterstitialAdsAvaliable(placement)) {
        Sdk()->Show(AdFormat::Interstitial, Unit(placement, _defaultIterstitialPlacement), "");
        return;
    }
    engine::Log::Info("Cannot show interstitialAds, Handler is loaded, but somehow IsLoaded is still not loaded.");
}

// The waits for a load count real time: around a full-screen ad the game's time may stand still (time
// scale 0), and a wait on game time would then never end.
engine::Routine ApplovinAdManager::ShowInterstitialAds(std::string /*placement*/, OnFinish onFinish) {
    RewardResult result = RewardResult::Error;
    const std::string unit = _defaultIterstitialPlacement;
    // Cleared first, so the close or failure of an earlier show can't end this one. The flags
    // exist once per format and all its requests share them.
    isInterstitialAdClose = false;
    isInterstitialShowFaild = false;
    co_await engine::WaitForSecondsRealtime{0.5f};
    if (!IsInterstitialAdsAvaliable(unit)) {
        PreLoadInterstitialAds(unit);
        float counter = 0.f;
        // Waits about 2 s for a load. The limit is tested after the frame wait: with frames of
        // 0.25 s the eighth pass brings counter to 2.0, looks for an ad, waits one more frame and
        // gives up with Faild.
        for (;;) {
            counter += engine::CurrentStep().unscaledDeltaTime;
            if (IsInterstitialAdsAvaliable(unit)) break;
            co_await engine::NextFrame{};
            if (counter >= 2.f) {
                PreLoadInterstitialAds(unit);
                if (onFinish) onFinish(RewardResult::Faild);
                co_return;
            }
        }
    }
    result = RewardResult::Success;
    _ShowInterstitialAds(unit);
    // Counts shows asked for, interstitial and rewarded together, even if the display then fails;
    // RefreshRevenueEvent reports the number.
    PlayerPrefsProvider::SetInt(Ad_TotalTimesKey, PlayerPrefsProvider::GetInt(Ad_TotalTimesKey, 0) + 1);
    // There is no time limit: the loop ends when OnHidden or OnDisplayFailed has set its flag. The
    // close is looked at first and leaves result at Success.
    for (;;) {
        if (isInterstitialAdClose) break;
        if (isInterstitialShowFaild) {
            result = RewardResult::Faild;
            break;
        }
        co_await engine::NextFrame{};
    }
    PreLoadInterstitialAds(unit);
    if (onFinish) onFinish(result);
}

engine::Routine ApplovinAdManager::ShowRewardedAds(std::string placement, OnFinish onFinish) {
    // Stays Faild on each path without a close: no load in time, a failed load, an ad that isn't
    // ready after all, or a failed display.
    RewardResult result = RewardResult::Faild;
    isRewardAdClose = false;
    isRewardShowFaild = false;
    isRewarded = false;
    const std::string unit = Unit(placement, _defaultRewaredPlacement);
    co_await engine::WaitForSecondsRealtime{0.2f};
    bool noAd = false;
    if (!IsRewardViedoAvaliable(unit, nullptr)) {
        PreLoadRewardedAd({unit});
        float counter = 0.f;
        // Watches the load state rather than the readiness, so a failed load ends the wait early
        // instead of after 1.5 s.
        for (;;) {
            counter += engine::CurrentStep().unscaledDeltaTime;
            if (loadState_rewardAds == AdsLoadState::Loaded) break;
            if (loadState_rewardAds == AdsLoadState::Failed) {
                noAd = true;
                break;
            }
            co_await engine::NextFrame{};
            if (counter >= 1.5f) {
                noAd = true;
                break;
            }
        }
    }
    // Readiness is asked again because OnLoaded doesn't look at the unit: the load of another
    // rewarded unit sets Loaded too.
    if (!noAd && IsRewardViedoAvaliable(unit, nullptr)) {
        Sdk()->Show(AdFormat::Rewarded, unit, RewardScene);
        PlayerPrefsProvider::SetInt(Ad_TotalTimesKey, PlayerPrefsProvider::GetInt(Ad_TotalTimesKey, 0) + 1);
        for (;;) {
            if (isRewardAdClose) {
                // A reward that came in the close's frame counts.
                result = isRewarded ? RewardResult::Success : RewardResult::Declined;
                break;
            }
            if (isRewardShowFaild) break;
            co_await engine::NextFrame{};
        }
    }
    if (onFinish) onFinish(result);
    // Reached with or without a show, so a new load is asked for before the next request for this
    // unit.
    PreLoadRewardedAd({unit});
}

void ApplovinAdManager::OnLoaded(AdFormat format) {
    if (format == AdFormat::Interstitial) {
        loadState_interstitialAds = AdsLoadState::Loaded;
    } else if (format == AdFormat::Rewarded) {
        loadState_rewardAds = AdsLoadState::Loaded;
        if (OnAdLoaded) OnAdLoaded(true);
    }
}

void ApplovinAdManager::OnLoadFailed(AdFormat format) {
    // No timed retry: the next show request, or the next show's end, asks again.
    if (format != AdFormat::Rewarded) return;
    loadState_rewardAds = AdsLoadState::Failed;
    if (OnAdLoaded) OnAdLoaded(false);
}

void ApplovinAdManager::OnDisplayed(const platform::AdInfo& ad) {
    if (ad.format != AdFormat::Interstitial && ad.format != AdFormat::Rewarded) return;
    // Recorded before the front is looked up, so revenue counts even when there is no front.
    // Banners have been turned away above.
    RefreshRevenueEvent(ad.revenue, "USD");
    if (auto* front = Front()) {
        if (ad.format == AdFormat::Interstitial) front->DoOnIntertistialAdImpress(ad.adUnit);
        else front->DoOnRewardAdImpress(ad.adUnit);
    }
}

void ApplovinAdManager::OnClicked(const platform::AdInfo& ad) {
    auto* front = Front();
    if (!front) return;
    if (ad.format == AdFormat::Interstitial) front->DoOnIntertistialAdClick(ad.adUnit);
    else if (ad.format == AdFormat::Rewarded) front->DoOnRewardAdClick(ad.adUnit);
}

void ApplovinAdManager::OnHidden(const platform::AdInfo& ad) {
    if (ad.format == AdFormat::Interstitial) {
        isInterstitialAdClose = true;
        PreLoadInterstitialAds(ad.adUnit);
    } else if (ad.format == AdFormat::Rewarded) {
        isRewardAdClose = true;
        // Asks for the default unit, whichever was shown; the waiting show routine asks for its
        // own unit when it ends.
        PreLoadRewardedAd({_defaultRewaredPlacement});
    }
}

void ApplovinAdManager::OnDisplayFailed(const platform::AdInfo& ad) {
    if (ad.format == AdFormat::Interstitial) {
        isInterstitialShowFaild = true;
        PreLoadInterstitialAds(ad.adUnit);
    } else if (ad.format == AdFormat::Rewarded) {
        // No load is asked for here, because ShowRewardedAds does so once it has seen this flag
        // and finished.
        isRewardShowFaild = true;
    }
}

void ApplovinAdManager::OnRewardReceived(const platform::AdInfo& ad) {
    // Marks the reward without finishing the request: the result is settled at the close, and a
    // close without this mark ends as Declined.
    if (ad.format == AdFormat::Rewarded) isRewarded = true;
}

// Keeps two sums: total goes on growing, while gathered starts again once it reaches 0.01. With
// 0.006 stored, another 0.005 makes about 0.011; the whole amount goes into the event and the sum
// returns to 0, so no remainder is carried over. The currency appears in the log line alone.
void ApplovinAdManager::RefreshRevenueEvent(double revenue, const std::string& currency) {
    if (revenue <= 0.0) return;
    const float total = PlayerPrefsProvider::GetFloat(TotalRevenueKey, 0.f) + static_cast<float>(revenue);
    const float gathered = PlayerPrefsProvider::GetFloat(Revenue001Key, 0.f) + static_cast<float>(revenue);
    PlayerPrefsProvider::SetFloat(TotalRevenueKey, total);
    PlayerPrefsProvider::SetFloat(Revenue001Key, gathered);
    engine::Log::Info(fmt::format("RefreshRevenueEvent: {}, {} ,{}, {}", currency, Plain(revenue), Plain(total),
                                  Plain(gathered)));
    namespace P = AnalysicDefine::EventParameters;
    auto* attribution = platform::PlatformServices::Attribution();
    // An exception from the attribution service stops here, so the threshold below is still
    // handled and OnDisplayed still goes on to tell the front.
    try {
        if (attribution)
            attribution->LogEvent(AnalysicDefine::Event::Ad_revenue_impression,
                                  {{P::AF_User, DeviceId()},
                                   {P::AF_Revenue, Plain(total)},
                                   {P::AF_Amount, Plain(PlayerPrefsProvider::GetInt(Ad_TotalTimesKey, 0))}});
    } catch (const std::exception&) {
    }
    if (gathered >= 0.01f) {
        try {
            if (attribution)
                attribution->LogEvent(AnalysicDefine::Event::Ad_revenue_001,
                                      {{P::AF_User, DeviceId()}, {P::AF_Amount, Plain(gathered)}});
        } catch (const std::exception&) {
        }
        // Stands outside the try, so the sum starts again whether or not the event went out.
        PlayerPrefsProvider::SetFloat(Revenue001Key, 0.f);
    }
}

void ApplovinAdManager::ShowMediationDebugger() {
    if (platform::AdNetwork* sdk = Sdk()) sdk->ShowMediationDebugger();
    else engine::Log::Warning("[ApplovinAdManager] No ad network: the mediation debugger can't open");
}
