/*
 * Each frame moves and turns the object by a fixed share of what remains, so it slows as it nears
 * a way point, and arrival is judged by a distance threshold. Start must accept the two lists
 * before Update does anything.
 */
#include "game/play/Move1.h"

#include "engine/core/Log.h"
#include "game/play/WidgetMath.h"

void Move1::Start() {
    // Surplus angles pass this check but go unused, since both indices wrap at the number of way
    // points.
    valid_ = !points.empty() && orients.size() >= points.size();
    if (!valid_) {
        engine::Log::Error("Move1 on '" + gameObject()->name() + "': needs a way point and an angle for each way point");
        return;
    }
    targetPos = points[0];
    targetOr = orients[0];
    indexp = indexo = 0;
}

void Move1::Update() {
    if (!valid_) return;
    engine::Transform* t = transform();
    currentPosiition = t->position();
    if (V3Equal(currentPosiition, targetPos)) {
        const int count = static_cast<int>(points.size());
        // After the last way point the loop starts again at the first.
        indexp = indexp + 1 < count ? indexp + 1 : 0;
        indexo = indexo + 1 < count ? indexo + 1 : 0;
        targetPos = points[static_cast<std::size_t>(indexp)];
        targetOr = orients[static_cast<std::size_t>(indexo)];
    }
    t->SetPosition(engine::Vector3::Lerp(currentPosiition, targetPos, kShare));
    t->SetRotation(WidgetMath::Nlerp(t->rotation(), engine::Quaternion::Euler(targetOr), kShare));
}
