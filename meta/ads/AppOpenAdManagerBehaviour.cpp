/*
 * Loads app-open ads into three slots and shows the first one ready during a poll at start. Awake
 * starts both the SDK, whose callback asks for the loads, and the poll; the two meet in adCaches,
 * which a finished load fills and ShowAdIfAvailable empties. The shown ad's events then keep
 * isShowingAd and lastShowAd and reload the slot it came from. Pauses and resumes of the app are
 * logged independently of this.
 */
#include "meta/ads/AppOpenAdManagerBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/Utility/GlobalTimer.h"
#include "meta/ads/VIPManager.h"
#include "meta/services/AnalysicDefine.h"
#include "meta/services/AnalyticsManager.h"
#include "platform/PlatformServices.h"

namespace {
bool IsSlot(int index) { return index >= 0 && index < 3; }
}  // namespace

void AppOpenAdManagerBehaviour::Awake() {
    for (auto& slot : adCaches) slot.reset();
    // The SDK may answer after this component is gone, so the callback holds a Ref and gives up
    // when it reads null.
    engine::Ref<AppOpenAdManagerBehaviour> self(this);
    if (auto* sdk = platform::PlatformServices::Ads())
        sdk->InitializeMobileAds([self] {
            auto* me = self.get();
            if (!me) return;
            for (int i = 0; i < 3; ++i) me->LoadAd(i);
        });
    auto& world = engine::World::Current();
    if (gameObject()->scene() != world.DontDestroyOnLoadScene()) world.DontDestroyOnLoad(gameObject());
    TryShowAdOnceAdIsAvailable();
}

void AppOpenAdManagerBehaviour::TryShowAdOnceAdIsAvailable() {
    if (VIPManager::PlayGameTime() == 0) {
        engine::Log::Warning("Splash ad return due to first time launch");
        return;
    }
    // One poll at a time: the creation and the loading screen both ask.
    if (tryShowAdCoroutine && tryShowAdCoroutine->IsRunning()) return;
    // The first step of Poll runs inside StartRoutine. If it shows an ad, the handle stored here
    // belongs to a routine that has already ended, which is why the test above asks IsRunning and
    // not just for a handle.
    tryShowAdCoroutine = StartRoutine(Poll());
}

void AppOpenAdManagerBehaviour::StopTryShowAdOnceAdIsAvailable() {
    if (tryShowAdCoroutine) StopRoutine(tryShowAdCoroutine);
    tryShowAdCoroutine.reset();
}

engine::Routine AppOpenAdManagerBehaviour::Poll() {
    for (;;) {
        // Checked before each try, which gives 41 tries: one at 0 and one after each of forty
        // additions, whose float sum stays just below 8. A poll started later goes on from the sum
        // reached.
        if (time >= 8.f) {
            engine::Log::Warning("Auto try show ad splash stop due to time out");
            co_return;
        }
        // Showing ends the poll (its first step runs before its handle is known).
        if (ShowAdIfAvailable()) co_return;
        co_await engine::WaitForSeconds{0.2f};
        time += 0.2f;
    }
}

std::string AppOpenAdManagerBehaviour::GetPlacementByIndex(int index) const {
    if (index == 0) return AppPlacement_First;
    if (index == 1) return AppPlacement_Second;
    return AppPlacement_Third;
}

void AppOpenAdManagerBehaviour::LoadAd(int index, std::function<void()> OnComplete) {
    if (!IsSlot(index)) return;
    auto* sdk = platform::PlatformServices::Ads();
    if (!sdk) return;
    engine::Ref<AppOpenAdManagerBehaviour> self(this);
    sdk->LoadAppOpenAd(GetPlacementByIndex(index), [self, index, OnComplete = std::move(OnComplete)](
                                                       std::shared_ptr<platform::AppOpenAd> ad, const std::string& error) {
        auto* me = self.get();
        if (!me) return;
        // A failed load leaves the slot as it was, doesn't call OnComplete and isn't repeated from
        // here.
        if (!ad) {
            engine::Log::Info("Failed to load the ad. (reason: " + error + ")");
            return;
        }
        if (OnComplete) OnComplete();
        me->adCaches[index] = std::move(ad);
        me->adLoadTimes[index] = std::chrono::system_clock::now();
    });
}

