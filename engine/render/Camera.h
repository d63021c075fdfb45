#pragma once
// The eye of the 3-D scene: its object's transform is the eye's pose (looking along +z of its rotation).
// The renderer draws from the main camera.
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class Camera : public Cloneable<Camera> {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 200.f;
    Color backgroundColor = Color::Black();  // the sky at the top
    Color horizonColor = Color::Black();     // the sky at the horizon, and the fog's colour
    float fogDensity = 0.f;                  // exponential fog per unit of depth; 0: none
    // Set: the camera draws into this texture before the main camera draws (reflections); null: the screen.
    std::shared_ptr<RenderTexture> targetTexture;
    // Layers (GameObject::layer, bit per layer) this camera draws.
    std::uint32_t cullingMask = 0xffffffffu;

    // The first enabled camera tagged as main, made by the scene; null when there is none.
    static Camera* main() { return main_; }
    static void SetMain(Camera* camera) { main_ = camera; }

    void OnDestroy() override {
        if (main_ == this) main_ = nullptr;
    }

private:
    static inline Camera* main_ = nullptr;
};

}  // namespace engine
