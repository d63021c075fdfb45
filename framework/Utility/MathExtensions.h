#pragma once
// Helpers for 2-component vectors and floats.
#include "engine/core/Math.h"

namespace ZelkorGames::GameSystem {

class Vector2Extension {
public:
    enum class CovertMethod : int { xy = 0, xz = 1, yz = 2 };

    // Counter-clockwise by `degrees`.
    static engine::Vector2 Rotate(engine::Vector2 v, float degrees);
    // Degrees from +x, counter-clockwise, in [0, 360); 0 for a vector of no length.
    static float ToAngle(engine::Vector2 vector);
    static engine::Vector2 FromAngle(float angle);
    static engine::Vector2 FromVector3(engine::Vector3 v, CovertMethod method);
    // Each component uniform in [-1, 1].
    static engine::Vector2 RandomInSqaure();
    // A point on the unit circle at a uniform angle.
    static engine::Vector2 RandomOnCircle();
};

class FloatExtension {
public:
    // Maps [from1, to1] onto [from2, to2] without clamping.
    static float Remap(float value, float from1, float to1, float from2, float to2) {
        return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
    }
};

}  // namespace ZelkorGames::GameSystem
