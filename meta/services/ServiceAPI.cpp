#include "meta/services/ServiceAPI.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "game/audio/AudioController.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "framework/Utility/GlobalTimer.h"
#include "meta/ads/AdFactory.h"
#include "meta/ads/ApplovinAdManager.h"
#include "meta/ads/AppOpenAdManagerBehaviour.h"
#include "meta/ads/VIPManager.h"
#include "meta/economy/PlayerSystem.h"
#include "meta/services/AnalysicDefine.h"
#include "meta/services/AnalyticsManager.h"
#include "meta/services/CloudSaveAndAuthManager.h"
#include "meta/services/ServiceIds.h"
#include "platform/PlatformServices.h"
#include "platform/localization/Localization.h"
#include "viewsystem/ViewController.h"

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;

namespace {

using platform::PlatformServices;

// Stamps run 8 hours ahead of UTC; the instant a stamp stands for.
std::chrono::system_clock::time_point InstantOf(std::int32_t stamp) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(static_cast<std::int64_t>(stamp) - 8 * 3600));
}

// The page an ad request reports: its analytics tag up to the first "_".
std::string PageOf(const std::string& analysicData) { return analysicData.substr(0, analysicData.find('_')); }

void LazyLoading(bool show) {
    if (auto* audio = engine::audio::AudioEngine::Main()) audio->SetListenerVolume(show ? 0.f : 1.f);
    auto* view = ZelkorGames::ViewSystem::ViewController::Instance.get();
    if (!view) return;
    if (show) view->ShowOverlayViewPage("LazyLoading");
    else view->LeaveOverlayViewPage("LazyLoading");
}

void FirebaseEvent(const std::string& name, const AnalyticsParameters& parameters) {
    engine::Log::Info("Log Firebase Event" + name);
    try {
        if (auto* sink = PlatformServices::Analytics()) sink->LogEvent(name, parameters);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Try log to firebase faild : ") + e.what());
    }
}

void EngineAnalyticsEvent(const std::string& name, const AnalyticsParameters& parameters) {
    engine::Log::Info("Log engine analytics event " + name);
    try {
        if (auto* sink = PlatformServices::EngineAnalytics()) sink->LogEvent(name, parameters);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Try log to engine analytics faild : ") + e.what());
    }
}

}  // namespace

void ServiceAPI::VisitInjections(engine::Injector& injector) {
    injector.Field(audioController);
    injector.Field(playerSystem);
}

void ServiceAPI::Init() {
    RemoteConfig();
    RegisterAnalyticsImpl();
    AnalyticsManager::StoreLaunchTimeIfAbsent();
    LogUserProperty();
    AppOpenAdManagerBehaviour::AppTime = ZelkorGames::GlobalTimer::CurrentTimeStamp();
    AnalyticsManager::LogCustomEvent(AnalysicDefine::Event::app_start, {});
    auto* device = PlatformServices::Device();
    AnalyticsManager::LogCustomEvent(AnalysicDefine::Event::Ram,
                                     {{AnalysicDefine::EventParameters::Ram, GroupRam(device ? device->SystemMemorySize() : 0)}});
    MakeNotification();
    SetupAdFactory();
    AnalyticsManager::CountPlayTimes();
}

void ServiceAPI::RegisterAnalyticsImpl() {
    // A second start-up in one run (after a cloud-save restore) must not attach the services twice.
    if (AnalyticsManager::IsInit) return;
    auto properties = AnalyticsManager::LogUserPropertiesImpl;
    AnalyticsManager::LogUserPropertiesImpl = [properties](const std::string& name, const std::string& value) {
        if (properties) properties(name, value);
        engine::Log::Info("Log user property " + name);
        try {
            if (auto* sink = PlatformServices::Analytics()) sink->SetUserProperty(name, value);
        } catch (...) {
        }
    };
    auto events = AnalyticsManager::LogCustomEventImpl;
    AnalyticsManager::LogCustomEventImpl = [events](const std::string& name, const AnalyticsParameters& parameters) {
        if (events) events(name, parameters);
        FirebaseEvent(name, parameters);
        EngineAnalyticsEvent(name, parameters);
    };
    AnalyticsManager::IsInit = true;
}

std::string ServiceAPI::GroupRam(int ramSize) {
    return fmt::format("{:.1f}G", static_cast<float>(ramSize) * (1.f / 2048.f));
}

