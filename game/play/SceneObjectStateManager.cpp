/*
 * Builds the lobby and game scenery under one root and shows one or the other from the application
 * state and the play's result step. Create leaves the lobby visible; later each lobby entry, or a
 * direct call, works the visibility out anew. The smaller classes at the end do a similar switch
 * between mobile and desktop objects.
 */
#include "game/play/SceneObjectStateManager.h"

#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Injector.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/features/VertexColorOverride.h"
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
    // Without a controller the lobby counts as the state, so the scenery also works before the
    // application runs.
    const bool lobby = !app || app->CurrentApplicationState() == ApplicationController::ApplicationState::Lobby;
    // The controller never derives Result itself: the play says when it is in its result step.
    const bool result = (app && app->CurrentGameState() == ApplicationController::GameState::Result) ||
                        (mainGamePlayData && mainGamePlayData->isInResult());
    const bool gaming = app && app->CurrentApplicationState() == ApplicationController::ApplicationState::Gaming;
    // The result step wins over gaming, so the two roots are not shown together by it. In a state
    // that is neither lobby, gaming nor result both are hidden. Either reference may be unset.
    if (lobbyObj) lobbyObj->SetActive(lobby || result);
    if (gameObj) gameObj->SetActive(gaming && !result);
}

SceneObjectStateManager* SceneObjectStateManager::Create(engine::World& world, engine::Transform* parent) {
    engine::GameObject* root = world.CreateGameObject("SceneObjectStateManager", parent);
    auto* manager = root->AddComponent<SceneObjectStateManager>();
    // Whatever hangs under these two roots is shown and hidden with them, so new scenery only
    // needs the right parent.
    engine::GameObject* lobby = world.CreateGameObject("LobbyScenery", root->transform());
    engine::GameObject* game = world.CreateGameObject("GameScenery", root->transform());
    manager->lobbyObj = engine::Ref<engine::GameObject>(lobby);
    manager->gameObj = engine::Ref<engine::GameObject>(game);
    // The lobby's rider stands a little in front of the camera's rest place.
    engine::GameObject* preview = world.CreateGameObject("PlayerSkinPreview", lobby->transform());
    preview->transform()->SetLocalPosition({0.f, -0.6f, 3.f});
    manager->playerSkinPreview = engine::Ref<engine::GameObject>(preview);
    // Behind the lobby's rider: a star field over a floor grid, in the lobby's bloom colour.
    const engine::Color tint = EnvironmentController::lobbyBloomColor;
    struct Layer {
        const char* name;
        engine::Vector3 position, scale;
        float brightness;
    };
    for (const Layer& l : {Layer{"SceneryStars", {0.f, 20.f, 120.f}, {120.f, 60.f, 1.f}, 1.f},
                           Layer{"SceneryGrid", {0.f, -2.2f, 60.f}, {80.f, 1.f, 140.f}, 0.45f}}) {
        engine::GameObject* go = world.CreateGameObject(l.name, lobby->transform());
        go->transform()->SetLocalPosition(l.position);
        go->transform()->SetLocalScale(l.scale);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        // The layer's name is also the key of its mesh, so renaming a layer changes what it draws.
        r->mesh = l.name;
        r->color = {l.brightness, l.brightness, l.brightness, 1.f};
        // The glow is 0.3 of the tint for both layers; the brightness dims only the base colour,
        // to 0.45 for the grid.
        r->emission = {tint.r * 0.3f, tint.g * 0.3f, tint.b * 0.3f, 1.f};
        // The shared meshes take the lobby's colour as their own vertex colour.
        auto* tinted = go->AddComponent<VertexColorOverride>();
        tinted->vertexColor = {tint.r, tint.g, tint.b, 1.f};
        // Only the grid takes the floor's material and layer. The string_view compares the text,
        // where two plain char pointers would compare addresses.
        if (std::string_view(l.name) == "SceneryGrid") {
            r->material = EnvironmentController::FloorMaterial();
            go->SetLayer(EnvironmentController::kFloorLayer);
        }
    }
    // Matches what UpdateSceneObjectState gives in the lobby, so the first frame is right even
    // before a lobby entry.
    game->SetActive(false);
    return manager;
}

bool PlatformSwitchController::isMobile() { return engine::Application::isMobilePlatform(); }

void PlatformSwitchObj::SwitchPlatformObject() {
    const bool mobile = PlatformSwitchController::isMobile();
    // An entry may have just one of its two variants; the unset one is skipped, and the object is
    // then simply hidden on the other platform.
    for (auto& o : platformObjs) {
        if (o.mobile) o.mobile->SetActive(mobile);
        if (o.pc) o.pc->SetActive(!mobile);
    }
}
