#pragma once
// Moves and turns the game camera's rig during a game so that the view follows the rider a little (how much
// is one of five camera types, kept in the stored settings), pulses the field of view with the beat, and
// publishes the main camera that other parts use.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "framework/Utility/SceneSingleton.h"

namespace engine {
class World;
namespace ui {
class Canvas;
}
}  // namespace engine

class CameraController : public ZelkorGames::SceneSingleton<CameraController> {
public:
    enum class CameraType : int { SmallMotion = 0, Fixed = 1, HugeMotion = 2, SmallRotation = 3, HugeRotation = 4 };
    static const char* ToString(CameraType type);

    static constexpr const char* PP_CameraType = "Camera_Type";

    engine::Ref<engine::Camera> defaultCam;
    engine::Ref<engine::Camera> enterGameCamera;
    engine::Ref<engine::Transform> targetTransform;
    float lerp = 0.95f;
    float followScale = 0.5f;
    engine::Vector2 fov{55.f, 50.f};
    // The field-of-view pulse over one beat: 0 at the beat's start (fov.x) to 1 (fov.y).
    std::function<float(float beatProgress)> fovCurve;
    engine::Vector2 cameraRotate{0.f, 0.f};

    CameraController();

    // The camera other parts use; defaultCam from creation on. Setting it also makes it the scene's main camera.
    static engine::Camera* mainCam();
    static void SetMainCam(engine::Camera* camera);

    static CameraType GetCameraType();
    void SetFollowTarget(engine::Transform* target);
    void SetFollowScale(float value) { followScale = value; }
    // One follow step with the global frame time.
    void Gaming();
    void Gaming(float dt, float beatProgress);
    void Failing() {}
    // Eases the main camera's field of view from `from` to `to` over `seconds` (cubic out), on the shared host.
    static std::shared_ptr<engine::RoutineHandle> ZoomFieldOfView(float from, float to, float seconds);

    void Awake() override;
    // Follows while a game runs and is not paused: after the frame's routines have moved the rider and the play
    // clock, so the view and its pulse show this frame's beat.
    void LateUpdate() override;

    // The camera rig: the controller on the rig, the game camera (main, with a stack companion) as its child.
    static CameraController* Create(engine::World& world, engine::Transform* parent = nullptr);

private:
    static inline engine::Ref<engine::Camera> mainCam_;
};

// Stacks the view system's canvas over the game camera, so the pages are drawn over the game.
class CameraStackControl : public engine::Cloneable<CameraStackControl> {
public:
    // What is drawn over this camera, in order.
    std::vector<engine::Ref<engine::ui::Canvas>> cameraStack;
    void Awake() override;
};
