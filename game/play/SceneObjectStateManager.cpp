#include "game/play/SceneObjectStateManager.h"

#include "engine/core/Application.h"
#include "engine/core/Injector.h"
#include "engine/core/World.h"
#include "framework/GameSystem/ApplicationController.h"
#include "game/play/EnvironmentController.h"
#include "game/play/MainGamePlayData.h"

using ZelkorGames::GameSystem::ApplicationController;

void SceneObjectStateManager::VisitInjections(engine::Injector& injector) { injector.Field(mainGamePlayData); }

void SceneObjectStateManager::OnEnterLobby() {
    EnvironmentController::SetLobbyBloomColor();
    UpdateSceneObjectState();
}

void SceneObjectStateManager::UpdateSceneObjectState() {
    auto* app = ApplicationController::Instance;
    const bool lobby = !app || app->CurrentApplicationState() == ApplicationController::ApplicationState::Lobby;
    // The controller never derives Result itself: the play says when it is in its result step.
    const bool result = (app && app->CurrentGameState() == ApplicationController::GameState::Result) ||
                        (mainGamePlayData && mainGamePlayData->isInResult());
    const bool gaming = app && app->CurrentApplicationState() == ApplicationController::ApplicationState::Gaming;
    if (lobbyObj) lobbyObj->SetActive(lobby || result);
    if (gameObj) gameObj->SetActive(gaming && !result);
}

SceneObjectStateManager* SceneObjectStateManager::Create(engine::World& world, engine::Transform* parent) {
    engine::GameObject* root = world.CreateGameObject("SceneObjectStateManager", parent);
    auto* manager = root->AddComponent<SceneObjectStateManager>();
    engine::GameObject* lobby = world.CreateGameObject("LobbyScenery", root->transform());
    engine::GameObject* game = world.CreateGameObject("GameScenery", root->transform());
    manager->lobbyObj = engine::Ref<engine::GameObject>(lobby);
    manager->gameObj = engine::Ref<engine::GameObject>(game);
    // The lobby's rider stands a little in front of the camera's rest place.
    engine::GameObject* preview = world.CreateGameObject("PlayerSkinPreview", lobby->transform());
    preview->transform()->SetLocalPosition({0.f, -0.6f, 3.f});
    manager->playerSkinPreview = engine::Ref<engine::GameObject>(preview);
    game->SetActive(false);
    return manager;
}

bool PlatformSwitchController::isMobile() { return engine::Application::isMobilePlatform(); }

void PlatformSwitchObj::SwitchPlatformObject() {
    const bool mobile = PlatformSwitchController::isMobile();
    for (auto& o : platformObjs) {
        if (o.mobile) o.mobile->SetActive(mobile);
        if (o.pc) o.pc->SetActive(!mobile);
    }
}
