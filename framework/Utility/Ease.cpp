/*
 * Computes the easing curves and builds interpolation and tweens on top of them. A curve maps the
 * elapsed time t to a value, and because it divides by d, the duration must not be zero. Get turns
 * a style into a curve, EasedLerp calls that curve with duration 1 so that t becomes a fraction,
 * and Tween calls EasedLerp once a frame inside a coroutine. The last functions wrap data curves
 * and Bezier values as delegates of the same shape.
 */
#include "framework/Utility/Ease.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/core/Await.h"
#include "engine/core/Time.h"

namespace ZelkorGames {

namespace {
// Powers go through double precision, the rest stays in float.
float Pow(float x, float y) { return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y))); }
constexpr float Pi = 3.14159265358979f;
}  // namespace

// The four linear styles share one formula: b = 10, c = 20, d = 2 and t = 0.5 give 20 * 0.5 / 2 +
// 10 = 15.
float EaseImplement::LinearEaseNone(float t, float b, float c, float d) { return c * t / d + b; }
float EaseImplement::LinearEaseIn(float t, float b, float c, float d) { return c * t / d + b; }
float EaseImplement::LinearEaseOut(float t, float b, float c, float d) { return c * t / d + b; }
float EaseImplement::LinearEaseInOut(float t, float b, float c, float d) { return c * t / d + b; }

float EaseImplement::QuadEaseIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t + b;
}
float EaseImplement::QuadEaseOut(float t, float b, float c, float d) {
    t /= d;
    // -t * (t - 2) is the rising side of a parabola, 0 at t = 0 and 1 at t = 1, where it is flat,
    // so the motion slows to a stop.
    return -c * t * (t - 2.f) + b;
}
float EaseImplement::QuadEaseInOut(float t, float b, float c, float d) {
    // Dividing by half the duration makes t run from 0 to 2, with the midpoint at 1, where both
    // halves give b + c / 2.
    t /= d / 2.f;
    if (t < 1.f) return c / 2.f * t * t + b;
    t -= 1.f;
    // With b = 0, c = 1, d = 1 and t = 0.75, t becomes 1.5 and then 0.5, and -0.5 * (0.5 * -1.5 -
    // 1) = 0.875.
    return -c / 2.f * (t * (t - 2.f) - 1.f) + b;
}

float EaseImplement::CubicEaseIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t + b;
}
float EaseImplement::CubicEaseOut(float t, float b, float c, float d) {
    // Shifted to -1..0, the cube climbs from -1 to 0, and the 1 added below turns that into 0..1.
    t = t / d - 1.f;
    return c * (t * t * t + 1.f) + b;
}
float EaseImplement::CubicEaseInOut(float t, float b, float c, float d) {
    t /= d / 2.f;
    if (t < 1.f) return c / 2.f * t * t * t + b;
    t -= 2.f;
    return c / 2.f * (t * t * t + 2.f) + b;
}

float EaseImplement::QuartEaseIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t * t + b;
}
float EaseImplement::QuartEaseOut(float t, float b, float c, float d) {
    t = t / d - 1.f;
    // An even power falls from 1 to 0 over -1..0, so the sign of c is flipped; the odd powers of
    // Cubic and Quint need no flip.
    return -c * (t * t * t * t - 1.f) + b;
}
float EaseImplement::QuartEaseInOut(float t, float b, float c, float d) {
    t /= d / 2.f;
    if (t < 1.f) return c / 2.f * t * t * t * t + b;
    t -= 2.f;
    return -c / 2.f * (t * t * t * t - 2.f) + b;
}

float EaseImplement::QuintEaseIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t * t * t + b;
}
float EaseImplement::QuintEaseOut(float t, float b, float c, float d) {
    t = t / d - 1.f;
    return c * (t * t * t * t * t + 1.f) + b;
}
float EaseImplement::QuintEaseInOut(float t, float b, float c, float d) {
    t /= d / 2.f;
    if (t < 1.f) return c / 2.f * t * t * t * t * t + b;
    t -= 2.f;
    return c / 2.f * (t * t * t * t * t + 2.f) + b;
}

float EaseImplement::SineEaseIn(float t, float b, float c, float d) { return c - c * std::cos(t / d * HalfPi) + b; }
float EaseImplement::SineEaseOut(float t, float b, float c, float d) { return c * std::sin(t / d * HalfPi) + b; }
float EaseImplement::SineEaseInOut(float t, float b, float c, float d) {
    return -c / 2.f * (std::cos(Pi * t / d) - 1.f) + b;
}

