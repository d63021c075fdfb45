#include "game/play/NoteViewOffsetCurve.h"

#include <cmath>

void NoteViewOffsetCurve::Refresh() {
    engine::Transform* t = transformCache();
    const float depth = t->position().z;
    // No far depth: read the curve at the start rather than at infinity.
    const float x = far != 0.f ? depth / far : 0.f;
    const float share = curve ? curve(x) : 0.f;
    const float length = offset.Magnitude();
    const engine::Vector2 dir = length < 0.00001f ? engine::Vector2{} : offset / length;
    t->SetLocalPosition({dir.x * share * offsetScale, dir.y * share * offsetScale, 0.f});
}
