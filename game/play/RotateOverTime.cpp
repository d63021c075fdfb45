/*
 * Multiplies each frame's turn onto the right of the local rotation, so it goes about the object's
 * own axes.
 */
#include "game/play/RotateOverTime.h"

#include "framework/Utility/GlobalTimer.h"

void RotateOverTime::Update() { Step(ZelkorGames::GlobalTimer::deltaTime()); }

void RotateOverTime::Step(float dt) {
    engine::Transform* t = transformCache();
    t->SetLocalRotation(t->localRotation() * engine::Quaternion::Euler(localRotateSpeedAxis * dt));
}
