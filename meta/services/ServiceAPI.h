#pragma once
// Starts the outside services when the game starts. The application controller creates it as a resolve
// target after every other life cycle, injects it and calls its Init last.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "framework/GameSystem/LifeCycles.h"

class AudioController;
class PlayerSystem;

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

    void VisitInjections(engine::Injector& injector) override;

    // Remote configuration, the analytics services and the first launch, the start-up user properties and
    // events, the return reminders, the advertising back end with its wiring, and the start count.
    void Init() override;
    void OnEnterLobby() override {}
    void OnApplicationUpdate() override {}
    void OnGamePlayUpdate() override {}
    void OnUnPauseGamePlayUpdate() override {}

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
    // Registers the defaults, fetches and applies "Camera_Type", "InterstitialCD", "PP_SongBadge" and
    // "PP_AdProvider".
    void RemoteConfig();

    // Push messaging: the token goes to the cloud save; the log names it without its value.
    static void OnTokenReceived(const std::string& token);
    static void OnMessageReceived(const std::string& from);

private:
    engine::ConnectionList adEvents_;
};
