#pragma once
// Pointer, drag and selection events of the UI, and the event system that owns the current selection, finds what
// lies under a pointer through the canvases' hit-test registries and can be switched off as a whole.
//
// Usage: a component takes drags by implementing IBeginDragHandler / IDragHandler / IEndDragHandler (the
// PointerInputModule sends them once a touch moved past its drag threshold; that touch then clicks nothing).
// Code that must keep taps away for a while (a swipe, an overlay coming in) calls
// EventSystem::current()->SetInputEnabled(false) and later true; presses held while it is off are dropped.
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine::ui {

class Graphic;

struct PointerEventData {
    // Screen pixels, origin bottom-left (as engine::Input reports them).
    Vector2 position;
    Ref<GameObject> pointerPress;
    // Where the touch went down, and its movement since the previous event of this touch.
    Vector2 pressPosition;
    Vector2 delta;
    // True from the begin-drag event to the end-drag event.
    bool dragging = false;
    int pointerId = 0;
    // The object that takes this touch's drag events, if any.
    Ref<GameObject> pointerDrag;
    // A turn of the mouse wheel, in notches (y up: away from the player).
    Vector2 scrollDelta;
};

class IPointerEnterHandler { public: virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(const PointerEventData&) = 0; };
class IPointerExitHandler { public: virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(const PointerEventData&) = 0; };
class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(const PointerEventData&) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(const PointerEventData&) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(const PointerEventData&) = 0; };
// Told when a touch goes down over it, before any drag starts (a scroll view stops its motion here).
class IInitializePotentialDragHandler { public: virtual ~IInitializePotentialDragHandler() = default; virtual void OnInitializePotentialDrag(PointerEventData&) = 0; };
class IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
class IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
class IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
// Told of a turn of the mouse wheel over it.
class IScrollHandler { public: virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData&) = 0; };
class ISelectHandler { public: virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
class IDeselectHandler { public: virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };

// Calls `fn` on every active, enabled component of the object that implements H. True when one did.
template <class H, class F>
bool ExecuteEvent(GameObject* go, F fn) {
    if (!go) return false;
    // The handlers first: one may add a component to the object (a page leaving), which moves the list.
    std::vector<std::pair<Ref<Component>, H*>> handlers;
    for (auto& c : go->components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->IsAlive() && c->isActiveAndEnabled())
            handlers.emplace_back(Ref<Component>(c.get()), h);
    for (auto& [alive, h] : handlers)
        if (alive) fn(*h);
    return !handlers.empty();
}
// The object itself or the nearest ancestor with a handler of H.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (dynamic_cast<H*>(c.get()) && c->IsAlive() && c->isActiveAndEnabled()) return t->gameObject();
    return nullptr;
}

struct RaycastResult {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    int sortingOrder = 0;
    int depth = 0;
};

class EventSystem : public Cloneable<EventSystem> {
public:
    // The live event system, or null.
    static EventSystem* current() { return current_.get(); }

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Deselects the old object and selects the new one (null clears the selection).
    void SetSelectedGameObject(GameObject* go);

    // Hits under a screen point, topmost first (canvas order, then depth).
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    // A whole tap at a point: down, up and click on the topmost hit's handlers. False when nothing was hit or
    // input is off.
    bool Tap(Vector2 screenPoint);
    // Where a press would reach `target` (an object that takes clicks): a point of its rectangle, the centre
    // first, where the topmost element hit leads to it. Nothing while input is off or when the target is
    // hidden, off screen or covered there.
    std::optional<Vector2> PressPointOf(GameObject& target) const;

    // Input on or off as a whole: while off, the pointer module sends nothing and drops the presses it held.
    bool inputEnabled() const { return inputEnabled_; }
    void SetInputEnabled(bool on) {
        if (inputEnabled_ && !on) ++inputOffCount_;
        inputEnabled_ = on;
    }
    // How often input was switched off: a press that saw it change is dropped, whatever ran first in a frame.
    unsigned inputOffCount() const { return inputOffCount_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline Ref<EventSystem> current_;
    Ref<GameObject> selected_;
    bool inputEnabled_ = true;
    unsigned inputOffCount_ = 0;
};

}  // namespace engine::ui
