#pragma once
// Moves its object with the mean of a stretch of the beat clock's audio spectrum, optionally never lower
// (high cap) or never higher (low cap) than the frame before.
#include "engine/core/Math.h"
#include "framework/Utility/ObjectPool.h"
#include "game/play/WidgetMath.h"

class BPMController;

class SpectrumVibrater : public engine::Cloneable<SpectrumVibrater, ZelkorGames::TransformCacheBase> {
public:
    enum class CapType : int { None = 0, HighCap = 1, LowCap = 2 };

    engine::Ref<BPMController> bpmController;
    float smoothFactor = 0.5f;
    CapType captype = CapType::None;
    // The local position at creation.
    engine::Vector3 originPos;
    float amplifyScale = 1.f;
    engine::Vector3 posDiff{0.f, 1.f, 0.f};
    // First and last spectrum index, inclusive.
    IntPair spectrumChannelRange{0, 7};
    float lastSpectrum = 0.f;

    // One frame with the engine's frame time dt.
    void Step(float dt);
    void Awake() override;
    void Update() override;
};
