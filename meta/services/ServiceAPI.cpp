/*
 * Runs the start-up of the outside services and connects their events to the game. Init keeps the
 * task made by Run, which waits for the push service's dependency check and then attaches
 * analytics, reports user properties, schedules notifications and sets up ads, each in its own
 * RunStep so that one failure does not stop the next. Remote settings are fetched and applied
 * later through the main-thread dispatcher. Work that resumes later and uses this object first
 * checks a weak copy of alive_. Sign-in, links, the tutorial group and deep-link data are separate
 * calls outside that sequence.
 */
#include "meta/services/ServiceAPI.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <cstdint>
#include <exception>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/World.h"
#include "game/audio/AudioController.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/Utility/CoroutineManager.h"
#include "framework/Utility/GlobalTimer.h"
#include "framework/Utility/MainThreadDispatcher.h"
#include "framework/Utility/Utility.h"
#include "game/play/NoteBehaviour.h"
#include "game/play/Player.h"
#include "meta/ads/AdFactory.h"
#include "meta/ads/ApplovinAdManager.h"
#include "meta/ads/AppOpenAdManagerBehaviour.h"
#include "meta/ads/VIPManager.h"
#include "meta/economy/PlayerSystem.h"
#include "meta/services/AnalysicDefine.h"
#include "meta/services/AnalyticsManager.h"
#include "meta/services/CloudSaveAndAuthManager.h"
#include "meta/services/ServiceIds.h"
#include "meta/tutorial/TutorialManager.h"
#include "platform/PlatformServices.h"
#include "platform/localization/Localization.h"
#include "platform/social/SocialPlatform.h"
#include "platform/web/WebView.h"
#include "viewsystem/ViewController.h"

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;

namespace {

using platform::PlatformServices;

// The page an ad request reports: its analytics tag up to the first "_".
std::string PageOf(const std::string& analysicData) { return analysicData.substr(0, analysicData.find('_')); }

// Covers the game while an ad is on screen. The volume is set before the view check, so the sound
// goes off and back to 1 even when there is no view controller.
void LazyLoading(bool show) {
    if (auto* audio = engine::audio::AudioEngine::Main()) audio->SetListenerVolume(show ? 0.f : 1.f);
    auto* view = ZelkorGames::ViewSystem::ViewController::Instance.get();
    if (!view) return;
    if (show) view->ShowOverlayViewPage("LazyLoading");
    else view->LeaveOverlayViewPage("LazyLoading");
}

// An exception from the sink ends here as a log line, so the caller goes on and the second
// analytics service still gets the event.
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

ServiceAPI::~ServiceAPI() = default;

void ServiceAPI::VisitInjections(engine::Injector& injector) {
    injector.Field(audioController);
    injector.Field(playerSystem);
}

void ServiceAPI::Init() { startUp_ = Run(); }

// Catches only what is thrown during the call itself. What a task throws later comes out at its
// co_await, which is why Run has a separate try block around the first wait.
void ServiceAPI::RunStep(std::string_view name, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("[ServiceAPI] Start-up step {} failed: {}", name, e.what()));
    } catch (...) {
        engine::Log::Error(fmt::format("[ServiceAPI] Start-up step {} failed", name));
    }
}

