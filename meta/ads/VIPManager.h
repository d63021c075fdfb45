#pragma once
// Ad pacing and the play counters that other rules read: when an interstitial may interrupt the player, the
// rewarded-ad wrapper, the rate-prompt rule and the two coin-doubling timers (600 s after a watched ad, and
// a free doubling once every 8 hours with a reminder). Every member is static.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "meta/ads/AdTypes.h"

class VIPManager {
public:
    static constexpr const char* PP_PassSongTime = "PassSongTime";
    static constexpr const char* PP_LaunchGameTime = "LaunchGameTime";
    static constexpr const char* PP_PlayGameTime = "PlayGameTime";
    static constexpr const char* PP_FirstOpenGameTime = "PP_FirstOpenGameTime";
    static constexpr const char* pp_show_rate = "showrate";
    static constexpr const char* pp_ad_limit_double = "LastAdTimeStamp";
    static constexpr const char* pp_ad_limit_double_free = "NextFreeDoubleTimeStamp";
    static constexpr const char* PP_Interstitial_CoolDown = "InterstitialCD";

    static constexpr int LimitDoubleTime = 600;
    static constexpr int FreeDoubleTime = 28800;
    static constexpr int FreeDoublePushId = 1547486;

    // Counters in the stored-state store (they travel with the cloud save).
    static int PassSongTime();
    static void AddPassSongTime();
    static int LaunchGameTime();
    static void AddLaunchGameTime();
    static int PlayGameTime();
    // On the first ended play it first stores the first-play time stamp.
    static void AddPlaySongTime();
    static int FirstOpenGameTime();
    static void SetFirstOpenGameTime(int stamp);

    // The fixed interstitial cool-down in seconds; the remote value is kept but not read by the gate.
    static float InterstitialCD() { return 30.f; }
    static void SetInterstitialCD(float cd);
    static bool GetIsInterstitialReady();
    static void ResetInterstitialCoolDown();

    // One paced attempt: shows an interstitial only past the first day, after more than 3 finished plays,
    // with the ad front initialised and the cool-down over; the caller runs it to its end.
    static engine::Routine TryShowInterstitialAdsRunner();
    // Shows a rewarded ad labelled with adScene; the callback gets the result, then the interstitial
    // cool-down restarts whatever the result.
    static void TryShowRewardedAds(std::function<void(RewardResult)> callback, const std::string& placement,
                                   const std::string& analysticData, const std::string& adScene);

    // The rate prompt: not shown yet, 2 passed songs, past the first day.
    static bool AllowToShowRate();
    static void SetRateShowed();

    // Coin doubling; the stamps stay on the device (engine stored settings).
    static int NextDoubleRewardEffectTime();
    static void SetNextDoubleRewardEffectTime(int stamp);
    static bool IsCoinRequireDouble();
    // Doubles coin rewards for the next 600 s (a running doubling is replaced, not lengthened).
    static void DoAdLimitDouble(float x, float y, float z, bool isWatchAds);
    static int NextAvailableFreeDoubleTime();
    static void SetNextAvailableFreeDoubleTime(int stamp);
    static bool IsFreeCoinDoubleAvailable();
    // The free-doubling stamp as a wall-clock time of the stamps' clock.
    static std::chrono::local_seconds NextAvailableDateTime();
    // Takes the free doubling (callers check that it is available) and moves its reminder.
    static void StartFreeDouble(float x, float y, float z);

    // Raised whenever a doubling time starts.
    static engine::Event<>& OnDoAdLimitDouble();
    // The UI manager's reward sound; the UI layer fills it.
    static inline std::function<void()> playRewardSound;

    // When the last interstitial succeeded or the last rewarded ad ended; 0 at every start.
    static inline std::int32_t insterstialLastTimeStamp = 0;
};
