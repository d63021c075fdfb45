#pragma once
// Turns its object steadily in its own space.
#include "engine/core/Math.h"
#include "framework/Utility/ObjectPool.h"

class RotateOverTime : public engine::Cloneable<RotateOverTime, ZelkorGames::TransformCacheBase> {
public:
    // Degrees per second about the local axes.
    engine::Vector3 localRotateSpeedAxis{0.f, 30.f, 0.f};

    // One frame with the global frame time dt.
    void Step(float dt);
    void Update() override;
};
