/*
 * Turns drags into a spin vector whose direction is the axis and whose length is the angle. While
 * a drag inside the band lasts, the pull back to no rotation is off; otherwise it grows step by
 * step to its maximum. Each step applies that pull first, then damps the spin and adds it to the
 * rotation. On a page that is not allowed the step returns early, so spin and pull stand still.
 */
#include "game/play/RotationSlider3D.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "framework/Utility/MathExtensions.h"
#include "game/play/WidgetMath.h"
#include "viewsystem/ViewController.h"

using engine::Input;
using engine::Vector2;
using ZelkorGames::GameSystem::Vector2Extension;

bool RotationSlider3D::OnAllowedPage() const {
    if (!useWhitelisting || viewPageWhitelisting.empty()) return true;
    const auto* controller = ZelkorGames::ViewSystem::ViewController::Instance.get();
    const auto* page = controller ? controller->currentViewPage : nullptr;
    // With a list to check, no controller or no current page counts as not allowed.
    if (!page) return false;
    return std::find(viewPageWhitelisting.begin(), viewPageWhitelisting.end(), page->name) != viewPageWhitelisting.end();
}

void RotationSlider3D::Update() { Step(engine::Time::deltaTime()); }

void RotationSlider3D::Step(float dt) {
    // A frame without time (a paused time scale) would divide the drag by zero.
    if (!(dt > 0.f) || !OnAllowedPage()) return;
    if (_scrn_ratio == 0.f) {
        const Vector2 screen = Input::screenSize();
        if (screen.y > 0.f) _scrn_ratio = screen.x / screen.y;
    }
    // A copy of a slider starts with the original's transform.
    if (!_transformCache || _transformCache->gameObject() != gameObject())
        _transformCache = engine::Ref<engine::Transform>(transform());
    engine::Transform* t = _transformCache.get();

    const Vector2 viewport = Input::ToViewport(Input::mousePosition());
    const Vector2 m{viewport.x * _scrn_ratio, viewport.y};
    if (Input::GetMouseButtonDown(0)) lastMousePos = m;
    if (Input::GetMouseButton(0) && m.y > inputRangeY.x && m.y < inputRangeY.y) {
        const Vector2 drag{(m.x - lastMousePos.x) * (invertX ? -1.f : 1.f), (m.y - lastMousePos.y) * (invertY ? -1.f : 1.f)};
        // The quarter turn makes the axis perpendicular to the drag, so a horizontal drag spins
        // about the vertical axis.
        v += Vector2Extension::Rotate(drag, 90.f) * (slideStrengh / dt);
        lastMousePos = m;
        resetSmoothFriction = 0.f;
    } else {
        // With the defaults the pull gains 0.2 / 2 = 0.1 per second and is full after two seconds;
        // a duration of zero or less makes it full at once.
        const float rise = resetSmoothFadeInDuration > 0.f ? dt * resetSmoothFrictionMax / resetSmoothFadeInDuration
                                                           : resetSmoothFrictionMax;
        resetSmoothFriction = std::max(0.f, std::min(resetSmoothFriction + rise, resetSmoothFrictionMax));
        t->SetRotation(WidgetMath::Slerp(t->rotation(), engine::Quaternion::Identity(),
                                         WidgetMath::FrictionShare(resetSmoothFriction, dt)));
    }
    if (Input::GetMouseButtonUp(0)) lastMousePos = {};

    v = v - v * WidgetMath::FrictionShare(slideFriction, dt);
    const float degrees = v.Magnitude();
    // The product on the left turns about the world's axes, however the object already lies. A
    // zero vector has no direction to turn about and is left out.
    if (degrees > 0.f) t->SetRotation(engine::Quaternion::AngleAxis(degrees, {v.x, v.y, 0.f}) * t->rotation());
}
