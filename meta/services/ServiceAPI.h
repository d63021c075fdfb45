#pragma once
// Starts the outside services when the game starts. The application controller creates it as a resolve
// target after every other life cycle, injects it and calls its Init last. Init runs the start-up steps in
// their fixed order; a step that fails is logged and the next one still runs, so a broken service never
// costs the game its ads, tutorial mode, note hints or start count.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "framework/GameSystem/LifeCycles.h"

class AudioController;
class PlayerSystem;

struct ServiceLinks {
    std::string facebook = "https://tuneway.example/community/facebook";
    std::string twitter = "https://tuneway.example/community/twitter";
    std::string discord = "https://tuneway.example/community/discord";
    std::string googleForm = "https://tuneway.example/feedback";
};

class ServiceAPI : public engine::Object, public ZelkorGames::GameSystem::IApplicationLifeCycle {
public:
    AudioController* audioController = nullptr;
    PlayerSystem* playerSystem = nullptr;

    static inline std::string channel = "1024";
    static constexpr const char* PP_TutorialTesting = "PP_TutorialTesting";
    static constexpr const char* PP_NoteBehavourTesting = "PP_NoteBehavourTesting";
    static constexpr const char* PP_GAMESERVICE = "auto_login_gameservice";
    static constexpr int notificationSecondDayId = 22222;
    static constexpr int notificationSevenDayId = 77777;
    static constexpr const char* PP_SongBadge = "PP_SongBadge";
    static constexpr const char* PP_AdProvider = "PP_AdProvider";

    // Where the four outside links lead: settings, with the studio's own pages by default.
    using Links = ServiceLinks;
    static inline Links links;

    ~ServiceAPI() override;
    void VisitInjections(engine::Injector& injector) override;

    // The start-up sequence; returns at its first wait, the rest runs on the main thread.
    void Init() override;
    void OnEnterLobby() override {}
    void OnApplicationUpdate() override {}
    void OnGamePlayUpdate() override {}
    void OnUnPauseGamePlayUpdate() override {}
    // The running sequence (tests await it).
    const engine::Task<>& StartUp() const { return startUp_; }

    // The dependency check, the push-messaging subscription and the remote configuration.
    engine::Task<> CheckFirebaseAbaiity();
    // Attaches the analytics services once per run: every event goes to the analytics service and then to
    // the engine's analytics, every user property to the analytics service. A failing service is logged and
    // the others still get the event.
    void RegisterAnalyticsImpl();
    // "Ram", "is_firstopen", "os", "network_type", "version", "country_id", "a/b_test".
    void LogUserProperty();
    // Megabytes / 2048 with one decimal, then "G".
    static std::string GroupRam(int ramSize);
    // The channel and the two return reminders, 24 and 144 hours from now; failures are swallowed.
    void MakeNotification();
    void SetupAdFactory();
    // Registers the defaults and returns; fetching and applying follow on the main thread.
    void RemoteConfig();
    // Applies what the remote configuration holds now.
    void ApplyRemoteConfig();
    void RemoteMessage();

    // Push messaging: the token goes to the cloud save; the log names it without its value.
    static void OnTokenReceived(const std::string& token);
    static void OnMessageReceived(const std::string& from);

    // Sign-in to the social platform; without `forceLogin` only while automatic sign-in is on.
    static void SignInSocialPlatform(bool forceLogin);
    // True when "auto_login_gameservice" is 0 or absent.
    static bool GAMESERVICE();
    static void SetGAMESERVICE(bool value);
    // Waits up to ten seconds for the local user's picture, then raises the player's icon event.
    static engine::Routine LoadGooglePlayAvatar();

    static void OpenFacebook();
    static void OpenTwitter();
    static void OpenDiscord();
    static void OpenGoogleForm();

    int ABTesting();
    void DeferredDeeplinkCallback(const std::map<std::string, std::string>& data);

protected:
    // Runs one named step of the start-up; a failure is logged and swallowed.
    virtual void RunStep(std::string_view name, const std::function<void()>& step);

private:
    engine::Task<> Run();

    engine::Task<> startUp_;
    engine::ConnectionList adEvents_;
    engine::Connection tokenConnection_, messageConnection_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
