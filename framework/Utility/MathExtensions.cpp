/*
 * Turns 2D vectors into angles and back, drops a component of a 3D vector, and draws random 2D
 * vectors; angles passed in or returned are degrees, with radians used only inside.
 */
#include "framework/Utility/MathExtensions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/Utility/RandomUtility.h"

namespace ZelkorGames::GameSystem {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
constexpr float kRadToDeg = 180.f / 3.14159265358979f;
}  // namespace

engine::Vector2 Vector2Extension::Rotate(engine::Vector2 v, float degrees) {
    const float a = degrees * kDegToRad;
    const float c = std::cos(a), s = std::sin(a);
    // Rotating (1, 0) by 90 degrees gives about (0, 1).
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float Vector2Extension::ToAngle(engine::Vector2 vector) {
    // hypot keeps very short vectors from underflowing to a length of 0.
    const float length = std::hypot(vector.x, vector.y);
    if (length <= std::numeric_limits<float>::denorm_min()) return 0.f;
    // Rounding can push the ratio just outside [-1, 1], where acos gives NaN.
    const float angle = std::acos(std::clamp(vector.x / length, -1.f, 1.f)) * kRadToDeg;
    if (vector.y < 0.f) {
        // acos covers only 0 to 180, so the lower half is mirrored: (0, -1) gives 90, then 360 -
        // 90 = 270. A tiny negative y can leave angle at 0; the resulting 360 is folded to 0.
        const float turned = 360.f - angle;
        return turned >= 360.f ? 0.f : turned;
    }
    return angle;
}

engine::Vector2 Vector2Extension::FromAngle(float angle) {
    const float a = angle * kDegToRad;
    return {std::cos(a), std::sin(a)};
}

engine::Vector2 Vector2Extension::FromVector3(engine::Vector3 v, CovertMethod method) {
    switch (method) {
        case CovertMethod::xy: return {v.x, v.y};
        case CovertMethod::xz: return {v.x, v.z};
        case CovertMethod::yz: return {v.y, v.z};
    }
    // Reached only by a value outside the enum.
    return {};
}

engine::Vector2 Vector2Extension::RandomInSqaure() {
    // Braced values are evaluated left to right, so x takes the first draw.
    return {ZelkorGames::RandomUtility::Range(-1.f, 1.f), ZelkorGames::RandomUtility::Range(-1.f, 1.f)};
}

engine::Vector2 Vector2Extension::RandomOnCircle() {
    const float a = ZelkorGames::RandomUtility::Range(0.f, 2.f * 3.14159265358979f);
    return {std::cos(a), std::sin(a)};
}

}  // namespace ZelkorGames::GameSystem
