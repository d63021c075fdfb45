/*
 * Turns the beat clock's spectrum into line points once per update and gives them to the ribbon on
 * the same object. Create builds the object with both components and sets their links, while Awake
 * and Update fill in a link that was not set.
 */
#include "game/play/SpectrumLine.h"

#include "engine/core/World.h"
#include "game/audio/AudioController.h"
#include "game/audio/BPMController.h"

void SpectrumLine::Awake() {
    lineRenderer = engine::Ref<LineRibbon>(GetComponent<LineRibbon>());
    points_.reserve(BPMController::kSpectrumSize);
}

void SpectrumLine::Update() {
    // Looked up here rather than in Awake, so a clock that appears later is still picked up; until
    // then the update does nothing.
    if (!bpmController) bpmController = engine::Ref<BPMController>(BPMController::Main());
    if (!bpmController || !lineRenderer) return;
    const std::vector<float>& s = bpmController->GetSpectrum();
    const std::size_t n = s.size();
    points_.resize(n);
    const float count = static_cast<float>(n);
    // x runs from -0.5 up to just under 0.5, times the scale: with 64 values and scale 2, index 0
    // gives -1, 32 gives 0 and 63 gives 0.96875. An empty spectrum skips the loop, so count is not
    // divided by when it is 0.
    for (std::size_t i = 0; i < n; ++i)
        points_[i] = {(static_cast<float>(i) - count / 2.f) / count * scaleRatio.x, s[i] * scaleRatio.y, 0.f};
    lineRenderer->SetPositions(points_);
}

SpectrumLine* SpectrumLine::Create(engine::World& world, engine::Transform* parent, BPMController* bpm,
                                   engine::Vector3 scaleRatio, float width) {
    engine::GameObject* go = world.CreateGameObject("SpectrumLine", parent);
    // Added before the spectrum component, whose Awake looks for a ribbon on the same object.
    auto* line = go->AddComponent<LineRibbon>();
    line->useWorldSpace = false;
    line->width = width;
    auto* spectrum = go->AddComponent<SpectrumLine>();
    spectrum->lineRenderer = engine::Ref<LineRibbon>(line);
    spectrum->bpmController = engine::Ref<BPMController>(bpm);
    spectrum->scaleRatio = scaleRatio;
    return spectrum;
}
