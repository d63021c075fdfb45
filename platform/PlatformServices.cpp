#include "platform/PlatformServices.h"

#include <filesystem>

namespace platform {
namespace {

struct Installed {
    std::unique_ptr<AnalyticsLog> analytics;
    std::unique_ptr<NativePlugin> native;
    std::unique_ptr<AdNetwork> ads;
    std::unique_ptr<RemoteConfig> remote;
};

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
    s.analytics = std::make_unique<AnalyticsLog>((folder / kAnalyticsFile).string());
    s.native = std::make_unique<NativePlugin>();
    s.ads = std::make_unique<AdNetwork>();
    s.remote = std::make_unique<RemoteConfig>((folder / kRemoteConfigFile).string());
}

void PlatformServices::Close() { State() = Installed{}; }

AnalyticsLog* PlatformServices::Analytics() { return State().analytics.get(); }
NativePlugin* PlatformServices::Native() { return State().native.get(); }
AdNetwork* PlatformServices::Ads() { return State().ads.get(); }
RemoteConfig* PlatformServices::Remote() { return State().remote.get(); }

}  // namespace platform
