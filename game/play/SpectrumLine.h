#pragma once
// Draws the beat clock's audio spectrum as a line: one point per value, spread across x, raised by the value.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/play/LineRibbon.h"

class BPMController;
namespace engine {
class World;
}

class SpectrumLine : public engine::Cloneable<SpectrumLine> {
public:
    // Found on the same object at creation.
    engine::Ref<LineRibbon> lineRenderer;
    engine::Ref<BPMController> bpmController;
    engine::Vector3 scaleRatio{1.f, 1.f, 1.f};

    void Awake() override;
    void Update() override;

    // A line object under `parent` (points in its own space).
    static SpectrumLine* Create(engine::World& world, engine::Transform* parent, BPMController* bpm,
                                engine::Vector3 scaleRatio = {1.f, 1.f, 1.f}, float width = 0.02f);

private:
    std::vector<engine::Vector3> points_;
};
