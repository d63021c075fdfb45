/*
 * Start makes the reflection texture and hands it to both the reflection camera, which draws into
 * it, and the floor material, which samples it. LateUpdate then poses the reflection camera from
 * the game camera in use, with EulerAngles splitting the rotation so that its parts can be changed
 * one by one.
 */
#include "engine/render/features/PlanarReflectionSimple.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Screen.h"

namespace Custom::Rendering {

using engine::Quaternion;
using engine::Vector3;

Vector3 EulerAngles(Quaternion q) {
    // Quaternion::Euler is y · x · z; read the angles back off the rotation matrix.
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const float r02 = 2 * (x * z + y * w), r12 = 2 * (y * z - x * w), r22 = 1 - 2 * (x * x + y * y);
    const float r10 = 2 * (x * y + z * w), r11 = 1 - 2 * (x * x + z * z);
    const float r00 = 1 - 2 * (y * y + z * z), r20 = 2 * (x * z - y * w);
    constexpr float toDeg = 180.f / 3.14159265358979f;
    // r12 is -sin(x); rounding can carry it just past 1, where asin gives NaN.
    const float sx = std::clamp(-r12, -1.f, 1.f);
    float ex = std::asin(sx), ey, ez;
    if (std::abs(sx) < 0.99999f) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Straight up or down, cos(x) is near zero and the terms used above vanish. Yaw and roll
        // then turn about the same axis, so yaw takes the whole turn.
        ey = std::atan2(-r20, r00);
        ez = 0.f;
    }
    auto wrap = [](float deg) {
        float d = std::fmod(deg, 360.f);
        if (d < 0.f) d += 360.f;
        // A tiny negative angle plus 360 can round to 360 itself, which is outside the range.
        return d >= 360.f ? 0.f : d;
    };
    return {wrap(ex * toDeg), wrap(ey * toDeg), wrap(ez * toDeg)};
}

void PlanarReflectionSimple::Start() {
    // A height below 4 would make no texture at all; the smallest usable one is 4 rows.
    const int height = std::max(4, outputHeight);
    const int sw = engine::ui::Screen::width(), sh = std::max(1, engine::ui::Screen::height());
    // A 1080x2340 screen with 512 rows gives 236 columns; a screen wider than tall is held to a
    // square.
    const int width = std::clamp(static_cast<int>(static_cast<float>(sw) / static_cast<float>(sh) * static_cast<float>(height)),
                                 4, height);
    texture_ = std::make_shared<engine::RenderTexture>(width, height);
    texture_->name = "_ReflectionTex";
    if (reflectionCamera) reflectionCamera->targetTexture = texture_;
    if (targetMat) targetMat->SetTexture("_ReflectionTex", texture_);
}

void PlanarReflectionSimple::OnEnable() {
    // There is no texture until Start has run, so an earlier enable binds nothing.
    if (texture_ && targetMat) targetMat->SetTexture("_ReflectionTex", texture_);
}

void PlanarReflectionSimple::OnDisable() {
    if (targetMat) targetMat->SetTexture("_ReflectionTex", nullptr);
}

void PlanarReflectionSimple::LateUpdate() {
    engine::Camera* game = enterGameCam && enterGameCam->isActiveAndEnabled() ? enterGameCam.get() : mainCam.get();
    if (!game || !reflectionCamera) return;
    engine::Transform* eye = game->transform();
    engine::Transform* mirror = reflectionCamera->transform();
    const Vector3 p = eye->position();
    // The mirror keeps its own height and follows in x and z.
    mirror->SetPosition({p.x, mirror->position().y, p.z});
    const Vector3 e = EulerAngles(eye->rotation().Inverse());
    mirror->SetRotation(Quaternion::Euler(e.x + rotOffsetX, -e.y, e.z + 180.f));
}

}  // namespace Custom::Rendering
