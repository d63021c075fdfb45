#pragma once
// The outside-service stand-ins of this run. app/ opens them over the data folder at boot; tests open them
// over a folder of their own. Until Open, every accessor gives null and the fronts behave as on a device
// without that service.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ads/AdNetwork.h"
#include "platform/analytics/AnalyticsLog.h"
#include "platform/device/DeviceInfo.h"
#include "platform/native/NativePlugin.h"
#include "platform/notifications/LocalNotifications.h"
#include "platform/push/PushMessaging.h"
#include "platform/remoteconfig/RemoteConfig.h"

namespace platform {

class PlatformServices {
public:
    // The analytics file "analytics.jsonl", the remote configuration "remote_config.json" and the pending
    // notifications "notifications.json" live in `dataFolder` (created when missing). Reopening replaces
    // every stand-in with a fresh one. An analytics file past kAnalyticsFileCap is moved to
    // "analytics.jsonl.1" (over the one before), so the folder keeps at most about twice the cap of events.
    static void Open(const std::string& dataFolder);
    static void Close();

    // The analytics service, the engine's own analytics and the attribution service: three sinks of one
    // file, told apart by their service name.
    static AnalyticsLog* Analytics();
    static AnalyticsLog* EngineAnalytics();
    static AnalyticsLog* Attribution();
    static NativePlugin* Native();
    static AdNetwork* Ads();
    static RemoteConfig* Remote();
    static LocalNotifications* Notifications();
    static DeviceInfo* Device();
    // Push messaging with a fresh token of this run.
    static PushMessaging* Push();

    static constexpr const char* kAnalyticsFile = "analytics.jsonl";
    static constexpr std::uintmax_t kAnalyticsFileCap = 4u << 20;
    static constexpr const char* kRemoteConfigFile = "remote_config.json";
    static constexpr const char* kNotificationsFile = "notifications.json";
};

}  // namespace platform