float EaseImplement::ExpoEaseIn(float t, float b, float c, float d) {
    // The power is 2^-10, about 0.00098, at t = 0, so the start is returned directly. Subtracting
    // c * 0.001 nearly cancels that step just after the start, and it leaves the value at t == d
    // at b + 0.999 * c.
    return t == 0.f ? b : c * Pow(2.f, 10.f * (t / d - 1.f)) + b - c * 0.001f;
}
float EaseImplement::ExpoEaseOut(float t, float b, float c, float d) {
    // The power alone would stop about 0.001 * c short of the target, so the end is returned
    // exactly.
    return t == d ? b + c : c * (-Pow(2.f, -10.f * t / d) + 1.f) + b;
}
float EaseImplement::ExpoEaseInOut(float t, float b, float c, float d) {
    // Both ends are compared before t is rescaled, while t and d are still in the same unit.
    if (t == 0.f) return b;
    if (t == d) return b + c;
    t /= d / 2.f;
    if (t < 1.f) return c / 2.f * Pow(2.f, 10.f * (t - 1.f)) + b;
    t -= 1.f;
    return c / 2.f * (-Pow(2.f, -10.f * t) + 2.f) + b;
}

float EaseImplement::CircleEaseIn(float t, float b, float c, float d) {
    t /= d;
    // t / d must stay within -1..1; beyond that the root is taken of a negative number and the
    // result is NaN.
    return -c * (std::sqrt(1.f - t * t) - 1.f) + b;
}
float EaseImplement::CircleEaseOut(float t, float b, float c, float d) {
    t = t / d - 1.f;
    return c * std::sqrt(1.f - t * t) + b;
}
float EaseImplement::CircleEaseInOut(float t, float b, float c, float d) {
    t /= d / 2.f;
    if (t < 1.f) return -c / 2.f * (std::sqrt(1.f - t * t) - 1.f) + b;
    t -= 2.f;
    return c / 2.f * (std::sqrt(1.f - t * t) + 1.f) + b;
}

float EaseImplement::ElasticEaseInFull(float t, float b, float c, float d, float a, float p) {
    // At the start the wave is only damped to 2^-10 of its height, not to zero, so b is returned
    // directly.
    if (t == 0.f) return b;
    t /= d;
    if (t == 1.f) return b + c;
    // A period of 0 selects 0.3 * d, which fits a little more than three waves into the duration.
    if (p == 0.f) p = d * 0.3f;
    float s;
    // asin needs c / a within -1..1, so an amplitude below the change is replaced by c. The phase
    // shift is then p / TwoPi * asin(1), which is p / 4. This branch also takes a = 0 with c = 0,
    // which would otherwise divide zero by zero.
    if (a == 0.f || a < std::fabs(c)) {
        a = c;
        s = p / 4.f;
    } else {
        s = p / TwoPi * std::asin(c / a);
    }
    t -= 1.f;
    return -(a * Pow(2.f, 10.f * t) * std::sin((t * d - s) * TwoPi / p)) + b;
}
float EaseImplement::ElasticEaseOutFull(float t, float b, float c, float d, float a, float p) {
    if (t == 0.f) return b;
    t /= d;
    if (t == 1.f) return b + c;
    if (p == 0.f) p = d * 0.3f;
    float s;
    if (a == 0.f || a < std::fabs(c)) {
        a = c;
        s = p / 4.f;
    } else {
        s = p / TwoPi * std::asin(c / a);
    }
    // With b = 0, c = 1, d = 1 and the defaults, t = 0.5 gives 2^-5 * sin(150 degrees) + 1 =
    // 1.015625, a slight overshoot before settling.
    return a * Pow(2.f, -10.f * t) * std::sin((t * d - s) * TwoPi / p) + c + b;
}
float EaseImplement::ElasticEaseInOutFull(float t, float b, float c, float d, float a, float p) {
    if (t == 0.f) return b;
    t /= d / 2.f;
    // t now runs to 2, so the end is compared with 2 and not 1.
    if (t == 2.f) return b + c;
    if (p == 0.f) p = d * (0.3f * 1.5f);
    float s;
    if (a == 0.f || a < std::fabs(c)) {
        a = c;
        s = p / 4.f;
    } else {
        s = p / TwoPi * std::asin(c / a);
    }
    // Where t - 1 is 0 the wave equals a * sin(-asin(c / a)) = -c, so both halves meet at b + c /
    // 2.
    if (t < 1.f) {
        t -= 1.f;
        return -0.5f * (a * Pow(2.f, 10.f * t) * std::sin((t * d - s) * TwoPi / p)) + b;
    }
    t -= 1.f;
    return a * Pow(2.f, -10.f * t) * std::sin((t * d - s) * TwoPi / p) * 0.5f + c + b;
}

