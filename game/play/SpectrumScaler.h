#pragma once
// Scales its object with the mean of a stretch of the beat clock's audio spectrum.
#include "engine/core/Math.h"
#include "framework/Utility/ObjectPool.h"
#include "game/play/WidgetMath.h"

class BPMController;

class SpectrumScaler : public engine::Cloneable<SpectrumScaler, ZelkorGames::TransformCacheBase> {
public:
    // Kept for the editor's sake: the scaler applies no cap.
    enum class CapType : int { None = 0, HighCap = 1, LowCap = 2 };

    engine::Ref<BPMController> bpmController;
    float smoothFactor = 0.5f;
    CapType captype = CapType::None;
    // The local scale at creation.
    engine::Vector3 originScale = engine::Vector3::One();
    float amplifyScale = 1.f;
    engine::Vector3 scaleDiff{1.f, 1.f, 1.f};
    // First and last spectrum index, inclusive.
    IntPair spectrumChannelRange{0, 7};
    float lastSpectrum = 0.f;

    // One frame with the engine's frame time dt.
    void Step(float dt);
    void Awake() override;
    void Update() override;
};
