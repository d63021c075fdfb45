#pragma once
// Tilts its object by how it moves in x and y: the tilt builds with the movement and fades when it stops.
#include "engine/core/Math.h"
#include "framework/Utility/ObjectPool.h"

class RotateByMovement : public engine::Cloneable<RotateByMovement, ZelkorGames::TransformCacheBase> {
public:
    // Degrees of tilt per unit moved: x from x, y from y, z from the difference of the two.
    engine::Vector3 rotateScale{20.f, 20.f, 0.f};
    float damping = 0.8f;
    float lerpParam = 0.5f;
    engine::Vector3 lastPos;
    engine::Vector3 r;

    // One frame: dt is the global frame time (fading the tilt), smoothDt the engine's (turning towards it).
    void Step(float dt, float smoothDt);
    void OnEnable() override;
    void Update() override;
};