engine::Task<> ServiceAPI::Run() {
    // The sequence outlives no services object: after each wait it checks that its object is still there.
    std::weak_ptr<int> alive = alive_;
    // Declared outside the step because it is awaited after the step has returned. If creating the
    // task threw, it stays invalid and the wait is skipped.
    engine::Task<> firebase;
    RunStep("CheckFirebaseAbaiity", [&] { firebase = CheckFirebaseAbaiity(); });
    if (firebase.Valid()) {
        try {
            co_await std::move(firebase);
        } catch (const std::exception& e) {
            engine::Log::Error(fmt::format("[ServiceAPI] Start-up step CheckFirebaseAbaiity failed: {}", e.what()));
        }
        // Checked after a failed wait as well, since the object may have gone in the meantime and
        // the steps below use it.
        if (alive.expired()) co_return;
    }
    // Has to come before the steps that log, because the handlers attached here pass their events
    // and properties on to the services.
    RunStep("RegisterAnalyticsImpl", [this] { RegisterAnalyticsImpl(); });
    RunStep("LogUserProperty", [this] { LogUserProperty(); });
    RunStep("AppTime", [] {
        AnalyticsManager::StoreLaunchTimeIfAbsent();
        AppOpenAdManagerBehaviour::AppTime = ZelkorGames::GlobalTimer::CurrentTimeStamp();
    });
    RunStep("app_start", [] { AnalyticsManager::LogCustomEvent(AnalysicDefine::Event::app_start, {}); });
    // Without a device service the memory size counts as 0 and the event reports "0.0G".
    RunStep("Ram", [] {
        auto* device = PlatformServices::Device();
        AnalyticsManager::LogCustomEvent(AnalysicDefine::Event::Ram,
                                         {{AnalysicDefine::EventParameters::Ram, GroupRam(device ? device->SystemMemorySize() : 0)}});
    });
    RunStep("MakeNotification", [this] { MakeNotification(); });
    RunStep("SetupAdFactory", [this] { SetupAdFactory(); });
    // ABTesting writes the same setting for groups 1 and 2, so whichever of the two runs last
    // decides.
    RunStep("SetIsSimpleTutorial", [] { TutorialManager::SetIsSimpleTutorial(true); });
    RunStep("IsIndicateNextNote", [] { NoteBehaviour::SetIsIndicateNextNote(true); });
    RunStep("CountPlayTimes", [] { AnalyticsManager::CountPlayTimes(); });
}

engine::Task<> ServiceAPI::CheckFirebaseAbaiity() {
    std::weak_ptr<int> alive = alive_;
    auto* push = PlatformServices::Push();
    // Without a push service there is nothing to await and the status is UnavailableMissing, which
    // is logged like any other failed check.
    const platform::DependencyStatus status =
        push ? co_await push->CheckAndFixDependenciesAsync() : platform::DependencyStatus::UnavailableMissing;
    if (alive.expired()) co_return;
    if (status != platform::DependencyStatus::Available)
        engine::Log::Error(fmt::format("Could not resolve all Firebase dependencies: {}", platform::DependencyStatusName(status)));
    // Both steps run whatever the status is. RemoteMessage returns by itself without a push
    // service, and the remote configuration comes from a different service.
    RunStep("RemoteMessage", [this] { RemoteMessage(); });
    RunStep("RemoteConfig", [this] { RemoteConfig(); });
}

void ServiceAPI::RemoteMessage() {
    auto* push = PlatformServices::Push();
    if (!push) return;
    // The two handlers are static and capture nothing, so they hold no pointer to this object.
    tokenConnection_ = push->SubscribeTokenReceived([](const std::string& token) { OnTokenReceived(token); });
    messageConnection_ = push->SubscribeMessageReceived([](const std::string& from) { OnMessageReceived(from); });
}

