#pragma once
// Spins its object about the vertical axis by horizontal drags of the pointer, and slowly by itself when
// nobody drags.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class RotationSlider : public engine::Cloneable<RotationSlider> {
public:
    // Screen width / height, measured once.
    static inline float _scrn_ratio = 0.f;
    engine::Ref<engine::Transform> _transformCache;
    float lastMousePosX = 0.f;
    // Degrees per second.
    float v = 0.f;
    float slideFriction = 0.05f;
    float slideStrengh = 100.f;
    float autoRotateSpeed = 45.f;
    // The band of viewport heights (exclusive) where drags count.
    engine::Vector2 inputRangeY{0.f, 1.f};

    // One frame with the engine's frame time dt.
    void Step(float dt);
    void Update() override;
};
