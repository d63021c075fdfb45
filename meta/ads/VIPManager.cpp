/*
 * Decides when ads and coin doubling are allowed by comparing stored counters and time stamps with
 * one clock. Counters go through PlayerPrefsProvider and the doubling stamps through
 * engine::PlayerPrefs, while the interstitial stamp lives only in memory. Both ad paths go to the
 * front and restart the interstitial cool-down from their result callbacks. Starting the free
 * doubling also starts the ordinary one, then schedules a reminder.
 */
#include "meta/ads/VIPManager.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "framework/Utility/GlobalTimer.h"
#include "framework/Utility/Utility.h"
#include "meta/ads/AdFactory.h"
#include "meta/ads/ApplovinAdManager.h"
#include "meta/services/AnalyticsManager.h"
#include "platform/PlatformServices.h"
#include "platform/localization/Localization.h"

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;

namespace {

std::int32_t Now() { return ZelkorGames::GlobalTimer::CurrentTimeStamp(); }

}  // namespace

int VIPManager::PassSongTime() { return PlayerPrefsProvider::GetInt(PP_PassSongTime, 0); }
void VIPManager::AddPassSongTime() { PlayerPrefsProvider::SetInt(PP_PassSongTime, PassSongTime() + 1); }
int VIPManager::LaunchGameTime() { return PlayerPrefsProvider::GetInt(PP_LaunchGameTime, 0); }
void VIPManager::AddLaunchGameTime() { PlayerPrefsProvider::SetInt(PP_LaunchGameTime, LaunchGameTime() + 1); }
int VIPManager::PlayGameTime() { return PlayerPrefsProvider::GetInt(PP_PlayGameTime, 0); }

void VIPManager::AddPlaySongTime() {
    // Must be tested before the increment: afterwards the count is at least 1 and the first-play
    // stamp would never be stored.
    if (PlayGameTime() == 0) SetFirstOpenGameTime(Now());
    PlayerPrefsProvider::SetInt(PP_PlayGameTime, PlayGameTime() + 1);
}

int VIPManager::FirstOpenGameTime() { return PlayerPrefsProvider::GetInt(PP_FirstOpenGameTime, 0); }
void VIPManager::SetFirstOpenGameTime(int stamp) { PlayerPrefsProvider::SetInt(PP_FirstOpenGameTime, stamp); }

void VIPManager::SetInterstitialCD(float cd) { engine::PlayerPrefs::SetFloat(PP_Interstitial_CoolDown, cd); }

bool VIPManager::GetIsInterstitialReady() {
    // Widened to 64 bits so that the subtraction cannot overflow. With the last stamp at 1000,
    // 1029 is too early and 1030 is ready; the starting stamp 0 lets the first attempt through.
    return static_cast<std::int64_t>(Now()) - insterstialLastTimeStamp >= static_cast<std::int64_t>(InterstitialCD());
}

void VIPManager::ResetInterstitialCoolDown() { insterstialLastTimeStamp = Now(); }

engine::Routine VIPManager::TryShowInterstitialAdsRunner() {
    if (AnalyticsManager::Is_FirstOpen() == 1) co_return;
    // Three counted plays still stop here; the fourth lets the attempt go on.
    if (PlayGameTime() <= 3) co_return;
    AdFactory* front = AdFactory::Instance();
    if (!front->CheckInit()) co_return;
    if (!GetIsInterstitialReady()) co_return;
    engine::Log::Info("Require to show ads");
    auto handle = front->ShowInterstitialAds(
        [](RewardResult result) {
            // A failed interstitial leaves the stamp alone, so the next attempt need not wait out
            // a new cool-down.
            if (result == RewardResult::Success) ResetInterstitialCoolDown();
        },
        "", "defalut_");
    // The handle can be empty, in which case there is nothing to wait for; otherwise this routine
    // lasts as long as the ad request.
    if (handle) co_await *handle;
}

