#pragma once
// Pulses its object once per beat: the uniform local scale follows a curve over the beat's progress.
#include "framework/Utility/Ease.h"
#include "framework/Utility/ObjectPool.h"

class ScaleByBeat : public engine::Cloneable<ScaleByBeat, ZelkorGames::TransformCacheBase> {
public:
    // Scale over the beat's progress (0 at the beat, towards 1 just before the next).
    ZelkorGames::EaseUtility::AnimationCurve scaleCurve = DefaultCurve;

    // A swell at the beat that settles back to 1 over the beat.
    static float DefaultCurve(float progress);

    void Refresh(float beatProgress);
    void Update() override;
};
