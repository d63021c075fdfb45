#pragma once
// Switches the lobby scenery and the game scenery with the application state (on the result page the lobby
// scenery shows and the game scenery hides), and shows the mobile or the desktop variant of scene objects.
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/GameSystem/LifeCycles.h"

namespace engine {
class World;
}
class MainGamePlayData;

class SceneObjectStateManager : public ZelkorGames::GameSystem::SceneLifeCycle {
public:
    engine::Ref<engine::GameObject> lobbyObj;
    engine::Ref<engine::GameObject> gameObj;
    // The lobby's skin preview (the rider shown in the lobby).
    engine::Ref<engine::GameObject> playerSkinPreview;
    // Filled by injection: the play tells when it is in its result step.
    MainGamePlayData* mainGamePlayData = nullptr;

    void Init() override {}
    void VisitInjections(engine::Injector& injector) override;
    void OnEnterLobby() override;
    void UpdateSceneObjectState();

    // The manager with a lobby root and a game root under it (under `parent` when given).
    static SceneObjectStateManager* Create(engine::World& world, engine::Transform* parent = nullptr);
};

class PlatformSwitchController : public ZelkorGames::GameSystem::SceneLifeCycle {
public:
    struct PlatformObj {
        engine::Ref<engine::GameObject> mobile;
        engine::Ref<engine::GameObject> pc;
    };
    static inline bool isMobileEditorTest = true;
    static bool isMobile();
    void Init() override {}
};

class PlatformSwitchObj : public engine::Cloneable<PlatformSwitchObj> {
public:
    std::vector<PlatformSwitchController::PlatformObj> platformObjs;
    void Awake() override { SwitchPlatformObject(); }
    void SwitchPlatformObject();
};