void VIPManager::TryShowRewardedAds(std::function<void(RewardResult)> callback, const std::string& placement,
                                    const std::string& analysticData, const std::string& adScene) {
    engine::Log::Info("ShowAds");
    // Set before the request, since the label is a shared static and not an argument of the show.
    ApplovinAdManager::RewardScene = adScene;
    AdFactory::Instance()->ShowRewardedAds(
        [callback = std::move(callback)](RewardResult result) {
            if (callback) callback(result);
            ResetInterstitialCoolDown();
        },
        placement, analysticData);
}

// Only asks; the prompt stays allowed until SetRateShowed stores the flag.
bool VIPManager::AllowToShowRate() {
    return PlayerPrefsProvider::GetInt(pp_show_rate, 0) == 0 && PassSongTime() >= 2 && AnalyticsManager::Is_FirstOpen() == 0;
}

void VIPManager::SetRateShowed() { PlayerPrefsProvider::SetInt(pp_show_rate, 1); }

// The default lies below any current stamp, so with nothing stored no doubling is running, and the
// free doubling, which uses the same default, is available.
int VIPManager::NextDoubleRewardEffectTime() { return engine::PlayerPrefs::GetInt(pp_ad_limit_double, -999); }
void VIPManager::SetNextDoubleRewardEffectTime(int stamp) { engine::PlayerPrefs::SetInt(pp_ad_limit_double, stamp); }
bool VIPManager::IsCoinRequireDouble() { return Now() < NextDoubleRewardEffectTime(); }

// The arguments are ignored. A start at 1000 runs until 1600, and another at 1300 moves the end to
// 1900, not 2200. The stamp is stored before the event, so listeners that ask IsCoinRequireDouble
// already get true.
void VIPManager::DoAdLimitDouble(float, float, float, bool) {
    SetNextDoubleRewardEffectTime(Now() + LimitDoubleTime);
    if (playRewardSound) playRewardSound();
    OnDoAdLimitDouble().Invoke();
}

int VIPManager::NextAvailableFreeDoubleTime() { return engine::PlayerPrefs::GetInt(pp_ad_limit_double_free, -999); }
void VIPManager::SetNextAvailableFreeDoubleTime(int stamp) { engine::PlayerPrefs::SetInt(pp_ad_limit_double_free, stamp); }
bool VIPManager::IsFreeCoinDoubleAvailable() { return Now() >= NextAvailableFreeDoubleTime(); }

std::chrono::local_seconds VIPManager::NextAvailableDateTime() {
    return ZelkorGames::GameSystem::Utility::GetDateTimeFromTimeStamp(NextAvailableFreeDoubleTime());
}

void VIPManager::StartFreeDouble(float x, float y, float z) {
    // Stored before the doubling starts, so listeners of its event already see the free one as
    // taken; the reminder below reads this stamp too.
    SetNextAvailableFreeDoubleTime(Now() + FreeDoubleTime);
    DoAdLimitDouble(x, y, z, false);
    try {
        auto* notifications = platform::PlatformServices::Notifications();
        if (!notifications) return;
        // The old reminder is cancelled first because the new one reuses its id, which leaves a
        // single pending reminder.
        notifications->Cancel(FreeDoublePushId);
        // Due when the free doubling is back: the stamp's instant, whatever the device's time zone (the stamp
        // read as a local wall-clock time would be off by the zone's distance from UTC+8).
        platform::ScheduledNotification n;
        n.id = FreeDoublePushId;
        n.title = platform::Localization::GetTranslation("Backend/STORE_SUBTITLE");
        n.body = platform::Localization::GetTranslation("Notification_FreeDouble");
        n.due = ZelkorGames::GameSystem::Utility::GetInstantFromTimeStamp(NextAvailableFreeDoubleTime());
        notifications->Schedule(n);
    } catch (const std::exception&) {
        // A failing notification service leaves the doubling as it is.
    }
}

engine::Event<>& VIPManager::OnDoAdLimitDouble() {
    // Built on first use, so subscribers may call this during static initialisation of other
    // source files.
    static engine::Event<> event;
    return event;
}