void ServiceAPI::LogUserProperty() {
    namespace U = AnalysicDefine::UserProperty;
    auto* device = PlatformServices::Device();
    AnalyticsManager::LogUserProperties(U::Ram, GroupRam(device ? device->SystemMemorySize() : 0));
    AnalyticsManager::LogUserProperties(U::is_firstopen, std::to_string(AnalyticsManager::Is_FirstOpen()));
    AnalyticsManager::LogUserProperties(U::os, AnalyticsManager::GetOs());
    AnalyticsManager::LogUserProperties(U::network_type, AnalyticsManager::GetNetworkState());
    AnalyticsManager::LogUserProperties(U::version, engine::Application::version());
    AnalyticsManager::LogUserProperties(U::country_id, AnalyticsManager::Get2LetterISOCodeFromSystemLanguage());
    AnalyticsManager::LogUserProperties(U::ab_test, channel);
}

void ServiceAPI::MakeNotification() {
    auto* notifications = PlatformServices::Notifications();
    if (!notifications) return;
    try {
        notifications->Initialize({{"ChannelId", "Default Game Channel", "Generic notifications"}});
    } catch (...) {
    }
    try {
        notifications->Cancel(notificationSecondDayId);
        notifications->Cancel(notificationSevenDayId);
        const auto now = InstantOf(ZelkorGames::GlobalTimer::CurrentTimeStamp());
        const std::string title = platform::Localization::GetTranslation("Backend/STORE_SUBTITLE");
        const std::string body = platform::Localization::GetTranslation("Notification_SecondDay");
        notifications->Schedule({notificationSecondDayId, title, body, "ChannelId", now + std::chrono::hours(24)});
        notifications->Schedule({notificationSevenDayId, title, body, "ChannelId", now + std::chrono::hours(144)});
    } catch (...) {
    }
}

void ServiceAPI::SetupAdFactory() {
    AdFactory::FixedLoadingTime = 0.25f;
    AdFactory* front = AdFactory::Instance();
    front->Init(std::make_shared<ApplovinAdManager>(ServiceIds::Ads::AppLovinId(), ServiceIds::Ads::AppLovinDefaultReward(),
                                                    ServiceIds::Ads::AppLovinDefaultInstatial(),
                                                    ServiceIds::Ads::AppLovinDefaultBanner()));
    adEvents_.Clear();
    adEvents_ += front->OnBeforeAdShow.Connect([] { LazyLoading(true); });
    adEvents_ += front->OnAfterAdShow.Connect([] { LazyLoading(false); });
    front->LoadBannerAd();
    front->PreLoadRewardedAd({ServiceIds::Ads::AppLovinDefaultReward()}, AdManagerType::Main);
    front->PreLoadInterstitialAds(ServiceIds::Ads::AppLovinDefaultInstatial(), AdManagerType::Main);
    adEvents_ += front->OnAdClick.Connect([](AdType, const std::string& analysicData, const std::string&) {
        (void)PageOf(analysicData);
    });
    adEvents_ += front->OnAdResult.Connect(
        [](AdType type, RewardResult result, const std::string& analysicData, const std::string&) {
            if (result != RewardResult::Success) return;
            const char* name = type == AdType::Reward         ? AnalysicDefine::Event::adv_show_success
                               : type == AdType::Interstitial ? AnalysicDefine::Event::adi_show_success
                                                              : nullptr;
            if (name) AnalyticsManager::LogCustomEvent(name, {{AnalysicDefine::EventParameters::page, PageOf(analysicData)}});
        });
    adEvents_ += front->OnAdRequestToShow.Connect([](AdType type, const std::string&, const std::string&) {
        if (type == AdType::Interstitial) AnalyticsManager::LogCustomEvent(AnalysicDefine::Event::adi_should_show, {});
        else if (type == AdType::Reward) AnalyticsManager::LogCustomEvent(AnalysicDefine::Event::adv_should_show, {});
    });
    adEvents_ += front->OnAdImpress.Connect([](AdType type, const std::string&, const std::string&) {
        if (type == AdType::Interstitial) AnalyticsManager::LogCustomEvent(AnalysicDefine::Event::adi_show, {});
        else if (type == AdType::Reward) AnalyticsManager::LogCustomEvent(AnalysicDefine::Event::adv_show, {});
    });
}

void ServiceAPI::OnTokenReceived(const std::string& token) {
    // Whoever holds the token can message this device: it stays out of the log.
    engine::Log::Info("Received Registration Token: (" + std::to_string(token.size()) + " characters, not shown)");
    CloudSaveAndAuthManager::Instance()->FCM_Token = token;
}

void ServiceAPI::OnMessageReceived(const std::string& from) {
    engine::Log::Info("Received a new message from: " + from);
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
