#include "game/play/PlayRenderFeatures.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/features/PlanarReflectionSimple.h"
#include "engine/render/features/VFXLevelSwitch.h"
#include "game/play/EnvironmentController.h"

PlayRenderFeatures AddPlayRenderFeatures(engine::World& world, engine::Transform* parent, engine::Camera* gameCamera,
                                         engine::GameObject* rider) {
    PlayRenderFeatures out;
    engine::GameObject* root = world.CreateGameObject("RenderFeatures", parent);

    // The mirror camera sits as far under the floors (y −2.2) as the game camera stands above them; it leaves
    // the floors out, which show its small picture.
    engine::GameObject* mirrorGo = world.CreateGameObject("PlanarReflection", root->transform());
    mirrorGo->transform()->SetPosition({0.f, -5.3f, -5.5f});
    auto* mirror = mirrorGo->AddComponent<engine::Camera>();
    if (gameCamera) {
        mirror->fieldOfView = gameCamera->fieldOfView;
        mirror->farClipPlane = gameCamera->farClipPlane;
        mirror->backgroundColor = gameCamera->backgroundColor;
        mirror->horizonColor = gameCamera->horizonColor;
        mirror->fogDensity = gameCamera->fogDensity;
    }
    mirror->cullingMask = ~(1u << EnvironmentController::kFloorLayer) & ~(1u << kClipOnlyLayer);
    auto* reflection = mirrorGo->AddComponent<Custom::Rendering::PlanarReflectionSimple>();
    reflection->mainCam = engine::Ref<engine::Camera>(gameCamera);
    reflection->reflectionCamera = engine::Ref<engine::Camera>(mirror);
    reflection->targetMat = EnvironmentController::FloorMaterial();
    reflection->outputHeight = 160;
    out.reflection = reflection;

    // Level 0: no reflection; level 1: the reflection; level 2: the rider's ripples and drops too.
    mirrorGo->SetActive(false);
    auto* levels = root->AddComponent<VFXLevelSwitch>();
    levels->vfxLevelObjs[1].objs.emplace_back(mirrorGo);
    if (rider)
        for (const char* name : {"WaterWave/Ripples", "WaterWave/Drops"})
            if (engine::Transform* t = rider->transform()->Find(name)) levels->vfxLevelObjs[2].objs.emplace_back(t->gameObject());
    levels->Switch();
    out.levelSwitch = levels;
    return out;
}
