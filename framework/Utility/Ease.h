/*
 * Offers easing at three levels: raw formulas, formulas picked by style, and whole tweens.
 * EaseStyle is the key that joins them, as EaseUtility uses it to find a formula of EaseImplement
 * and then applies that formula to numbers or vectors. Everything is static, so no object is
 * needed. A tween does nothing more after a step until its routine is stepped again, by MoveNext
 * or by the host it was started on.
 */
#pragma once
// Easing curves (t = elapsed, b = start, c = total change, d = duration) selected by style, eased
// interpolation, and eased tweens over time as step sequences.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace ZelkorGames {

// The numbers are indexes into the table in EaseUtility::Get, so a new style needs an entry at the
// same place there and a larger table size. Note the order of the Quad group, In, InOut, Out:
// QuadEaseInOut is 5 and QuadEaseOut is 6, while the other groups put InOut last.
enum class EaseStyle : int {
    Linear = 0, LinearEaseIn, LinearEaseOut, LinearEaseInOut,
    QuadEaseIn, QuadEaseInOut, QuadEaseOut,
    BounceEaseIn, BounceEaseOut, BounceEaseInOut,
    CircleEaseIn, CircleEaseOut, CircleEaseInOut,
    CubicEaseIn, CubicEaseOut, CubicEaseInOut,
    ElasticEaseIn, ElasticEaseOut, ElasticEaseInOut,
    ExpoEaseIn, ExpoEaseOut, ExpoEaseInOut,
    BackEaseIn, BackEaseOut, BackEaseInOut,
    QuartEaseIn, QuartEaseOut, QuartEaseInOut,
    QuintEaseIn, QuintEaseOut, QuintEaseInOut,
    SineEaseIn, SineEaseOut, SineEaseInOut,
    StrongEaseIn, StrongEaseOut, StrongEaseInOut,
};

// Pure formulas with one shared signature, which lets them all sit in one table. Time t and
// duration d must use the same unit, and c is the distance to travel, not the end value: going
// from 10 to 30 means b = 10 and c = 20.
struct EaseImplement {
    static constexpr float TwoPi = 6.28318530717959f;
    static constexpr float HalfPi = 1.57079632679490f;

    static float LinearEaseNone(float t, float b, float c, float d);
    static float LinearEaseIn(float t, float b, float c, float d);
    static float LinearEaseOut(float t, float b, float c, float d);
    static float LinearEaseInOut(float t, float b, float c, float d);
    static float QuadEaseIn(float t, float b, float c, float d);
    static float QuadEaseOut(float t, float b, float c, float d);
    static float QuadEaseInOut(float t, float b, float c, float d);
    static float CubicEaseIn(float t, float b, float c, float d);
    static float CubicEaseOut(float t, float b, float c, float d);
    static float CubicEaseInOut(float t, float b, float c, float d);
    static float QuartEaseIn(float t, float b, float c, float d);
    static float QuartEaseOut(float t, float b, float c, float d);
    static float QuartEaseInOut(float t, float b, float c, float d);
    static float QuintEaseIn(float t, float b, float c, float d);
    static float QuintEaseOut(float t, float b, float c, float d);
    static float QuintEaseInOut(float t, float b, float c, float d);
    // The Strong styles are the Quint curves under a second name, so a change to Quint changes
    // both.
    static float StrongEaseIn(float t, float b, float c, float d) { return QuintEaseIn(t, b, c, d); }
    static float StrongEaseOut(float t, float b, float c, float d) { return QuintEaseOut(t, b, c, d); }
    static float StrongEaseInOut(float t, float b, float c, float d) { return QuintEaseInOut(t, b, c, d); }
    static float SineEaseIn(float t, float b, float c, float d);
    static float SineEaseOut(float t, float b, float c, float d);
    static float SineEaseInOut(float t, float b, float c, float d);
    static float ExpoEaseIn(float t, float b, float c, float d);
    static float ExpoEaseOut(float t, float b, float c, float d);
    static float ExpoEaseInOut(float t, float b, float c, float d);
    static float CircleEaseIn(float t, float b, float c, float d);
    static float CircleEaseOut(float t, float b, float c, float d);
    static float CircleEaseInOut(float t, float b, float c, float d);
    // The two zeros ask the full version for its default amplitude and period.
    static float ElasticEaseIn(float t, float b, float c, float d) { return ElasticEaseInFull(t, b, c, d, 0.f, 0.f); }
    static float ElasticEaseOut(float t, float b, float c, float d) { return ElasticEaseOutFull(t, b, c, d, 0.f, 0.f); }
    static float ElasticEaseInOut(float t, float b, float c, float d) {
        return ElasticEaseInOutFull(t, b, c, d, 0.f, 0.f);
    }
    // a is the amplitude and p the period, in the unit of d. An amplitude below the size of c is
    // replaced by c, and a period of 0 by 0.3 * d, or 0.45 * d for the InOut version.
    static float ElasticEaseInFull(float t, float b, float c, float d, float a, float p);
    static float ElasticEaseOutFull(float t, float b, float c, float d, float a, float p);
    static float ElasticEaseInOutFull(float t, float b, float c, float d, float a, float p);
    // This s gives an overshoot of about 10% of the change.
    static float BackEaseIn(float t, float b, float c, float d) { return BackEaseInFull(t, b, c, d, 1.70158f); }
    static float BackEaseOut(float t, float b, float c, float d) { return BackEaseOutFull(t, b, c, d, 1.70158f); }
    static float BackEaseInOut(float t, float b, float c, float d) { return BackEaseInOutFull(t, b, c, d, 1.70158f); }
    // s sets how far the curve overshoots; with s = 0 the formula becomes the plain cubic one.
    static float BackEaseInFull(float t, float b, float c, float d, float s);
    static float BackEaseOutFull(float t, float b, float c, float d, float s);
    static float BackEaseInOutFull(float t, float b, float c, float d, float s);
    static float BounceEaseIn(float t, float b, float c, float d);
    static float BounceEaseOut(float t, float b, float c, float d);
    static float BounceEaseInOut(float t, float b, float c, float d);
};

