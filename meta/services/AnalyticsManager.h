#pragma once
// The analytics front: every part of the game logs named events with parameters and sets user properties
// here, without knowing which analytics service receives them. Start-up attaches the service; until then
// every call is dropped.
#include <functional>
#include <string>

#include "platform/analytics/AnalyticsLog.h"

using AnalyticsParameters = platform::AnalyticsParameters;

class AnalyticsManager {
public:
    using CustomEventHandler = std::function<void(const std::string&, const AnalyticsParameters&)>;
    using UserPropertyHandler = std::function<void(const std::string&, const std::string&)>;

    static inline bool IsInit = false;
    static inline CustomEventHandler LogCustomEventImpl;
    static inline UserPropertyHandler LogUserPropertiesImpl;

    // Hands the event to the installed handler; nothing happens without one.
    static void LogCustomEvent(const std::string& name, const AnalyticsParameters& parameterValue);
    static void LogUserProperties(const std::string& name, const std::string& property);

    // Plays counted for the play-count events ("Play_Song_X_Time" in the engine's stored settings).
    static constexpr const char* Play_Song_X_Time = "Play_Song_X_Time";
    static int GetPlay_Song_X_Time();
    static void AddPlay_Song_X_Time();

    // 1 while fewer than 86401 seconds separate now from the stored first launch ("LaunchTime"; none stored
    // counts as now), else 0.
    static int Is_FirstOpen();

    // Detaches the handlers (tests).
    static void ResetForTests();
};
