/*
 * Moves a content rect inside a view by dragging, wheel, inertia, glides and snapping to cells.
 * Pointer handlers and setters work out an anchored position, OffsetFor tells how far it is out of
 * bounds, and Move applies it and raises onValueChanged. Step runs once per LateUpdate in a fixed
 * priority: a glide first, then a held drag, then free motion with spring or decay, and last a
 * pending snap. velocity_, glide_, dragging_ and snapPending_ carry the state between these calls,
 * and StopMovement clears all of them but the drag.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Time.h"

namespace engine::ui {

namespace {

// How far a stretched edge shows for a pull of `over`: it gives less the further it is pulled.
float Rubber(float over, float viewSize) {
    if (viewSize <= 0.f) return 0.f;
    // Starts out at 0.55 of the pull and approaches viewSize without reaching it: a pull of 500 in
    // a view of 1000 shows about 216.
    const float shown = (1.f - 1.f / (std::fabs(over) * 0.55f / viewSize + 1.f)) * viewSize;
    return over < 0.f ? -shown : shown;
}

// A critically damped spring towards `target`; `velocity` carries over between steps.
float Spring(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x). It stays between 0 and 1 for a positive step, so a long frame cannot
    // make the spring blow up.
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.f) == (out > target)) {
        out = target;
        velocity = 0.f;
    }
    return out;
}

float OutCubic(float t) {
    const float u = 1.f - t;
    // Fast at first and slow at the end: halfway through the time, 0.875 of the way is done.
    return 1.f - u * u * u;
}

// Bounds offset along one axis in world units: how far the content must move to cover the view.
float AxisOffset(float cMin, float cMax, float vMin, float vMax, float pivot) {
    const float extra = (vMax - vMin) - (cMax - cMin);
    // Content smaller than the view is treated as if it filled it, grown around its pivot, so it
    // comes to rest at the pivot's side. With a view of 0..1000 and content at 100..400, pivot 0
    // gives -100 and pivot 1 gives +600.
    if (extra > 0.f) {
        cMin -= extra * pivot;
        cMax += extra * (1.f - pivot);
    }
    if (cMin > vMin) return vMin - cMin;
    if (cMax < vMax) return vMax - cMax;
    return 0.f;
}

}  // namespace

// Takes over the settings only: velocity, drag, glide and the listeners of both events stay with
// the source. A new setting must be added here by hand.
ScrollRect::ScrollRect(const ScrollRect& o)
    : Cloneable<ScrollRect>(o),
      content(o.content),
      viewport(o.viewport),
      horizontal(o.horizontal),
      vertical(o.vertical),
      movementType(o.movementType),
      elasticity(o.elasticity),
      inertia(o.inertia),
      decelerationRate(o.decelerationRate),
      snapPitch(o.snapPitch),
      snapOrigin(o.snapOrigin),
      snapSpeed(o.snapSpeed),
      snapDuration(o.snapDuration),
      scrollSensitivity(o.scrollSensitivity) {}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

float ScrollRect::PixelScale() const {
    RectTransform* c = content.get();
    Transform* parent = c ? c->parent() : nullptr;
    const float s = parent ? parent->lossyScale().x : 1.f;
    // World units per anchored unit. The x scale serves both axes, and a scale near zero counts as
    // 1 because callers divide by this.
    return std::fabs(s) > 1e-6f ? std::fabs(s) : 1.f;
}

Vector2 ScrollRect::contentPosition() const {
    RectTransform* c = content.get();
    return c ? c->anchoredPosition() : Vector2{};
}

Vector2 ScrollRect::OffsetFor(Vector2 anchored) const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return {};
    const float scale = PixelScale();
    // Shifts the current world rect instead of moving the content, so a position can be tested
    // without side effects. Adding the result to that position brings it into bounds; a
    // switched-off axis gives 0.
    const Vector2 shift = (anchored - c->anchoredPosition()) * scale;
    const engine::Rect cr = c->worldRect(), vr = v->worldRect();
    Vector2 off;
    if (horizontal)
        off.x = AxisOffset(cr.xMin() + shift.x, cr.xMax() + shift.x, vr.xMin(), vr.xMax(), c->pivot().x) / scale;
    if (vertical)
        off.y = AxisOffset(cr.yMin() + shift.y, cr.yMax() + shift.y, vr.yMin(), vr.yMax(), c->pivot().y) / scale;
    return off;
}

Vector2 ScrollRect::BoundsOffset() const { return OffsetFor(contentPosition()); }

void ScrollRect::Move(Vector2 anchored) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 now = c->anchoredPosition();
    const Vector2 next{horizontal ? anchored.x : now.x, vertical ? anchored.y : now.y};
    // No event without a change. Listeners run after the content has moved, so they can measure
    // it.
    if (next == now) return;
    c->SetAnchoredPosition(next);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetContentPosition(Vector2 anchored) {
    // Elastic content is held to the bounds here as well; overstretch comes only from a drag or
    // from motion in Step. Velocity and glide are left alone, so a caller that wants the content
    // to stay calls StopMovement first.
    if (movementType != MovementType::Unrestricted) anchored += OffsetFor(anchored);
    Move(anchored);
}

void ScrollRect::StopMovement() {
    velocity_ = {};
    glide_.active = false;
    snapPending_ = false;
}

float ScrollRect::horizontalNormalizedPosition() const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return 0.f;
    const engine::Rect cr = c->worldRect(), vr = v->worldRect();
    const float range = cr.width - vr.width;
    // Content no larger than the view has no range to divide by and reports 0.
    if (range <= 1e-4f) return 0.f;
    return (vr.xMin() - cr.xMin()) / range;
}

float ScrollRect::verticalNormalizedPosition() const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return 0.f;
    const engine::Rect cr = c->worldRect(), vr = v->worldRect();
    const float range = cr.height - vr.height;
    if (range <= 1e-4f) return 0.f;
    // 0 is the bottom and 1 the top: with content of 3000 in a view of 1000, aligned tops put the
    // content's lower edge 2000 below the view's, which gives 2000 / 2000.
    return (vr.yMin() - cr.yMin()) / range;
}

void ScrollRect::SetHorizontalNormalizedPosition(float n) {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return;
    const engine::Rect cr = c->worldRect(), vr = v->worldRect();
    const float range = std::max(0.f, cr.width - vr.width);
    // n is not limited to 0..1, and Move does not check bounds, so a value outside that range
    // places the content past an edge.
    const float want = vr.xMin() - n * range;
    Vector2 p = c->anchoredPosition();
    p.x += (want - cr.xMin()) / PixelScale();
    if (horizontal) Move(p);
}

void ScrollRect::SetVerticalNormalizedPosition(float n) {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return;
    const engine::Rect cr = c->worldRect(), vr = v->worldRect();
    const float range = std::max(0.f, cr.height - vr.height);
    const float want = vr.yMin() - n * range;
    Vector2 p = c->anchoredPosition();
    p.y += (want - cr.yMin()) / PixelScale();
    if (vertical) Move(p);
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
    SetHorizontalNormalizedPosition(n.x);
    SetVerticalNormalizedPosition(n.y);
}

int ScrollRect::NearestCell(Vector2 anchored) const {
    float k;
    // Later cells lie at larger y but smaller x, hence the swapped subtraction. With origin 0 and
    // a pitch of 300, content at x = -650 gives 2.17, so cell 2. A y pitch takes precedence, and
    // there is no upper limit because the number of cells is not known here.
    if (snapPitch.y != 0.f)
        k = (anchored.y - snapOrigin.y) / snapPitch.y;
    else if (snapPitch.x != 0.f)
        k = (snapOrigin.x - anchored.x) / snapPitch.x;
    else
        return -1;
    return std::max(0, static_cast<int>(std::lround(k)));
}

Vector2 ScrollRect::CellPosition(int index) const {
    Vector2 p = contentPosition();
    if (snapPitch.y != 0.f)
        p.y = snapOrigin.y + static_cast<float>(index) * snapPitch.y;
    else if (snapPitch.x != 0.f)
        p.x = snapOrigin.x - static_cast<float>(index) * snapPitch.x;
    // The last cells may not be able to reach the start edge; their position is then the end of
    // the range.
    if (movementType != MovementType::Unrestricted) p += OffsetFor(p);
    return p;
}

void ScrollRect::ScrollTo(Vector2 anchored, float seconds) {
    velocity_ = {};
    snapPending_ = false;
    // The target is brought into bounds once, at the start; the glide does not check them again.
    if (movementType != MovementType::Unrestricted) anchored += OffsetFor(anchored);
    if (seconds <= 0.f) {
        glide_.active = false;
        Move(anchored);
        return;
    }
    glide_ = {true, contentPosition(), anchored, 0.f, seconds, -1};
}

void ScrollRect::ScrollToCell(int index, float seconds) {
    ScrollTo(CellPosition(index), seconds);
    // The cell is set after ScrollTo because that resets it to -1, which means a glide that
    // reports no snap. An immediate move leaves no glide, so the event is raised here.
    if (glide_.active)
        glide_.cell = index;
    else
        onSnapped.Invoke(index);
}

void ScrollRect::Step(float dt) {
    // Also keeps the drag branch below from dividing by zero.
    if (dt <= 0.f || !content) return;
    if (glide_.active) {
        glide_.time += dt;
        const float t = std::min(1.f, glide_.time / glide_.duration);
        Move(Vector2::Lerp(glide_.from, glide_.to, OutCubic(t)));
        if (t >= 1.f) {
            // Cleared before the event so that a listener can start the next glide.
            glide_.active = false;
            velocity_ = {};
            if (glide_.cell >= 0) onSnapped.Invoke(glide_.cell);
        }
        return;
    }
    Vector2 pos = contentPosition();
    if (dragging_) {
        if (inertia) {
            const Vector2 now = (pos - prevPosition_) / dt;
            // Blends towards the measured speed, 20% in a frame of 0.02 s, so one uneven frame
            // does not decide the fling, and holding still before release lets the speed die away.
            velocity_ = Vector2::Lerp(velocity_, now, std::min(1.f, dt * 10.f));
        }
        prevPosition_ = pos;
        return;
    }
    const Vector2 offset = movementType == MovementType::Unrestricted ? Vector2{} : OffsetFor(pos);
    float* axes[2] = {&pos.x, &pos.y};
    float* vel[2] = {&velocity_.x, &velocity_.y};
    const float offs[2] = {offset.x, offset.y};
    const bool on[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!on[a]) {
            *vel[a] = 0.f;
            continue;
        }
        // Out of bounds, the spring takes over whether or not inertia is on, and it inherits the
        // fling speed. Otherwise the speed is multiplied by decelerationRate per second,
        // independent of frame length: at a rate of 0.1, 1000 falls to 100 after one second.
        if (movementType == MovementType::Elastic && offs[a] != 0.f) {
            *axes[a] = Spring(*axes[a], *axes[a] + offs[a], *vel[a], elasticity, dt);
        } else if (inertia) {
            *vel[a] *= std::pow(decelerationRate, dt);
            // Decay alone would never reach zero, so very slow motion is cut off.
            if (std::fabs(*vel[a]) < 1.f) *vel[a] = 0.f;
            *axes[a] += *vel[a] * dt;
        } else {
            *vel[a] = 0.f;
        }
    }
    if (movementType == MovementType::Clamped) {
        const Vector2 fix = OffsetFor(pos);
        // Hitting an edge ends the motion on that axis only; the other one keeps its speed.
        if (fix.x != 0.f) velocity_.x = 0.f;
        if (fix.y != 0.f) velocity_.y = 0.f;
        pos += fix;
    }
    Move(pos);
    prevPosition_ = contentPosition();
    if (snapPending_) {
        const float speed = snapPitch.y != 0.f ? std::fabs(velocity_.y) : std::fabs(velocity_.x);
        // A fling first runs down to snapSpeed, then glides to the nearest cell. Without inertia
        // the speed is already zero, so the snap starts in the first step after release.
        if (speed < snapSpeed) {
            snapPending_ = false;
            ScrollToCell(NearestCell(contentPosition()), snapDuration);
        }
    }
}

// Unscaled time keeps lists moving while game time is slowed or stopped.
void ScrollRect::LateUpdate() { Step(Time::unscaledDeltaTime()); }

void ScrollRect::OnDisable() {
    // The end of the drag may not be delivered to a disabled object, and a drag left open would
    // keep Step from moving the content.
    dragging_ = false;
    StopMovement();
}

// A press catches a moving list even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { StopMovement(); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    StopMovement();
    dragging_ = true;
    // The press point, not the current one, so the distance covered before the drag was recognised
    // is made up and the content stays under the pointer.
    dragStartPointer_ = e.pressPosition;
    dragStartContent_ = prevPosition_ = contentPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_) return;
    // Worked out from the start of the drag rather than from the last event, so nothing adds up
    // over time and pulling past an edge and back returns to the same place.
    Vector2 pos = dragStartContent_ + Mask((e.position - dragStartPointer_) / PixelScale());
    if (movementType != MovementType::Unrestricted) {
        const Vector2 off = OffsetFor(pos);
        pos += off;
        if (movementType == MovementType::Elastic) {
            RectTransform* v = viewRect();
            const Vector2 view = v ? v->rect().size() : Vector2{};
            // The position is already back in bounds here. The offset points against the pull, so
            // subtracting the damped part lets the content show a little past the edge.
            if (off.x != 0.f) pos.x -= Rubber(off.x, view.x);
            if (off.y != 0.f) pos.y -= Rubber(off.y, view.y);
        }
    }
    Move(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    // The velocity is kept for Step to continue as a fling; the snap has to wait for it to slow
    // down.
    snapPending_ = snapPitch.x != 0.f || snapPitch.y != 0.f;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    // A drag computes positions from its own start and would undo the wheel's move.
    if (dragging_) return;
    const float notches = e.scrollDelta.y != 0.f ? e.scrollDelta.y : -e.scrollDelta.x;
    if (notches == 0.f) return;
    // A turn towards the player (negative) pulls the content up, or to the left in a sideways list.
    const Vector2 along = vertical ? Vector2{0.f, -notches} : Vector2{notches, 0.f};
    const Vector2 pitch = snapPitch;
    if ((vertical ? pitch.y : pitch.x) != 0.f) {
        // One event moves one cell, however large its delta.
        const int step = notches < 0.f ? 1 : -1;
        StopMovement();
        ScrollToCell(std::max(0, currentCell() + step), snapDuration);
        return;
    }
    StopMovement();
    SetContentPosition(contentPosition() + along * scrollSensitivity);
}

}  // namespace engine::ui
