/*
 * Pure functions without shared state: a clamped power for smoothing, two quaternion blends, a yaw
 * angle and a range mean. Both blends flip one input when needed to take the short way and end in
 * Normalised.
 */
#include "game/play/WidgetMath.h"

#include <algorithm>
#include <cmath>

using engine::Quaternion;

namespace {

constexpr float kRadToDeg = 57.29577951308232f;

// A zero-length quaternion cannot be scaled to length 1, so the fallback is returned as it is.
Quaternion Normalised(Quaternion q, Quaternion fallback) {
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return n > 0.f ? Quaternion{q.x / n, q.y / n, q.z / n, q.w / n} : fallback;
}

float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

}  // namespace

// A base of 0.5 gives 0.5 at dt = 1/60. A negative base with a fractional exponent makes pow
// return NaN, which Clamp01 turns into 0.
float WidgetMath::PowShare(float base, float dt) { return Clamp01(std::pow(base, dt * 60.f)); }

Quaternion WidgetMath::Slerp(Quaternion a, Quaternion b, float t) {
    float dot = Dot(a, b);
    // q and -q are the same rotation; a negative dot means the blend would take the long way, so b
    // is negated.
    if (dot < 0.f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa = 1.f - t, wb = t;
    // Nearly the same rotation: the blend is exact enough and sin(theta) would be near 0.
    if (dot < 0.9995f) {
        const float theta = std::acos(std::min(dot, 1.f));
        const float s = std::sin(theta);
        // For a 90 degree turn theta is 45 degrees, and at t = 0.5 both weights are sin(22.5°) /
        // sin(45°), about 0.541.
        wa = std::sin((1.f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    // The linear weights shorten the result a little, so it is brought back to unit length.
    return Normalised({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}, b);
}

Quaternion WidgetMath::Nlerp(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.f) b = {-b.x, -b.y, -b.z, -b.w};
    const float u = 1.f - t;
    return Normalised({a.x * u + b.x * t, a.y * u + b.y * t, a.z * u + b.z * t, a.w * u + b.w * t}, b);
}

// Between -180 and 180: a direction along +x gives 90, along +z gives 0.
float WidgetMath::Yaw(Quaternion q) {
    const engine::Vector3 f = q * engine::Vector3::Forward();
    return std::atan2(f.x, f.z) * kRadToDeg;
}

float WidgetMath::Mean(const std::vector<float>& values, IntPair range) {
    const int first = std::max(range.x, 0);
    // The size is cast to int before the subtraction, so an empty vector gives -1 instead of
    // wrapping and falls into the return of 0 below.
    const int last = std::min(range.y, static_cast<int>(values.size()) - 1);
    if (last < first) return 0.f;
    float sum = 0.f;
    for (int i = first; i <= last; ++i) sum += values[static_cast<std::size_t>(i)];
    return sum / static_cast<float>(last - first + 1);
}
