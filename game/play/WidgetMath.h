#pragma once
// Small maths shared by the scene widgets: frame-rate-independent shares, spherical and linear turns, the
// yaw of a rotation and the mean of a stretch of the spectrum.
#include <vector>

#include "engine/core/Math.h"

// A pair of whole numbers (a first and a last index, inclusive).
struct IntPair {
    int x = 0;
    int y = 0;
};

struct WidgetMath {
    // base^(dt × 60), clamped to [0, 1]: the share per frame of a smoothing given per 1/60 s.
    static float PowShare(float base, float dt);
    // 1 − (1 − friction)^(dt × 60), clamped to [0, 1].
    static float FrictionShare(float friction, float dt) { return Clamp01(1.f - PowShare(1.f - friction, dt)); }
    // [0, 1]; NaN counts as 0.
    static float Clamp01(float x) { return x > 0.f ? (x < 1.f ? x : 1.f) : 0.f; }

    // Spherical turn from a to b by t, the short way round.
    static engine::Quaternion Slerp(engine::Quaternion a, engine::Quaternion b, float t);
    // Linear blend of a and b by t, the short way round, normalised.
    static engine::Quaternion Nlerp(engine::Quaternion a, engine::Quaternion b, float t);
    // Degrees about the vertical axis of where the rotation points its forward axis.
    static float Yaw(engine::Quaternion q);

    // Mean of values[range.x .. range.y]; indices outside the values are left out, and a stretch without
    // values gives 0.
    static float Mean(const std::vector<float>& values, IntPair range);
};
