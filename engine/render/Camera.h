#pragma once
// The eye of the 3-D scene: its object's transform is the eye's pose (looking along +z of its rotation).
// The renderer draws from the main camera.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Cloneable<Camera> {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 200.f;
    Color backgroundColor = Color::Black();  // the sky at the top
    Color horizonColor = Color::Black();     // the sky at the horizon, and the fog's colour
    float fogDensity = 0.f;                  // exponential fog per unit of depth; 0: none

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
