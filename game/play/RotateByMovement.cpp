/*
 * Each step adds the object's displacement, scaled, to a tilt that decays with time, then turns
 * the object part of the way towards that tilt. OnEnable records the start position, so movement
 * from before enabling does not count.
 */
#include "game/play/RotateByMovement.h"

#include <cmath>

#include "engine/core/Time.h"
#include "framework/Utility/GlobalTimer.h"
#include "game/play/WidgetMath.h"

void RotateByMovement::OnEnable() { lastPos = transformCache()->position(); }

void RotateByMovement::Update() { Step(ZelkorGames::GlobalTimer::deltaTime(), engine::Time::deltaTime()); }

void RotateByMovement::Step(float dt, float smoothDt) {
    engine::Transform* t = transformCache();
    const engine::Vector3 p = t->position();
    const float dx = p.x - lastPos.x, dy = p.y - lastPos.y;
    lastPos = p;
    r.x += dx * rotateScale.x;
    r.y += dy * rotateScale.y;
    r.z += (dx - dy) * rotateScale.z;
    // The exponent counts sixtieths of a second: at 0.8 a step of 1/60 s keeps 0.8 of the tilt and
    // one of 1/30 s keeps 0.64.
    r *= std::pow(damping, dt * 60.f);
    // The angles swap: movement along x turns about y, along y about x.
    const engine::Quaternion aim = engine::Quaternion::Euler(r.y, r.x, r.z);
    t->SetRotation(WidgetMath::Slerp(t->rotation(), aim, 1.f - WidgetMath::PowShare(lerpParam, smoothDt)));
}
