/*
 * Each update puts the beat's progress through a replaceable curve and uses the result as scale on
 * all three axes; an empty curve leaves the scale alone.
 */
#include "game/play/ScaleByBeat.h"

#include "game/audio/AudioController.h"
#include "game/audio/BPMController.h"
#include "game/play/WidgetMath.h"

float ScaleByBeat::DefaultCurve(float progress) {
    const float rest = 1.f - WidgetMath::Clamp01(progress);
    return 1.f + 0.15f * rest * rest;
}

void ScaleByBeat::SetSwell(engine::Vector2 restAndPeak) {
    swell_ = restAndPeak;
    scaleCurve = [rest = restAndPeak.x, peak = restAndPeak.y](float progress) {
        // For [0.5, 1.5] at half the beat, 0.5 squared is 0.25, so the scale is 0.5 + 1 * 0.25 =
        // 0.75.
        const float fall = 1.f - WidgetMath::Clamp01(progress);
        return rest + (peak - rest) * fall * fall;
    };
}

void ScaleByBeat::Refresh(float beatProgress) {
    if (!scaleCurve) return;
    const float s = scaleCurve(beatProgress);
    transformCache()->SetLocalScale({s, s, s});
}

void ScaleByBeat::Update() { Refresh(BPMController::BPMProgress); }
