/*
 * Eases the object's local position toward its origin plus an offset proportional to a spectrum
 * mean, which may be capped by the value of the step before. Awake must record the origin before
 * the first Step.
 */
#include "game/play/SpectrumVibrater.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/audio/AudioController.h"
#include "game/audio/BPMController.h"

void SpectrumVibrater::Awake() { originPos = transformCache()->localPosition(); }

void SpectrumVibrater::Update() { Step(engine::Time::deltaTime()); }

void SpectrumVibrater::Step(float dt) {
    if (!bpmController) bpmController = engine::Ref<BPMController>(BPMController::Main());
    if (!bpmController) return;
    float a = WidgetMath::Mean(bpmController->GetSpectrum(), spectrumChannelRange);
    // lastSpectrum holds the value after capping, so the cap acts as a running maximum or minimum
    // over all steps: 0.5 followed by 0.1 stays 0.5 with the high cap.
    if (captype == CapType::HighCap) a = std::max(a, lastSpectrum);
    else if (captype == CapType::LowCap) a = std::min(a, lastSpectrum);
    engine::Transform* t = transformCache();
    const engine::Vector3 p = t->localPosition();
    const engine::Vector3 target = originPos + posDiff * (a * amplifyScale);
    t->SetLocalPosition(p + (target - p) * WidgetMath::PowShare(smoothFactor, dt));
    lastSpectrum = a;
}
