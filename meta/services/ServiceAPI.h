#pragma once
// Starts the outside services when the game starts. The application controller creates it as a resolve
// target after every other life cycle, injects it and calls its Init last.
#include <string>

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

    // Remote configuration, the analytics service, then the advertising back end.
    void Init() override;
    void OnEnterLobby() override {}
    void OnApplicationUpdate() override {}
    void OnGamePlayUpdate() override {}
    void OnUnPauseGamePlayUpdate() override {}

    // Events and user properties go to the analytics service of the run.
    void RegisterAnalyticsImpl();
    void SetupAdFactory();
    // Registers the defaults, fetches and applies "Camera_Type", "InterstitialCD", "PP_SongBadge" and
    // "PP_AdProvider".
    void RemoteConfig();
};
