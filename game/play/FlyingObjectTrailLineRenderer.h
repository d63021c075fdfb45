#pragma once
// The trail of a flying object: the newest point follows the object, older points drift by a fixed step a frame
// and ease towards the point after them, and the trail is cut at a fixed length.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/play/LineRibbon.h"

class FlyingObjectTrailLineRenderer : public engine::Cloneable<FlyingObjectTrailLineRenderer> {
public:
    // The trail's line, looked up on the same object on first use.
    engine::Ref<LineRibbon> _lineRenderer;
    // World positions, newest first.
    std::vector<engine::Vector3> points;
    float addPointDelta = 0.1f;
    // The trail's length.
    float cutDistance = 10.f;
    // Added to every point but the newest each frame.
    engine::Vector3 flyingDeltaSpeed{0.f, 1.f, 0.f};
    engine::Ref<engine::Transform> transformCache;
    float lerpParam = 0.3f;

    LineRibbon* lineRenderer();
    void ClearAllPoints();
    // One frame with the global frame time dt.
    void Step(float dt);

    void Awake() override;
    void Start() override;
    void Update() override;

    // A trail on `object`, with its line.
    static FlyingObjectTrailLineRenderer* AddTo(engine::GameObject& object, float width = 0.1f);
};
