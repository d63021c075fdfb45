#pragma once
// The render features of the game scene: the floors' planar reflection under the game camera, and the switch
// that shows it from effects level 1 and the rider's water effects from level 2.
namespace engine {
class Camera;
class GameObject;
class Transform;
class World;
}  // namespace engine
class VFXLevelSwitch;
namespace Custom::Rendering {
class PlanarReflectionSimple;
}

// What only the play clip's camera draws (its logo): the game camera and the reflection leave this layer out.
constexpr int kClipOnlyLayer = 5;

struct PlayRenderFeatures {
    Custom::Rendering::PlanarReflectionSimple* reflection = nullptr;
    VFXLevelSwitch* levelSwitch = nullptr;
};

// `gameCamera` is the camera the reflection mirrors; `rider` (may be null) lends its water effects to the
// highest level.
PlayRenderFeatures AddPlayRenderFeatures(engine::World& world, engine::Transform* parent, engine::Camera* gameCamera,
                                         engine::GameObject* rider);
