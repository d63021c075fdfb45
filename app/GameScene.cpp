#include "app/GameScene.h"

#include "app/SongSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "framework/GameSystem/ApplicationController.h"
#include "game/audio/AudioController.h"
#include "game/audio/BPMController.h"
#include "game/audio/GameSounds.h"
#include "game/audio/SimpleSFXPlayer.h"
#include "game/play/CameraController.h"
#include "game/play/EnvironmentController.h"
#include "game/play/GridHint.h"
#include "game/play/LevelManager.h"
#include "game/play/NoteBehaviour.h"
#include "game/play/NoteBehaviour_Path.h"
#include "game/play/NoteBehaviour_Soda.h"
#include "game/play/NoteBehaviour_Tap.h"
#include "game/play/PathRoad.h"
#include "game/play/PlayRenderFeatures.h"
#include "game/play/PlayServices.h"
#include "game/play/PlayWidgets.h"
#include "game/play/Player.h"
#include "game/play/SceneObjectStateManager.h"
#include "game/songs/SongSaveDataManager.h"
#include "game/songs/StoreSystem.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/economy/LuckyDrawSystem.h"
#include "meta/economy/MinerSystem.h"
#include "meta/economy/PlayerSkinData.h"
#include "meta/economy/PlayerSystem.h"
#include "meta/services/GifManager.h"
#include "meta/settings/SettingController.h"
#include "meta/tutorial/TutorialManager.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/features/VFXLevelSwitch.h"
#include "engine/render/ui/SpriteLibrary.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITemplate.h"
#include "ui/UIManager.h"
#include "ui/common/PressableButtons.h"
#include "ui/navigation/BackButtonController.h"
#include "ui/navigation/LoadingManager.h"
#include "ui/navigation/UI_NavSlide.h"
#include "viewsystem/ViewSystemLoader.h"

namespace {

using ZelkorGames::GameSystem::ApplicationController;

template <class T>
void LoadLifeCycle(GameSceneAssets& assets, const char* name) {
    try {
        if (auto asset = engine::AssetDatabase::LoadResource<T>(name)) assets.lifeCycles.push_back(std::move(asset));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The asset ") + name + " is unreadable: " + e.what());
    }
}

template <class T>
T* AddService(engine::World& world, engine::Transform* parent, const char* name) {
    return world.CreateGameObject(name, parent)->AddComponent<T>();
}

// A copy of the UI template assets/ui/<name>.json; a template that can't be built is logged and left out (null).
engine::GameObject* AddTemplate(engine::World& world, engine::Transform* parent, const char* name) {
    try {
        engine::GameObject* tmpl = engine::ui::UITemplate::Load(world, engine::Paths::InAssets(std::string("ui/") + name + ".json"),
                                                               engine::render::ui::SpriteLibrary::Shared().AssetResolver());
        engine::GameObject* copy = engine::ui::UITemplate::Instantiate(world, *tmpl, parent);
        copy->SetName(name);
        world.DestroyImmediate(tmpl);
        return copy;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The template ") + name + " can't be built: " + e.what());
    }
    return nullptr;
}

// The image of a template copy's child; null when either is missing.
engine::ui::Image* ImageIn(engine::GameObject* root, const char* child) {
    engine::Transform* t = root ? root->transform()->Find(child) : nullptr;
    return t ? t->gameObject()->GetComponent<engine::ui::Image>() : nullptr;
}

}  // namespace

void LoadGameSceneAssets(GameSceneAssets& assets) {
    assets.play.SetName("MainGamePlayData");
    assets.songs = LoadSongCatalogue();
    LoadLifeCycle<CurrencySystem>(assets, "CurrencySystem");
    LoadLifeCycle<PlayerSystem>(assets, "PlayerSystem");
    LoadLifeCycle<PlayerSkinData>(assets, "PlayerSkinData");
    LoadLifeCycle<MinerSystem>(assets, "MinerSystem");
    LoadLifeCycle<LuckyDrawSystem>(assets, "LuckyDrawSystem");
    LoadLifeCycle<StoreSystem>(assets, "StoreSystem");
}

