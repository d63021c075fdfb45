#pragma once
// Keeps a reflection camera mirrored under the game camera and feeds its picture to the floor material as
// "_ReflectionTex". The picture is small (`outputHeight` rows, the screen's aspect).
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace Custom::Rendering {

class PlanarReflectionSimple : public engine::Cloneable<PlanarReflectionSimple> {
public:
    engine::Ref<engine::Camera> mainCam;
    engine::Ref<engine::Camera> enterGameCam;
    engine::Ref<engine::Camera> reflectionCamera;
    int outputHeight = 240;
    std::shared_ptr<engine::Material> targetMat;
    float rotOffsetX = 0.f;

    // Makes the reflection texture (at the first frame, once the fields are set).
    void Start() override;
    // Follows the game camera after it moved.
    void LateUpdate() override;
    // Switched off (a low effects level), the floor shows no reflection rather than its last picture.
    void OnEnable() override;
    void OnDisable() override;

    const std::shared_ptr<engine::RenderTexture>& reflectionTexture() const { return texture_; }

private:
    std::shared_ptr<engine::RenderTexture> texture_;
};

// Euler angles in degrees, each in [0, 360), of a rotation made as Quaternion::Euler makes it.
engine::Vector3 EulerAngles(engine::Quaternion q);

}  // namespace Custom::Rendering
