#include "meta/services/AnalyticsManager.h"

#include "engine/core/PlayerPrefs.h"
#include "framework/Utility/GlobalTimer.h"

void AnalyticsManager::LogCustomEvent(const std::string& name, const AnalyticsParameters& parameterValue) {
    if (LogCustomEventImpl) LogCustomEventImpl(name, parameterValue);
}

void AnalyticsManager::LogUserProperties(const std::string& name, const std::string& property) {
    if (LogUserPropertiesImpl) LogUserPropertiesImpl(name, property);
}

int AnalyticsManager::GetPlay_Song_X_Time() { return engine::PlayerPrefs::GetInt(Play_Song_X_Time, 0); }

void AnalyticsManager::AddPlay_Song_X_Time() {
    engine::PlayerPrefs::SetInt(Play_Song_X_Time, GetPlay_Song_X_Time() + 1);
}

int AnalyticsManager::Is_FirstOpen() {
    std::int32_t now = ZelkorGames::GlobalTimer::CurrentTimeStamp();
    std::int32_t launch = engine::PlayerPrefs::GetInt("LaunchTime", 0);
    if (launch <= 0) launch = now;
    return static_cast<std::int64_t>(now) - launch < 86401 ? 1 : 0;
}

void AnalyticsManager::ResetForTests() {
    IsInit = false;
    LogCustomEventImpl = nullptr;
    LogUserPropertiesImpl = nullptr;
}
