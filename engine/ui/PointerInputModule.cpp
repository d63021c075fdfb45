#include "engine/ui/PointerInputModule.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::ui {

namespace {

GameObject* TopHit(EventSystem& events, Vector2 position) {
    auto hits = events.RaycastAll(position);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }

}  // namespace

EventSystem* PointerInputModule::Events() const {
    EventSystem* events = GetComponent<EventSystem>();
    return events ? events : EventSystem::current();
}

void PointerInputModule::Update() {
    EventSystem* events = Events();
    if (!events || !events->isActiveAndEnabled() || !events->inputEnabled()) {
        for (int i = 0; i < Input::touchCount(); ++i)
            if (const Touch t = Input::GetTouch(i); t.phase == TouchPhase::Began)
                Log::Info(fmt::format("[Pointer] Press at {:.0f} {:.0f} while input is off", t.position.x, t.position.y));
        for (auto& [id, p] : presses_) Drop(p);
        presses_.clear();
        return;
    }
    // Presses held while input was off for a moment (switched off and on again since) end without a click.
    for (auto it = presses_.begin(); it != presses_.end();) {
        if (it->second.offCount == events->inputOffCount()) {
            ++it;
            continue;
        }
        Drop(it->second);
        it = presses_.erase(it);
    }
    // The wheel scrolls what lies under the mouse, as a drag there would.
    if (const Vector2 wheel = Input::mouseScrollDelta(); wheel != Vector2::Zero()) {
        PointerEventData d;
        d.position = d.pressPosition = Input::mousePosition();
        d.scrollDelta = wheel;
        ExecuteEvent<IScrollHandler>(GetEventHandler<IScrollHandler>(TopHit(*events, d.position)),
                                     [&](IScrollHandler& h) { h.OnScroll(d); });
    }
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        if (t.phase == TouchPhase::Began) {
            Began(*events, t);
            continue;
        }
        auto it = presses_.find(t.fingerId);
        if (it == presses_.end()) continue;
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
            Moved(*events, it->second, t);
            continue;
        }
        Press p = it->second;
        presses_.erase(it);
        Ended(*events, p, t, t.phase == TouchPhase::Canceled);
        // A handler may have switched input off; what is still held then goes at the next frame.
        if (!events->inputEnabled()) break;
    }
}

void PointerInputModule::OnDisable() {
    for (auto& [id, p] : presses_) Drop(p);
    presses_.clear();
}

void PointerInputModule::Began(EventSystem& events, const Touch& t) {
    if (auto old = presses_.find(t.fingerId); old != presses_.end()) {
        Drop(old->second);
        presses_.erase(old);
    }
    Press p;
    p.time = Time::unscaledTime();
    p.frame = Time::frameCount();
    p.offCount = events.inputOffCount();
    p.data.pointerId = t.fingerId;
    p.data.position = p.data.pressPosition = t.position;
    GameObject* top = TopHit(events, t.position);
    p.enter = Ref<GameObject>(GetEventHandler<IPointerEnterHandler>(top));
    p.downTarget = Ref<GameObject>(GetEventHandler<IPointerDownHandler>(top));
    p.clickTarget = Ref<GameObject>(GetEventHandler<IPointerClickHandler>(top));
    p.data.pointerPress = p.clickTarget;
    p.data.pointerDrag = Ref<GameObject>(GetEventHandler<IDragHandler>(top));
    PointerEventData& d = p.data;
    ExecuteEvent<IPointerEnterHandler>(p.enter.get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    ExecuteEvent<IInitializePotentialDragHandler>(d.pointerDrag.get(),
                                                  [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    ExecuteEvent<IPointerDownHandler>(p.downTarget.get(), [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    presses_[t.fingerId] = p;
}

void PointerInputModule::Moved(EventSystem& events, Press& p, const Touch& t) {
    PointerEventData& d = p.data;
    d.delta = t.position - d.position;
    d.position = t.position;
    if (d.delta == Vector2::Zero()) return;
    // Enter and exit follow the topmost object under the finger.
    GameObject* over = GetEventHandler<IPointerEnterHandler>(TopHit(events, t.position));
    if (over != p.enter.get()) {
        ExecuteEvent<IPointerExitHandler>(p.enter.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
        p.enter = Ref<GameObject>(over);
        ExecuteEvent<IPointerEnterHandler>(over, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    }
    GameObject* drag = d.pointerDrag.get();
    if (!drag) return;
    if (!d.dragging) {
        if (Distance(d.position, d.pressPosition) < dragThreshold) return;
        d.dragging = true;
        p.eligibleForClick = false;
        // A control under a dragged list lets go as the list takes the touch.
        if (GameObject* down = p.downTarget.get(); down && down != drag) {
            ExecuteEvent<IPointerUpHandler>(down, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            p.downTarget.reset();
        }
        ExecuteEvent<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    }
    ExecuteEvent<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void PointerInputModule::Ended(EventSystem& events, Press& p, const Touch& t, bool canceled) {
    if (t.position != p.data.position) Moved(events, p, t);
    PointerEventData& d = p.data;
    ExecuteEvent<IPointerUpHandler>(p.downTarget.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    const bool tap = !canceled && p.eligibleForClick && Distance(d.position, d.pressPosition) <= tapSlop &&
                     (Time::unscaledTime() - p.time <= tapTime || Time::frameCount() - p.frame <= 1);
    if (tap && p.clickTarget && events.inputEnabled()) {
        GameObject* releasedOver = GetEventHandler<IPointerClickHandler>(TopHit(events, d.position));
        if (releasedOver == p.clickTarget.get()) {
            // Which object a tap pressed, for whoever follows a run in its log.
            Log::Info(fmt::format("[Pointer] Tap on {} at {:.0f} {:.0f}", releasedOver->name(), d.position.x, d.position.y));
            ExecuteEvent<IPointerClickHandler>(releasedOver, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
        }
    } else if (tap) {
        Log::Info(fmt::format("[Pointer] Tap on nothing at {:.0f} {:.0f}", d.position.x, d.position.y));
    }
    if (d.dragging) {
        ExecuteEvent<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
        d.dragging = false;
    }
    ExecuteEvent<IPointerExitHandler>(p.enter.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
}

void PointerInputModule::Drop(Press& p) {
    PointerEventData& d = p.data;
    ExecuteEvent<IPointerUpHandler>(p.downTarget.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    if (d.dragging) {
        ExecuteEvent<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
        d.dragging = false;
    }
    ExecuteEvent<IPointerExitHandler>(p.enter.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
}

}  // namespace engine::ui
