/*
 * Eases the object's local scale toward its origin scale plus an offset proportional to a spectrum
 * mean. Awake must run before Step, because it records the origin that the target is built from.
 */
#include "game/play/SpectrumScaler.h"

#include "engine/core/Time.h"
#include "game/audio/AudioController.h"
#include "game/audio/BPMController.h"

void SpectrumScaler::Awake() { originScale = transformCache()->localScale(); }

void SpectrumScaler::Update() { Step(engine::Time::deltaTime()); }

void SpectrumScaler::Step(float dt) {
    if (!bpmController) bpmController = engine::Ref<BPMController>(BPMController::Main());
    if (!bpmController) return;
    const float a = WidgetMath::Mean(bpmController->GetSpectrum(), spectrumChannelRange);
    engine::Transform* t = transformCache();
    const engine::Vector3 s = t->localScale();
    // Built from the origin and not from the current scale, so the offset does not add up from
    // frame to frame.
    const engine::Vector3 target = originScale + scaleDiff * (a * amplifyScale);
    t->SetLocalScale(s + (target - s) * WidgetMath::PowShare(smoothFactor, dt));
    lastSpectrum = a;
}
