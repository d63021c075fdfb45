#pragma once
// Ad pacing and the play counters that other rules read. Every member is static.
#include <cstdint>

#include "engine/core/Routine.h"

class VIPManager {
public:
    static constexpr const char* PP_PassSongTime = "PassSongTime";
    static constexpr const char* PP_LaunchGameTime = "LaunchGameTime";
    static constexpr const char* PP_PlayGameTime = "PlayGameTime";
    static constexpr const char* PP_FirstOpenGameTime = "PP_FirstOpenGameTime";
    static constexpr const char* PP_Interstitial_CoolDown = "InterstitialCD";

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

    // When the last interstitial succeeded or the last rewarded ad ended; 0 at every start.
    static inline std::int32_t insterstialLastTimeStamp = 0;
};