// Every style-based call goes through Get, so the scalar, vector and tween versions follow the
// same curves.
class EaseUtility {
public:
    using EaseDelegate = std::function<float(float current, float initialValue, float totalChange, float duration)>;
    // A curve set in data: its value at a time.
    using AnimationCurve = std::function<float(float)>;

    // The curve of a style; empty for a value outside the table.
    static const EaseDelegate& Get(EaseStyle style);

    // Not clamped: t outside 0..1 extrapolates. Throws std::invalid_argument for a style outside the table.
    static float EasedLerp(float from, float to, float t, EaseStyle style);
    // Each component is eased on its own with the same t and style, so an unknown style throws
    // here as well.
    static engine::Vector3 EasedLerp(engine::Vector3 from, engine::Vector3 to, float t, EaseStyle style);
    static engine::Vector2 EasedLerp(engine::Vector2 from, engine::Vector2 to, float t, EaseStyle style);
    static float EasedLerp(float from, float to, float t, const AnimationCurve& curve);
    static engine::Vector3 EasedLerp(engine::Vector3 from, engine::Vector3 to, float t, const AnimationCurve& curve);
    static engine::Vector2 EasedLerp(engine::Vector2 from, engine::Vector2 to, float t, const AnimationCurve& curve);

    // Reports the start value at once, one eased value a frame, then exactly `end`, then completes.
    static engine::Routine To(float start, float end, float dur, EaseStyle ease, std::function<void(float)> OnUpdate,
                              std::function<void()> OnComplete);
    // Either callback may be empty. An unknown style throws only when a step evaluates the curve,
    // so not for a duration of 0 or less.
    static engine::Routine To(engine::Vector3 start, engine::Vector3 end, float dur, EaseStyle ease,
                              std::function<void(engine::Vector3)> OnUpdate, std::function<void()> OnComplete);

    // The delegate passes only the elapsed time to the curve and ignores start, change and
    // duration.
    static EaseDelegate FromAnimationCurve(AnimationCurve curve);
    static EaseDelegate FromScalingAnimationCurve(AnimationCurve curve);
    static EaseDelegate FromVerticalScalingAnimationCurve(AnimationCurve curve);
    // The four values are heights at evenly spaced parameters, with time itself as the parameter.
    // p0 and p3 are the fractions of the change at the start and the end, so 0 and 1 there make
    // the curve run from start to target. The duration must not be zero.
    static EaseDelegate CubicBezier(float p0, float p1, float p2, float p3);
};

}  // namespace ZelkorGames
