#pragma once
// The analytics front: every part of the game logs named events with parameters and sets user properties
// here, without knowing which analytics services receive them. Start-up attaches the services; until then
// every call is dropped (there is no queue). The front also keeps three stored counters and computes the
// start-up user properties.
#include <functional>
#include <string>

#include "platform/analytics/AnalyticsLog.h"

using AnalyticsParameters = platform::AnalyticsParameters;

class AnalyticsManager {
public:
    using CustomEventHandler = std::function<void(const std::string&, const AnalyticsParameters&)>;
    using UserPropertyHandler = std::function<void(const std::string&, const std::string&)>;

    static inline bool IsInit = false;
    // The hooks the services are attached to; empty until set. Start-up sets the user-property and the
    // custom-event hooks only.
    static inline std::function<void(const std::string&)> LogCurrentScreenImpl;
    static inline UserPropertyHandler LogUserPropertiesImpl;
    static inline CustomEventHandler LogCustomEventImpl;
    static inline std::function<void()> LogTutorialStartImpl;
    static inline std::function<void()> LogTutorialCompleteImpl;
    static inline std::function<void(const std::string&, int)> LogLevelUpImpl;
    static inline std::function<void(const std::string&, int, const std::string&)> LogEarnCurrencyImpl;
    static inline std::function<void(const std::string&, int, const std::string&)> LogConsumeCurrencyImpl;

    // Each hands its arguments to its hook when that is set; nothing happens otherwise.
    static void LogCustomEvent(const std::string& name, const AnalyticsParameters& parameterValue);
    static void LogUserProperties(const std::string& name, const std::string& property);
    static void LogCurrentScreen(const std::string& name);
    static void LogTutorialStart();
    static void LogTutorialComplete();
    static void LogLevelUp(const std::string& character, int level);
    static void LogEarnCurrency(const std::string& currency, int amount, const std::string& source);
    static void LogConsumeCurrency(const std::string& currency, int amount, const std::string& item);
    // No caller.
    static void LogUnique_PU();

    // Stored keys (integers in the engine's stored settings).
    static constexpr const char* isNewPlayerKey = "PP_ISNEWPLAYER";
    static constexpr const char* LaunchTimeKey = "LaunchTime";
    static constexpr const char* Play_Song_X_Time = "Play_Song_X_Time";

    // One more start of the services.
    static void CountPlayTimes();
    // 1 while fewer than 4 starts were counted, else 0. No caller.
    static int GetIsOldPlayer();
    // Stores the current stamp as the first launch when none is stored yet; start-up calls it, so the first
    // day ends a day after the first start.
    static void StoreLaunchTimeIfAbsent();
    // 1 while fewer than 86401 seconds separate now from the stored first launch (none stored counts as now),
    // else 0.
    static int Is_FirstOpen();

    // Plays counted for the play-count events.
    static int GetPlay_Song_X_Time();
    static void AddPlay_Song_X_Time();
    // The play-count event of a play that starts: "play_song_" + (count + 1) with "Song_id" for the first
    // eleven counted plays, each raising the count; nothing after that.
    static void LogPlaySongCount(const std::string& songId);

    // "iOS", "Android" or "other".
    static std::string GetOs();
    // "Wifi", "Cellular" or "Offline", from the device's connection.
    static std::string GetNetworkState();
    // The device's system language as a two-letter upper-case code; "EN" for a language without one.
    static std::string Get2LetterISOCodeFromSystemLanguage();
    // "SongList_Overlay" while that overlay page is shown, else the current page's name. No caller.
    static std::string GetSceneId();

    // Detaches every hook (tests).
    static void ResetForTests();
};