bool AppOpenAdManagerBehaviour::ShowAdIfAvailable() {
    int slot = -1;
    for (int i = 0; i < 3 && slot < 0; ++i)
        if (adCaches[i]) slot = i;
    // Reached at each poll step until a load arrives, so this error line is normal while ads are
    // still loading.
    if (slot < 0) {
        engine::Log::Error("No available to show");
        return false;
    }
    // Also matters when the show was asked for directly: a poll still running would go on to show
    // a second ad.
    StopTryShowAdOnceAdIsAvailable();
    // The ad leaves its slot: it can be shown once only. Its events belong to this slot, whatever is shown
    // or loaded later.
    std::shared_ptr<platform::AppOpenAd> ad = std::move(adCaches[slot]);
    adCaches[slot].reset();
    // The list serves one ad at a time; a late event of the previous ad must not change the state
    // kept for this one.
    shownAdEvents_.Clear();
    shownAdEvents_ += ad->OnAdFullScreenContentClosed.Connect([this, slot] {
        engine::Log::Info("Closed app open ad");
        isShowingAd = false;
        lastShowAd = -1;
        Reload(slot);
    });
    shownAdEvents_ += ad->OnAdFullScreenContentFailed.Connect([this, slot](const std::string& error) {
        engine::Log::Info("Failed to present the ad (reason: " + error + ")");
        lastShowAd = -1;
        Reload(slot);
    });
    shownAdEvents_ += ad->OnAdFullScreenContentOpened.Connect([this] {
        engine::Log::Info("Displayed app open ad");
        isShowingAd = true;
    });
    shownAdEvents_ += ad->OnAdImpressionRecorded.Connect([] {
        engine::Log::Info("Recorded ad impression");
        AnalyticsManager::LogCustomEvent(AnalysicDefine::Event::ads_open_sucess, {});
    });
    shownAdEvents_ += ad->OnAdPaid.Connect([](const std::string& currency, long long value) {
        engine::Log::Info("Received paid event. (currency: " + currency + ", value: " + std::to_string(value));
    });
    // Set before Show, so a failure reported from within Show leaves lastShowAd at -1 instead of
    // being overwritten. True means that Show was called; a presentation that fails still ends the
    // poll.
    lastShowAd = slot;
    shownAd_ = ad;
    ad->Show();
    return true;
}

void AppOpenAdManagerBehaviour::Reload(int slot) {
    if (IsSlot(slot)) LoadAd(slot);
}

bool AppOpenAdManagerBehaviour::IsAdAvailable() const {
    return std::chrono::system_clock::now() - loadTime < std::chrono::hours(4);
}

// The parameters are taken by value because the routine outlives the call while it waits.
engine::Routine AppOpenAdManagerBehaviour::DelayAnalysicEvent(std::string name, platform::AnalyticsParameters parameterValue) {
    co_await engine::WaitUntil{[] { return AnalyticsManager::IsInit; }};
    AnalyticsManager::LogCustomEvent(name, parameterValue);
}

void AppOpenAdManagerBehaviour::OnApplicationPause(bool paused) {
    // Time in the background counts nowhere: with AppTime 1000, leaving at 1095 logs 95; a return
    // at 1500 moves AppTime there, so leaving at 1530 logs 30.
    const std::int32_t stamp = ZelkorGames::GlobalTimer::CurrentTimeStamp();
    if (!paused) {
        AppTime = stamp;
        AnalyticsManager::LogCustomEvent(AnalysicDefine::Event::app_start, {});
    } else {
        AnalyticsManager::LogCustomEvent(AnalysicDefine::Event::app_end,
                                         {{AnalysicDefine::EventParameters::duration, static_cast<double>(stamp) - AppTime}});
    }
}