void ServiceAPI::RegisterAnalyticsImpl() {
    // A second start-up in one run (after a cloud-save restore) must not attach the services twice.
    if (AnalyticsManager::IsInit) return;
    // The handler already set is copied and called first, so it keeps working. The lambda must
    // capture this copy by value: calling the static member from inside would make the lambda call
    // itself without end.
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
    // Set only once both handlers are in place; the check at the top relies on it to keep a second
    // run from wrapping them again, which would send each event twice.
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
        // Has its own try block, so a failure to create the channel does not keep the reminders
        // below from being replaced.
        notifications->Initialize({{"ChannelId", "Default Game Channel", "Generic notifications"}});
    } catch (...) {
    }
    try {
        // Removing the old reminders first means every start-up moves both dates on: a player who
        // comes back within 24 hours does not see the earlier second-day message.
        notifications->Cancel(notificationSecondDayId);
        notifications->Cancel(notificationSevenDayId);
        const auto now =
            ZelkorGames::GameSystem::Utility::GetInstantFromTimeStamp(ZelkorGames::GlobalTimer::CurrentTimeStamp());
        const std::string title = platform::Localization::GetTranslation("Backend/STORE_SUBTITLE");
        const std::string body = platform::Localization::GetTranslation("Notification_SecondDay");
        notifications->Schedule({notificationSecondDayId, title, body, "ChannelId", now + std::chrono::hours(24)});
        // 144 hours are six full days, which is the seventh day when today counts as the first.
        // Both reminders share one title and body.
        notifications->Schedule({notificationSevenDayId, title, body, "ChannelId", now + std::chrono::hours(144)});
    } catch (...) {
    }
}

void ServiceAPI::SetupAdFactory() {
    AdFactory::FixedLoadingTime = 0.25f;
    AdFactory* front = AdFactory::Instance();
    // The ad manager must be in place before the load calls below, which go through this front.
    front->Init(std::make_shared<ApplovinAdManager>(ServiceIds::Ads::AppLovinId(), ServiceIds::Ads::AppLovinDefaultReward(),
                                                    ServiceIds::Ads::AppLovinDefaultInstatial(),
                                                    ServiceIds::Ads::AppLovinDefaultBanner()));
    // Connections from an earlier setup are dropped before new ones are added; otherwise one ad
    // would run its handlers twice after a second start-up.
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
            // A closed or failed ad is not counted as a success event.
            if (result != RewardResult::Success) return;
            const char* name = type == AdType::Reward         ? AnalysicDefine::Event::adv_show_success
                               : type == AdType::Interstitial ? AnalysicDefine::Event::adi_show_success
                                                              : nullptr;
            // An ad tag such as "shop_double_coins" reports the page "shop"; a tag without "_" is
            // reported whole. Types other than reward and interstitial leave the name null and log
            // nothing.
            if (name) AnalyticsManager::LogCustomEvent(name, {{AnalysicDefine::EventParameters::page, PageOf(analysicData)}});
        });
    // Rewarded ads use the adv_ events and interstitials the adi_ ones, here when a show is
    // requested and below when the ad is really displayed.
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
    // Set before the fetch, so that ApplyRemoteConfig finds a usable value for each key even when
    // the fetch brings nothing.
    remote->SetDefaults({{"Camera_Type", "Default"},
                         {"InterstitialCD", 30},
                         {"IsInvincibleWhileEasy", "true"},
                         {PP_SongBadge, "[]"},
                         {PP_AdProvider, 0}});
    // Fetching and applying follow on later frames; start-up does not wait for them.
    ZelkorGames::MainThreadDispatcher::Instance();
    // The queued functions hold a plain this, which may be gone when they run. The weak copy tells
    // them so, and both check it before doing anything.
    std::weak_ptr<int> alive = alive_;
    ZelkorGames::MainThreadDispatcher::Enqueue([this, alive] {
        if (alive.expired()) return;
        if (auto* r = platform::PlatformServices::Remote()) r->FetchAndActivate();
        // Queued from inside the first function, so it runs after the fetch has been started. It
        // applies whatever values the service holds by then, which may still be the defaults.
        ZelkorGames::MainThreadDispatcher::Enqueue([this, alive] {
            if (alive.expired()) return;
            try {
                ApplyRemoteConfig();
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("[ServiceAPI] The remote configuration could not be applied: ") + e.what());
            }
        });
    });
}

