#pragma once
// Pulses its object once per beat: the uniform local scale follows a curve over the beat's progress.
#include "engine/core/Math.h"
#include "framework/Utility/Ease.h"
#include "framework/Utility/ObjectPool.h"

class ScaleByBeat : public engine::Cloneable<ScaleByBeat, ZelkorGames::TransformCacheBase> {
public:
    // Scale over the beat's progress (0 at the beat, towards 1 just before the next).
    ZelkorGames::EaseUtility::AnimationCurve scaleCurve = DefaultCurve;

    // A swell at the beat that settles back to 1 over the beat.
    static float DefaultCurve(float progress);
    // The curve of a swell from `peak` at the beat back to `rest` (templates give [rest, peak]).
    void SetSwell(engine::Vector2 restAndPeak);
    engine::Vector2 swell() const { return swell_; }

    void Refresh(float beatProgress);
    void Update() override;

private:
    engine::Vector2 swell_{1.f, 1.15f};
};
