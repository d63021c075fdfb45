#pragma once
// The outside-service stand-ins of this run. app/ opens them over the data folder at boot; tests open them
// over a folder of their own. Until Open, every accessor gives null and the fronts behave as on a device
// without that service.
#include <memory>
#include <string>

#include "platform/ads/AdNetwork.h"
#include "platform/analytics/AnalyticsLog.h"
#include "platform/native/NativePlugin.h"
#include "platform/remoteconfig/RemoteConfig.h"

namespace platform {

class PlatformServices {
public:
    // The analytics file "analytics.jsonl" and the remote configuration "remote_config.json" live in
    // `dataFolder` (created when missing). Reopening replaces every stand-in with a fresh one.
    static void Open(const std::string& dataFolder);
    static void Close();

    static AnalyticsLog* Analytics();
    static NativePlugin* Native();
    static AdNetwork* Ads();
    static RemoteConfig* Remote();

    static constexpr const char* kAnalyticsFile = "analytics.jsonl";
    static constexpr const char* kRemoteConfigFile = "remote_config.json";
};

}  // namespace platform