float EaseImplement::BackEaseInFull(float t, float b, float c, float d, float s) {
    t /= d;
    // With s = 1.70158 the bracket is negative until t reaches s / (s + 1), about 0.63, so the
    // value first moves away from the target, by about 10% of c near t = 0.42.
    return c * t * t * ((s + 1.f) * t - s) + b;
}
float EaseImplement::BackEaseOutFull(float t, float b, float c, float d, float s) {
    t = t / d - 1.f;
    return c * (t * t * ((s + 1.f) * t + s) + 1.f) + b;
}
float EaseImplement::BackEaseInOutFull(float t, float b, float c, float d, float s) {
    // Each half covers only c / 2, which would shrink the overshoot; the larger s keeps it near
    // 10% of the whole change.
    s *= 1.525f;
    t /= d / 2.f;
    if (t < 1.f) return c / 2.f * (t * t * ((s + 1.f) * t - s)) + b;
    t -= 2.f;
    return c / 2.f * (t * t * ((s + 1.f) * t + s) + 2.f) + b;
}

float EaseImplement::BounceEaseOut(float t, float b, float c, float d) {
    t /= d;
    // 7.5625 is 2.75 squared, so this first parabola reaches exactly 1 at t = 1 / 2.75. Each later
    // arc is centred on its own low point, 0.75, 0.9375 and 0.984375, and meets its neighbour at
    // 1. Changing one constant breaks those joins.
    if (t < 1.f / 2.75f) return c * (7.5625f * t * t) + b;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return c * (7.5625f * t * t + 0.75f) + b;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return c * (7.5625f * t * t + 0.9375f) + b;
    }
    t -= 2.625f / 2.75f;
    return c * (7.5625f * t * t + 0.984375f) + b;
}
// Ease-out played backwards and flipped. The start is passed as 0 and b is added last, so that the
// flip acts on the change alone.
float EaseImplement::BounceEaseIn(float t, float b, float c, float d) { return c - BounceEaseOut(d - t, 0.f, c, d) + b; }
float EaseImplement::BounceEaseInOut(float t, float b, float c, float d) {
    // Each half runs a whole bounce at double speed and half height: t = 0.25 * d looks up
    // ease-out at 0.5 * d.
    if (t < d / 2.f) return (c - BounceEaseOut(d - t * 2.f, 0.f, c, d)) * 0.5f + b;
    return BounceEaseOut(t * 2.f - d, 0.f, c, d) * 0.5f + c * 0.5f + b;
}

const EaseUtility::EaseDelegate& EaseUtility::Get(EaseStyle style) {
    using E = EaseImplement;
    // Made once; the table follows the numbering of EaseStyle.
    static const std::array<EaseDelegate, 37> curves = {
        E::LinearEaseNone, E::LinearEaseIn, E::LinearEaseOut, E::LinearEaseInOut,
        E::QuadEaseIn, E::QuadEaseInOut, E::QuadEaseOut,
        E::BounceEaseIn, E::BounceEaseOut, E::BounceEaseInOut,
        E::CircleEaseIn, E::CircleEaseOut, E::CircleEaseInOut,
        E::CubicEaseIn, E::CubicEaseOut, E::CubicEaseInOut,
        E::ElasticEaseIn, E::ElasticEaseOut, E::ElasticEaseInOut,
        E::ExpoEaseIn, E::ExpoEaseOut, E::ExpoEaseInOut,
        E::BackEaseIn, E::BackEaseOut, E::BackEaseInOut,
        E::QuartEaseIn, E::QuartEaseOut, E::QuartEaseInOut,
        E::QuintEaseIn, E::QuintEaseOut, E::QuintEaseInOut,
        E::SineEaseIn, E::SineEaseOut, E::SineEaseInOut,
        E::StrongEaseIn, E::StrongEaseOut, E::StrongEaseInOut,
    };
    // A static empty delegate, so that the returned reference stays valid for unknown styles too.
    static const EaseDelegate none;
    int i = static_cast<int>(style);
    return i >= 0 && i < static_cast<int>(curves.size()) ? curves[static_cast<std::size_t>(i)] : none;
}

