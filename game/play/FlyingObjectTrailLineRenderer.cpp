/*
 * Keeps a list of world points from frame to frame and hands it to the object's LineRibbon. Update
 * passes the global frame time to Step, which pins point 0 to the object, may add a point behind
 * it, moves the older ones and cuts the list before the line gets it.
 */
#include "game/play/FlyingObjectTrailLineRenderer.h"

#include <cmath>

#include "framework/Utility/GlobalTimer.h"
#include "game/play/WidgetMath.h"

using engine::Vector3;

namespace {
// Room for a trail of usual length, so a running trail doesn't grow its list.
constexpr std::size_t kReservedPoints = 64;
}  // namespace

LineRibbon* FlyingObjectTrailLineRenderer::lineRenderer() {
    // A copied object still refers to the original's line.
    if (!_lineRenderer || _lineRenderer->gameObject() != gameObject())
        _lineRenderer = engine::Ref<LineRibbon>(GetComponent<LineRibbon>());
    return _lineRenderer.get();
}

void FlyingObjectTrailLineRenderer::ClearAllPoints() {
    points.clear();
    if (LineRibbon* line = lineRenderer()) line->SetPositions(points);
}

void FlyingObjectTrailLineRenderer::Awake() { points.reserve(kReservedPoints); }

void FlyingObjectTrailLineRenderer::Start() { transformCache = engine::Ref<engine::Transform>(transform()); }

void FlyingObjectTrailLineRenderer::Update() { Step(ZelkorGames::GlobalTimer::deltaTime()); }

void FlyingObjectTrailLineRenderer::Step(float dt) {
    // Step also works before Start has filled the cache.
    const engine::Transform* t = transformCache ? transformCache.get() : transform();
    const Vector3 p = t->position();
    while (points.size() <= 2) points.insert(points.begin(), p);
    points[0] = p;

    LineRibbon* line = lineRenderer();
    const Vector3 drawn1 = line && line->positionCount() > 1 ? line->GetPosition(1) : points[1];
    // The gap is measured to point 1 as last drawn. The new point starts on the object, and the
    // old point 1 becomes point 2.
    if ((p - drawn1).Magnitude() > addPointDelta) points.insert(points.begin() + 1, p);

    const float share = WidgetMath::PowShare(lerpParam, dt);
    float length = 0.f;
    std::size_t kept = points.size();
    // Runs from newest to oldest: points[i - 1] has already moved this frame, points[i + 1] has
    // not.
    for (std::size_t i = 1; i < points.size(); ++i) {
        Vector3 v = points[i] + flyingDeltaSpeed;
        if (i + 1 < points.size()) v += (points[i + 1] - v) * share;
        const Vector3 step = v - points[i - 1];
        const float next = length + step.Magnitude();
        // With cutDistance 2, a length of 1.8 and a step of 0.5, the point lands 0.2 along the
        // step.
        if (next > cutDistance) {
            // The last point ends the trail exactly at its length; the rest are cut.
            points[i] = points[i - 1] + step.Normalized() * std::abs(cutDistance - length);
            kept = i + 1;
            break;
        }
        points[i] = v;
        length = next;
    }
    // Shrinking keeps the vector's storage for later points.
    points.resize(kept);
    if (line) line->SetPositions(points);
}

FlyingObjectTrailLineRenderer* FlyingObjectTrailLineRenderer::AddTo(engine::GameObject& object, float width) {
    auto* line = object.GetComponent<LineRibbon>();
    if (!line) line = object.AddComponent<LineRibbon>();
    line->width = width;
    return object.AddComponent<FlyingObjectTrailLineRenderer>();
}
