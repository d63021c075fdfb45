/*
 * Eases a rig towards a scaled copy of its target's position, turns it by the offset that remains,
 * and sets the main camera's field of view from the beat. The stored type is read when a follow
 * target is set, not on each step, so a changed preference shows only after the next
 * SetFollowTarget. LateUpdate lets the step run only in a running, unpaused game. The step moves
 * the rig and not the camera below it, so the camera keeps its local offset and tilt. The main
 * camera is one static reference, shared by the follow step, the zoom and outside callers.
 */
#include "game/play/CameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/Utility/CoroutineManager.h"
#include "framework/Utility/GlobalTimer.h"
#include "game/audio/AudioController.h"
#include "game/audio/BPMController.h"
#include "viewsystem/ViewController.h"

namespace {

// Blends along the arc, so equal steps of t give equal angles. Above a dot of 0.9995 it blends
// linearly, since the divisions by sin(theta) would be close to dividing by zero; normalising
// afterwards brings the result back to unit length.
engine::Quaternion Slerp(engine::Quaternion a, engine::Quaternion b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // The short way round.
    if (dot < 0.f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa, wb;
    if (dot > 0.9995f) {
        wa = 1.f - t;
        wb = t;
    } else {
        const float theta = std::acos(std::min(dot, 1.f));
        const float s = std::sin(theta);
        wa = std::sin((1.f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    engine::Quaternion q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return n > 0.f ? engine::Quaternion{q.x / n, q.y / n, q.z / n, q.w / n} : b;
}

}  // namespace

const char* CameraController::ToString(CameraType type) {
    switch (type) {
        case CameraType::SmallMotion: return "SmallMotion";
        case CameraType::Fixed: return "Fixed";
        case CameraType::HugeMotion: return "HugeMotion";
        case CameraType::SmallRotation: return "SmallRotation";
        case CameraType::HugeRotation: return "HugeRotation";
    }
    return "Fixed";
}

CameraController::CameraController() {
    // A kick at the beat, narrowing over the rest of it.
    fovCurve = [](float p) {
        // Cubic ease-out, with progress outside 0 to 1 held at the ends. At progress 0.5, u is 0.5
        // and the result 0.875, so the default range of 55 to 50 is already down to 50.625.
        const float u = 1.f - std::clamp(p, 0.f, 1.f);
        return 1.f - u * u * u;
    };
}

engine::Camera* CameraController::mainCam() { return mainCam_.get(); }

void CameraController::SetMainCam(engine::Camera* camera) {
    mainCam_ = engine::Ref<engine::Camera>(camera);
    engine::Camera::SetMain(camera);
}

// The comparison is exact and case-sensitive; a missing or unknown name gives Fixed.
CameraController::CameraType CameraController::GetCameraType() {
    const std::string stored = engine::PlayerPrefs::GetString(PP_CameraType, "Fixed");
    for (CameraType t : {CameraType::SmallMotion, CameraType::Fixed, CameraType::HugeMotion, CameraType::SmallRotation,
                         CameraType::HugeRotation})
        if (stored == ToString(t)) return t;
    return CameraType::Fixed;
}

// Overwrites followScale, so a SetFollowScale has to come after this call to last. cameraRotate
// holds degrees per unit of offset: x pitches by the vertical offset, y yaws by the horizontal
// one.
void CameraController::SetFollowTarget(engine::Transform* target) {
    targetTransform = engine::Ref<engine::Transform>(target);
    switch (GetCameraType()) {
        case CameraType::SmallMotion:
            followScale = 0.1f;
            cameraRotate = {-0.5f, 0.5f};
            break;
        case CameraType::Fixed:
            followScale = 0.f;
            cameraRotate = {0.f, 0.f};
            break;
        case CameraType::HugeMotion:
            followScale = 0.3f;
            cameraRotate = {-2.f, 2.f};
            break;
        case CameraType::SmallRotation:
            followScale = 0.f;
            cameraRotate = {-1.f, 1.f};
            break;
        case CameraType::HugeRotation:
            followScale = 0.f;
            cameraRotate = {-2.f, 2.f};
            break;
    }
}

void CameraController::Gaming() { Gaming(ZelkorGames::GlobalTimer::deltaTime(), BPMController::BPMProgress); }

void CameraController::Gaming(float dt, float beatProgress) {
    engine::Transform* target = targetTransform.get();
    if (!target) return;
    // lerp is the part of the way left after a 60th of a second. With 0.95, a 60th covers 0.05 and
    // a 30th 1 - 0.9025 = 0.0975, the same as two short steps.
    const float t = std::clamp(1.f - std::pow(lerp, dt * 60.f), 0.f, 1.f);
    engine::Transform* rig = transform();
    const engine::Vector3 targetPos = target->position();
    rig->SetPosition(engine::Vector3::Lerp(rig->position(), targetPos * followScale, t));
    // Read after the move, so the turn is measured from where the rig now stands.
    const engine::Vector3 rigPos = rig->position();
    const engine::Quaternion aim =
        engine::Quaternion::Euler(cameraRotate.x * (targetPos.y - rigPos.y), (targetPos.x - rigPos.x) * cameraRotate.y, 0.f);
    rig->SetRotation(Slerp(rig->rotation(), aim, t));
    if (engine::Camera* cam = mainCam()) {
        const float curve = fovCurve ? fovCurve(beatProgress) : 0.f;
        cam->fieldOfView = fov.x + (fov.y - fov.x) * curve;
    }
}

std::shared_ptr<engine::RoutineHandle> CameraController::ZoomFieldOfView(float from, float to, float seconds) {
    return ZelkorGames::CoroutineManager::ProgressionTask(
        seconds,
        [from, to](float p) {
            // Looks the camera up on each progress call, so a zoom carries over to a main camera
            // set in the meantime and does nothing while there is none.
            if (engine::Camera* cam = mainCam()) cam->fieldOfView = from + (to - from) * p;
        },
        ZelkorGames::EaseStyle::CubicEaseOut);
}

void CameraController::Awake() {
    if (auto* app = ZelkorGames::GameSystem::ApplicationController::Instance; app && app->IsInit())
        app->ResolveInjection(*this);
    if (defaultCam) SetMainCam(defaultCam.get());
}

void CameraController::LateUpdate() {
    auto* app = ZelkorGames::GameSystem::ApplicationController::Instance;
    if (!app) return;
    auto* play = app->gamePlayController();
    // Leaving here also leaves the field of view alone, so a value set during a pause stays.
    if (!play || !play->isGaming() || play->isPause()) return;
    Gaming();
}

CameraController* CameraController::Create(engine::World& world, engine::Transform* parent) {
    engine::GameObject* rig = world.CreateGameObject("CameraRig", parent);
    engine::GameObject* eye = world.CreateGameObject("GameCamera", rig->transform());
    // Far enough behind the rider to hold the whole tube that the path roads run round (radius 5) in a
    // portrait frame at the narrowest field of view, and high enough that the notes coming at the rider pass
    // over its head rather than behind it; the road's vanishing point sits slightly above the screen's centre.
    eye->transform()->SetLocalPosition({0.f, 6.5f, -21.f});
    eye->transform()->SetLocalEulerAngles({6.5f, 0.f, 0.f});
    eye->SetTag("MainCamera");
    auto* cam = eye->AddComponent<engine::Camera>();
    cam->fieldOfView = 55.f;
    cam->farClipPlane = 200.f;
    eye->AddComponent<CameraStackControl>();
    auto* controller = rig->AddComponent<CameraController>();
    controller->defaultCam = engine::Ref<engine::Camera>(cam);
    // defaultCam is assigned only after AddComponent has returned, so the main camera is set here
    // rather than left to Awake.
    SetMainCam(cam);
    return controller;
}

void CameraStackControl::Awake() {
    // The canvas is looked up only here; without a view controller or canvas the stack stays
    // empty.
    auto* view = ZelkorGames::ViewSystem::ViewController::Instance.get();
    if (!view) return;
    if (engine::ui::Canvas* canvas = view->GetCanvas()) cameraStack.push_back(engine::Ref<engine::ui::Canvas>(canvas));
}