// Copies the five remote values to the places the game reads them from: the saved preferences,
// VIPManager and Player. Camera type, interstitial time and invincibility are also reported as
// user properties; the song badge and the ad provider are only stored.
void ServiceAPI::ApplyRemoteConfig() {
    auto* remote = platform::PlatformServices::Remote();
    if (!remote) return;
    const std::string camera = remote->GetValue("Camera_Type").StringValue();
    engine::PlayerPrefs::SetString("Camera_Type", camera);
    AnalyticsManager::LogUserProperties("Camera_Type", camera);
    // Remote numbers are outside input: keep them inside the stored types' ranges.
    const double cd = std::clamp(remote->GetValue("InterstitialCD").DoubleValue(), -3.4e38, 3.4e38);
    VIPManager::SetInterstitialCD(static_cast<float>(cd));
    // The nearest whole number, a half to the even neighbour.
    AnalyticsManager::LogUserProperties("InterstitialCD", fmt::format("{:.0f}", std::nearbyint(cd)));
    const std::string invincible = remote->GetValue("IsInvincibleWhileEasy").StringValue();
    Player::SetIsInvincibleWhileEasy(invincible);
    AnalyticsManager::LogUserProperties("IsInvincibleWhileEasy", invincible);
    PlayerPrefsProvider::SetString(PP_SongBadge, remote->GetValue(PP_SongBadge).StringValue());
    std::int64_t provider = remote->GetValue(PP_AdProvider).LongValue();
    // A 64-bit value outside the 32-bit range is held at the nearest end: 5000000000 is stored as
    // 2147483647 instead of wrapping to an unrelated number.
    engine::PlayerPrefs::SetInt(PP_AdProvider, static_cast<std::int32_t>(std::clamp<std::int64_t>(provider, INT32_MIN, INT32_MAX)));
}

// The stored number is inverted: 0 means on and 1 means off. A missing entry reads as 0, so a new
// player starts with automatic sign-in enabled.
bool ServiceAPI::GAMESERVICE() { return engine::PlayerPrefs::GetInt(PP_GAMESERVICE, 0) == 0; }
void ServiceAPI::SetGAMESERVICE(bool value) { engine::PlayerPrefs::SetInt(PP_GAMESERVICE, value ? 0 : 1); }

void ServiceAPI::SignInSocialPlatform(bool forceLogin) {
    // The stand-in needs no configuration: saved games, e-mail and tokens are what it always offers.
    if (!GAMESERVICE() && !forceLogin) return;
    platform::SocialPlatform::Authenticate(forceLogin, [](bool success) {
        // The result decides about later automatic attempts: after a failure they return early,
        // until a forced sign-in succeeds and switches them on again.
        SetGAMESERVICE(success);
        if (success) {
            // This callback has no object to run a routine on, so the shared coroutine runner
            // hosts it; without a runner the avatar is not waited for.
            if (auto* runner = ZelkorGames::CoroutineManager::Instance()) runner->StartRoutine(LoadGooglePlayAvatar());
            return;
        }
        engine::Log::Info("force signout user");
        try {
            platform::SocialPlatform::localUser().authenticated = false;
        } catch (...) {
        }
    });
}

engine::Routine ServiceAPI::LoadGooglePlayAvatar() {
    const auto& user = platform::SocialPlatform::localUser();
    (void)user.userName;
    (void)user.id;
    // Looks for the image once a second and gives up after ten waits, so this takes about ten
    // seconds at most. The wait uses real time, so a paused or slowed game does not stretch it.
    for (int waits = 0; !platform::SocialPlatform::localUser().image && waits < 10; ++waits)
        co_await engine::WaitForSecondsRealtime{1.f};
    auto* app = ZelkorGames::GameSystem::ApplicationController::Instance;
    // The event is sent even when the image never arrived, so listeners must be ready for a user
    // without one. Without an application controller or player system nothing is sent.
    if (auto* players = app ? app->GetDataAssetLifeCycle<PlayerSystem>() : nullptr) players->OnPlayerIconLoaded.Invoke();
}

