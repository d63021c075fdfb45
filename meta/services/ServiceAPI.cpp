#include "meta/services/ServiceAPI.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include <nlohmann/json.hpp>

#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "game/audio/AudioController.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "meta/ads/AdFactory.h"
#include "meta/ads/ApplovinAdManager.h"
#include "meta/ads/VIPManager.h"
#include "meta/economy/PlayerSystem.h"
#include "meta/services/AnalyticsManager.h"
#include "platform/PlatformServices.h"

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;

namespace {

// The ad units of the simulated network; a real network's ids come from the build's configuration.
constexpr const char* kAdAppId = "";
constexpr const char* kDefaultRewarded = "default_rewarded";
constexpr const char* kDefaultInterstitial = "default_interstitial";
constexpr const char* kDefaultBanner = "default_banner";

}  // namespace

void ServiceAPI::VisitInjections(engine::Injector& injector) {
    injector.Field(audioController);
    injector.Field(playerSystem);
}

void ServiceAPI::Init() {
    RemoteConfig();
    RegisterAnalyticsImpl();
    SetupAdFactory();
}

void ServiceAPI::RegisterAnalyticsImpl() {
    AnalyticsManager::LogUserPropertiesImpl = [](const std::string& name, const std::string& value) {
        try {
            if (auto* log = platform::PlatformServices::Analytics()) log->SetUserProperty(name, value);
        } catch (...) {
        }
    };
    AnalyticsManager::LogCustomEventImpl = [](const std::string& name, const AnalyticsParameters& parameters) {
        try {
            if (auto* log = platform::PlatformServices::Analytics()) log->LogEvent(name, parameters);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Try log to firebase faild : ") + e.what());
        }
    };
    AnalyticsManager::IsInit = true;
}

void ServiceAPI::SetupAdFactory() {
    AdFactory::FixedLoadingTime = 0.25f;
    AdFactory::Instance()->Init(
        std::make_shared<ApplovinAdManager>(kAdAppId, kDefaultRewarded, kDefaultInterstitial, kDefaultBanner));
}

void ServiceAPI::RemoteConfig() {
    auto* remote = platform::PlatformServices::Remote();
    if (!remote) return;
    remote->SetDefaults({{"Camera_Type", "Default"},
                         {"InterstitialCD", 30},
                         {"IsInvincibleWhileEasy", "true"},
                         {PP_SongBadge, "[]"},
                         {PP_AdProvider, 0}});
    remote->FetchAndActivate();
    engine::PlayerPrefs::SetString("Camera_Type", remote->GetValue("Camera_Type").StringValue());
    // Remote numbers are outside input: keep them inside the stored types' ranges.
    double cd = remote->GetValue("InterstitialCD").DoubleValue();
    VIPManager::SetInterstitialCD(static_cast<float>(std::clamp(cd, -3.4e38, 3.4e38)));
    PlayerPrefsProvider::SetString(PP_SongBadge, remote->GetValue(PP_SongBadge).StringValue());
    std::int64_t provider = remote->GetValue(PP_AdProvider).LongValue();
    engine::PlayerPrefs::SetInt(PP_AdProvider, static_cast<std::int32_t>(std::clamp<std::int64_t>(provider, INT32_MIN, INT32_MAX)));
}
