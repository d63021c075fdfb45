/*
 * Keeps an angular speed that drags push and friction draws towards a target: the auto-spin speed,
 * or zero during a drag inside the band. Each step then adds speed times frame time to the yaw.
 */
#include "game/play/RotationSlider.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/play/WidgetMath.h"

using engine::Input;

void RotationSlider::Update() { Step(engine::Time::deltaTime()); }

void RotationSlider::Step(float dt) {
    // A frame without time (a paused time scale) would divide the drag by zero.
    if (!(dt > 0.f)) return;
    if (_scrn_ratio == 0.f) {
        const engine::Vector2 screen = Input::screenSize();
        if (screen.y > 0.f) _scrn_ratio = screen.x / screen.y;
    }
    // A copy of a slider starts with the original's transform.
    if (!_transformCache || _transformCache->gameObject() != gameObject())
        _transformCache = engine::Ref<engine::Transform>(transform());

    const engine::Vector2 m = Input::ToViewport(Input::mousePosition());
    const float a = m.x * _scrn_ratio;
    // Measuring starts at the press, so the pointer's way there is no drag.
    if (Input::GetMouseButtonDown(0)) lastMousePosX = a;
    float target = autoRotateSpeed;
    if (Input::GetMouseButton(0) && m.y > inputRangeY.x && m.y < inputRangeY.y) {
        // At the defaults, a drag of 0.01 in 1/60 s changes v by 0.01 * 100 * 60 = 60 degrees per
        // second.
        v -= (a - lastMousePosX) * slideStrengh / dt;
        lastMousePosX = a;
        target = 0.f;
    }
    if (Input::GetMouseButtonUp(0)) lastMousePosX = 0.f;
    v += (target - v) * WidgetMath::FrictionShare(slideFriction, dt);

    engine::Transform* t = _transformCache.get();
    t->SetLocalEulerAngles({0.f, WidgetMath::Yaw(t->localRotation()) + v * dt, 0.f});
}