namespace {
// Opens an address through a WebView component, which can only live on an object in a scene;
// without a current world the link is logged and dropped. Exceptions are logged too, so a button
// handler that calls this does not have to catch them.
void OpenLink(const std::string& url) {
    if (!engine::World::HasCurrent()) {
        engine::Log::Warning("[ServiceAPI] No scene to open a link from: " + url);
        return;
    }
    try {
        engine::World& world = engine::World::Current();
        // This object exists only to carry the web view for the call and is destroyed as soon as
        // the page has been shown.
        engine::GameObject* host = world.CreateGameObject("OpenURL");
        auto* view = host->AddComponent<platform::WebView>();
        view->Load(url);
        view->Show(0.f);
        world.Destroy(host);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[ServiceAPI] The link could not be opened: ") + e.what());
    }
}
}  // namespace

void ServiceAPI::OpenFacebook() { OpenLink(links.facebook); }
void ServiceAPI::OpenTwitter() { OpenLink(links.twitter); }
void ServiceAPI::OpenDiscord() { OpenLink(links.discord); }
void ServiceAPI::OpenGoogleForm() { OpenLink(links.googleForm); }

// Gives the player's test group and draws it on the first call only. The group is saved, so the
// same player keeps the same tutorial in later sessions.
int ServiceAPI::ABTesting() {
    const int stored = engine::PlayerPrefs::GetInt(PP_TutorialTesting, 0);
    // Group 1 gets the simple tutorial and group 2 does not; a stored group has to set this again
    // on each call.
    auto select = [](int group) {
        TutorialManager::SetIsSimpleTutorial(group == 1);
        return group;
    };
    if (stored == 1 || stored == 2) return select(stored);
    // Any other stored number is returned as it is, without a new draw and without touching the
    // tutorial setting.
    if (stored != 0) return stored;
    static std::mt19937 random{std::random_device{}()};
    // The draw covers 0 to 999 with both ends included. The 499 numbers from 501 to 999 give group
    // 1 and the 501 numbers from 0 to 500 give group 2, so the split is 49.9 to 50.1 percent.
    const int group = std::uniform_int_distribution<int>(0, 999)(random) > 500 ? 1 : 2;
    engine::PlayerPrefs::SetInt(PP_TutorialTesting, group);
    return select(group);
}

void ServiceAPI::DeferredDeeplinkCallback(const std::map<std::string, std::string>& data) {
    const std::string prefix = "===> DeferredDeeplinkCallback ---> ";
    // Returns a pointer into the caller's map, or null for a missing key, so every entry is
    // optional and no text is copied. The pointers are valid only as long as the map is.
    auto find = [&](const char* key) -> const std::string* {
        auto it = data.find(key);
        return it == data.end() ? nullptr : &it->second;
    };
    if (auto* v = find("clicked_tenjin_link")) {
        [[maybe_unused]] const bool clicked = *v == "true";
        engine::Log::Info(prefix + "clicked_tenjin_link: " + *v);
    }
    if (auto* v = find("is_first_session")) {
        [[maybe_unused]] const bool first = *v == "true";
        engine::Log::Info(prefix + "is_first_session: " + *v);
    }
    // Each row holds the key in the incoming data, the label for the log line and the name of the
    // user property. These three values are both logged and reported; the other entries are only
    // logged.
    const struct {
        const char* key;
        const char* label;
        const char* property;
    } ids[] = {{"ad_network", "adNetwork: ", "tenjin_ad_network"},
               {"campaign_id", "campaignId: ", "tenjin_campaignId"},
               {"advertising_id", "advertisingId: ", "tenjin_advertising_id"}};
    for (const auto& id : ids) {
        if (auto* v = find(id.key)) {
            engine::Log::Info(prefix + id.label + *v);
            AnalyticsManager::LogUserProperties(id.property, *v);
        }
    }
    if (auto* v = find("deferred_deeplink_url")) engine::Log::Info(prefix + "deferredDeeplink: " + *v);
}
