#include "game/play/ScaleByBeat.h"

#include "game/audio/AudioController.h"
#include "game/audio/BPMController.h"
#include "game/play/WidgetMath.h"

float ScaleByBeat::DefaultCurve(float progress) {
    const float rest = 1.f - WidgetMath::Clamp01(progress);
    return 1.f + 0.15f * rest * rest;
}

void ScaleByBeat::Refresh(float beatProgress) {
    if (!scaleCurve) return;
    const float s = scaleCurve(beatProgress);
    transformCache()->SetLocalScale({s, s, s});
}

void ScaleByBeat::Update() { Refresh(BPMController::BPMProgress); }