float EaseUtility::EasedLerp(float from, float to, float t, EaseStyle style) {
    const EaseDelegate& curve = Get(style);
    if (!curve) throw std::invalid_argument("No easing curve for style " + std::to_string(static_cast<int>(style)));
    // With duration 1, t is the fraction of the way: from 0 to 10 at t = 0.5, QuadEaseIn gives 10
    // * 0.25 = 2.5.
    return curve(t, from, to - from, 1.f);
}
engine::Vector3 EaseUtility::EasedLerp(engine::Vector3 from, engine::Vector3 to, float t, EaseStyle style) {
    return {EasedLerp(from.x, to.x, t, style), EasedLerp(from.y, to.y, t, style), EasedLerp(from.z, to.z, t, style)};
}
engine::Vector2 EaseUtility::EasedLerp(engine::Vector2 from, engine::Vector2 to, float t, EaseStyle style) {
    return {EasedLerp(from.x, to.x, t, style), EasedLerp(from.y, to.y, t, style)};
}
float EaseUtility::EasedLerp(float, float, float t, const AnimationCurve& curve) { return curve(t); }
engine::Vector3 EaseUtility::EasedLerp(engine::Vector3, engine::Vector3, float t, const AnimationCurve& curve) {
    float v = curve(t);
    return {v, v, v};
}
engine::Vector2 EaseUtility::EasedLerp(engine::Vector2, engine::Vector2, float t, const AnimationCurve& curve) {
    float v = curve(t);
    return {v, v};
}

namespace {
// The one tween loop for every value kind: start value at once, one eased value a frame, then the exact end.
template <class V>
engine::Routine Tween(V start, V end, float dur, EaseStyle ease, std::function<void(V)> OnUpdate,
                      std::function<void()> OnComplete) {
    float e = 0.f;
    // A duration of 0 or less skips the loop, so the end value and completion come on the first
    // step.
    while (e < dur) {
        if (OnUpdate) OnUpdate(EaseUtility::EasedLerp(start, end, e / dur, ease));
        co_await engine::NextFrame{};
        // Read after resuming, so it adds the length of the new frame. The loop test follows, so
        // no fraction of 1 or more reaches the curve.
        e += engine::Time::deltaTime();
    }
    if (OnUpdate) OnUpdate(end);
    if (OnComplete) OnComplete();
}
}  // namespace

engine::Routine EaseUtility::To(float start, float end, float dur, EaseStyle ease, std::function<void(float)> OnUpdate,
                                std::function<void()> OnComplete) {
    // The callbacks are moved into the coroutine's own parameters, which live as long as the
    // routine does.
    return Tween<float>(start, end, dur, ease, std::move(OnUpdate), std::move(OnComplete));
}

engine::Routine EaseUtility::To(engine::Vector3 start, engine::Vector3 end, float dur, EaseStyle ease,
                                std::function<void(engine::Vector3)> OnUpdate, std::function<void()> OnComplete) {
    return Tween<engine::Vector3>(start, end, dur, ease, std::move(OnUpdate), std::move(OnComplete));
}

EaseUtility::EaseDelegate EaseUtility::FromAnimationCurve(AnimationCurve curve) {
    // The curve gets the elapsed time as it is, not divided by the duration, and its value is the
    // result. The lambda owns the curve.
    return [curve = std::move(curve)](float current, float, float, float) { return curve(current); };
}
EaseUtility::EaseDelegate EaseUtility::FromScalingAnimationCurve(AnimationCurve curve) {
    return [curve = std::move(curve)](float current, float initial, float end, float duration) {
        if (duration <= 0.f) return end;
        return (end - initial) * curve(current / duration) + initial;
    };
}
EaseUtility::EaseDelegate EaseUtility::FromVerticalScalingAnimationCurve(AnimationCurve curve) {
    return FromScalingAnimationCurve(std::move(curve));
}
EaseUtility::EaseDelegate EaseUtility::CubicBezier(float p0, float p1, float p2, float p3) {
    // Cubic Bernstein weights blend the four values at u, the fraction of time passed. For 0, 0,
    // 1, 1 at u = 0.25 the factor is 3 * 0.75 * 0.0625 + 0.015625 = 0.15625. The values are
    // copied, so the delegate outlives this call.
    return [=](float current, float initial, float change, float duration) {
        float u = current / duration, v = 1.f - u;
        return (p0 * v * v * v + 3.f * p1 * v * v * u + 3.f * p2 * v * u * u + p3 * u * u * u) * change + initial;
    };
}

}  // namespace ZelkorGames
