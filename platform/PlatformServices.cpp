/*
 * Keeps one process-wide set of service objects and hands out plain pointers into it. Open fills
 * the set, Close empties it, and the accessors only read it, so they give null before the first
 * Open and again after Close. The set keeps ownership: a pointer got from an accessor dangles
 * after the next Open or Close and has to be fetched anew.
 */
#include "platform/PlatformServices.h"

#include <filesystem>

namespace platform {
namespace {

struct Installed {
    std::unique_ptr<AnalyticsLog> analytics;
    std::unique_ptr<AnalyticsLog> engineAnalytics;
    std::unique_ptr<AnalyticsLog> attribution;
    std::unique_ptr<NativePlugin> native;
    std::unique_ptr<AdNetwork> ads;
    std::unique_ptr<RemoteConfig> remote;
    std::unique_ptr<LocalNotifications> notifications;
    std::unique_ptr<DeviceInfo> device;
    std::unique_ptr<PushMessaging> push;
};

// Built on the first call, so an accessor used before Open finds an empty set.
Installed& State() {
    static Installed installed;
    return installed;
}

}  // namespace

void PlatformServices::Open(const std::string& dataFolder) {
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    auto folder = std::filesystem::path(dataFolder);
    auto& s = State();
    // Destroys the previous set before the file is moved and the new objects are made, so old and
    // new logs never share a path.
    s = Installed{};
    // The cap is 4 << 20 = 4194304 bytes: a file of exactly that size stays, one byte more moves
    // it. With no file yet, file_size sets ec and the move is skipped; a failed rename is ignored
    // and the file stays in place.
    const std::string analyticsPath = (folder / kAnalyticsFile).string();
    // Events are only ever appended: a file grown past its cap starts over at this run, the last one kept.
    if (const auto size = std::filesystem::file_size(analyticsPath, ec); !ec && size > kAnalyticsFileCap)
        std::filesystem::rename(analyticsPath, analyticsPath + ".1", ec);
    s.analytics = std::make_unique<AnalyticsLog>(analyticsPath, "firebase");
    s.engineAnalytics = std::make_unique<AnalyticsLog>(analyticsPath, "engine");
    s.attribution = std::make_unique<AnalyticsLog>(analyticsPath, "appsflyer");
    s.native = std::make_unique<NativePlugin>();
    s.ads = std::make_unique<AdNetwork>();
    s.remote = std::make_unique<RemoteConfig>((folder / kRemoteConfigFile).string());
    s.notifications = std::make_unique<LocalNotifications>((folder / kNotificationsFile).string());
    s.device = std::make_unique<DeviceInfo>(dataFolder);
    s.push = std::make_unique<PushMessaging>(PushMessaging::GenerateToken());
}

void PlatformServices::Close() { State() = Installed{}; }

AnalyticsLog* PlatformServices::Analytics() { return State().analytics.get(); }
AnalyticsLog* PlatformServices::EngineAnalytics() { return State().engineAnalytics.get(); }
AnalyticsLog* PlatformServices::Attribution() { return State().attribution.get(); }
NativePlugin* PlatformServices::Native() { return State().native.get(); }
AdNetwork* PlatformServices::Ads() { return State().ads.get(); }
RemoteConfig* PlatformServices::Remote() { return State().remote.get(); }
LocalNotifications* PlatformServices::Notifications() { return State().notifications.get(); }
DeviceInfo* PlatformServices::Device() { return State().device.get(); }
PushMessaging* PlatformServices::Push() { return State().push.get(); }

}  // namespace platform