void BuildGameScene(engine::World& world, engine::Scene& scene, GameSceneAssets& assets) {
    // Every button and toggle of every UI template sounds when pressed (through the audio output's effects).
    engine::ui::UITemplate::SetBuiltHook([press = GameSounds::Get("UIPress")](engine::GameObject& root) {
        SimpleSFXPlayer::AddPressSound(root, press);
    });
    engine::GameObject* controllerObject = world.CreateGameObject("ApplicationController", nullptr, &scene);
    controllerObject->SetActive(false);
    auto* controller = controllerObject->AddComponent<ApplicationController>();
    controller->gamePlayDatas = {&assets.play};
    if (assets.songs) controller->dataAssetLifeCycles.push_back(assets.songs.get());
    for (auto& asset : assets.lifeCycles)
        if (auto* lc = dynamic_cast<ZelkorGames::GameSystem::DataAssetLifeCycle*>(asset.get()))
            controller->dataAssetLifeCycles.push_back(lc);

    // Services of the scene.
    engine::Transform* services = world.CreateGameObject("Services", nullptr, &scene)->transform();
    auto* audio = AddService<AudioController>(world, services, "AudioController");
    BPMController* beat = AddService<BPMController>(world, services, "BPMController");
    AddService<SettingController>(world, services, "SettingController");
    auto* tutorial = AddService<TutorialManager>(world, services, "TutorialManager");
    // The play clip's viewpoints: behind the rider, beside it and from above.
    GifManager* gif = AddService<GifManager>(world, services, "GifManager");
    gif->cameraPresets = {
        {{0.f, 3.f, -6.f}, {15.f, 0.f, 0.f}, true}, {{-5.f, 2.f, 0.f}, {10.f, 90.f, 0.f}, true}, {{0.f, 8.f, -2.f}, {60.f, 0.f, 0.f}, false}};
    auto* uiManager = AddService<UIManager>(world, services, "UIManager");
    AddService<BackButtonController>(world, services, "BackButtonController");
    AddService<ButtonPlaceLog>(world, services, "ButtonPlaceLog");
    AddTemplate(world, services, "TransitionCover");
    // Lobby swipes between the navigation pages, and the hint at the screen's sides that follows them.
    AddService<UI_NavSlide>(world, services, "UI_NavSlide");
    AddTemplate(world, services, "NavSlideHint");

    // The play's scene: the scenery of a play shows only in the game, the lobby has its own backdrop.
    engine::Transform* level = world.CreateGameObject("Level", nullptr, &scene)->transform();
    SceneObjectStateManager* states = SceneObjectStateManager::Create(world, level);
    engine::Transform* game = states && states->gameObj ? states->gameObj->transform() : level;
    EnvironmentController::Create(world, game);
    // The screen's glows for tap notes and road rides, on a canvas under the pages.
    engine::GameObject* glows = AddTemplate(world, level, "GameGlow");
    LevelManager* levelManager = LevelManager::Create(world, level, ImageIn(glows, "TapGlow"), ImageIn(glows, "PathGlow"));
    Player* player = Player::CreatePlayer(world, game);
    // The nine target places in front of the rider.
    GridHintController::Create(world, game, player);
    AddPlayWidgets(world, states ? states->lobbyObj.get() : nullptr, game,
                   states ? states->playerSkinPreview.get() : nullptr, player, beat);
    CameraController* camera = CameraController::Create(world, level);
    if (camera && player) camera->SetFollowTarget(player->transform());

    // Sounds (assets/sounds, made by tools/sfxsynth). Hits go through the low-latency output, the rest through
    // the effect sources of the audio output.
    audio->defaultClip = GameSounds::Get("LobbyLoop");
    audio->sfxUIFail = GameSounds::Get("UIFail");
    audio->sfxWear = GameSounds::Get("Wear");
    if (levelManager) {
        levelManager->noteSfx = GameSounds::Get("NoteHit");
        levelManager->tapSfx = GameSounds::Get("TapHit");
        levelManager->missSfx = GameSounds::Get("Miss");
        levelManager->looseExplodeSFX = GameSounds::Get("Explosion");
        levelManager->hurtExplodeSFX = GameSounds::Get("HurtExplosion");
    }
    if (player) {
        player->sodaSFX = GameSounds::Get("Soda");
        player->pathHitSfx = GameSounds::Get("PathHit");
    }
    assets.play.continueSfx = GameSounds::Get("Continue");
    assets.play.crowdSfx = GameSounds::Get("Crowd");
    assets.play.fullComboSfx = GameSounds::Get("FullCombo");
    tutorial->missionCompleteSFX = GameSounds::Get("Reward");
    uiManager->sfxGetReward = GameSounds::Get("Reward");
    uiManager->transitionSound = GameSounds::Get("Transition");

    // The play clip's own camera on the recorder's viewpoint, a small picture with the game's mark in its
    // corner (on a layer only it draws), and the rider for the viewpoints that follow it.
    {
        engine::GameObject* eye = world.CreateGameObject("GifCamera", gif->transform());
        auto* clipCam = eye->AddComponent<engine::Camera>();
        if (engine::Camera* main = CameraController::mainCam()) {
            clipCam->fieldOfView = 55.f;
            clipCam->farClipPlane = main->farClipPlane;
            clipCam->backgroundColor = main->backgroundColor;
            clipCam->horizonColor = main->horizonColor;
            clipCam->fogDensity = main->fogDensity;
            main->cullingMask &= ~(1u << kClipOnlyLayer);
        }
        clipCam->targetTexture = std::make_shared<engine::RenderTexture>(216, 384);
        clipCam->targetTexture->name = "GifClip";
        gif->camera = clipCam;
        engine::GameObject* logo = world.CreateGameObject("GifLogo", eye->transform());
        logo->SetLayer(kClipOnlyLayer);
        logo->transform()->SetLocalScale({2.4f, 2.4f, 1.f});
        auto* mark = logo->AddComponent<engine::SpriteRenderer>();
        mark->sprite = "LogoRing";
        mark->color = {0.38f, 0.98f, 1.f, 0.9f};
        // Twenty units out the road and floors would hide it from most viewpoints.
        mark->overlay = true;
        gif->logoObject = logo->transform();
        if (player) gif->lookAtTarget = player->transform();
    }

    // The sparks where a flying coin or treasure lands, drawn by the interface above the flying effects.
    if (engine::GameObject* burst = AddTemplate(world, services, "TraceEndBurst"))
        if (engine::Transform* at = burst->transform()->Find("Burst"))
            uiManager->traceParticleEndVFX = engine::Ref<engine::ParticleSystem>(at->gameObject()->GetComponent<engine::ParticleSystem>());

    // The page transition: its sweep over the screen and a burst of sparks in front of the game camera.
    if (engine::GameObject* sweep = AddTemplate(world, services, "UITransition"))
        uiManager->transitionAnimatinoCon = engine::Ref<engine::ui::Animator>(sweep->GetComponent<engine::ui::Animator>());
    if (engine::Camera* main = CameraController::mainCam()) {
        engine::GameObject* sparks = world.CreateGameObject("TransitionParticle", main->transform());
        sparks->transform()->SetLocalPosition({0.f, 0.f, 3.f});
        auto* burst = sparks->AddComponent<engine::ParticleSystem>();
        burst->startColor = {0.38f, 0.98f, 1.f, 1.f};
        uiManager->transitionParticle = engine::Ref<engine::ParticleSystem>(burst);
    }

    // Render features: the floors' reflection and the effects the visual-effects level allows; the play
    // applies a changed level on every lobby and game entry.
    AddPlayRenderFeatures(world, level, CameraController::mainCam(), player ? player->gameObject() : nullptr);
    PlayServices::Current().refreshRenderFeatures = [] { VFXLevelSwitch::RefreshAll(); };

    // Normal notes show the way to the next one; the services' start-up sets this once it exists.
    NoteBehaviour::SetIsIndicateNextNote(true);

    // Templates of the pooled notes and roads (outside every scene).
    MainGamePlayData& play = assets.play;
    play.noteObjectTemplate = NoteBehaviour::CreateTemplate(world);
    play.noteObjectTemplate_tap = NoteBehaviour_Tap::CreateTemplate(world);
    play.sodaObjectTemplate = NoteBehaviour_Soda::CreateTemplate(world);
    play.pathRoadTemplate = PathRoad::CreateTemplate(world, NoteBehaviour_Path::CreateTemplate(world));

    // The pages of the game, from the page configuration and the element templates.
    ZelkorGames::ViewSystem::ViewSystemLoader::CreateController(world, engine::Paths::AssetsDir());

    controllerObject->SetActive(true);
    // Its start ends the boot loading of the start scene.
    world.CreateGameObject("LoadingEnding", nullptr, &scene)->AddComponent<LoadingEndingOnStart>();
}
