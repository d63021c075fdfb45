#pragma once
// Pointer and selection events of the UI, and the event system that owns the current selection and finds what
// lies under a pointer through the canvases' hit-test registries.
#include <vector>

#include "engine/core/GameObject.h"

namespace engine::ui {

class Graphic;

struct PointerEventData {
    Vector2 position;
    Ref<GameObject> pointerPress;
};

class IPointerEnterHandler { public: virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(const PointerEventData&) = 0; };
class IPointerExitHandler { public: virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(const PointerEventData&) = 0; };
class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(const PointerEventData&) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(const PointerEventData&) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(const PointerEventData&) = 0; };
class ISelectHandler { public: virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
class IDeselectHandler { public: virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };

// Calls `fn` on every active, enabled component of the object that implements H. True when one did.
template <class H, class F>
bool ExecuteEvent(GameObject* go, F fn) {
    if (!go) return false;
    bool any = false;
    for (auto& c : go->components()) {
        auto* h = dynamic_cast<H*>(c.get());
        if (!h || !c->IsAlive() || !c->isActiveAndEnabled()) continue;
        fn(*h);
        any = true;
    }
    return any;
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
    // A whole tap at a point: down, up and click on the topmost hit's handlers. False when nothing was hit.
    bool Tap(Vector2 screenPoint);

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline Ref<EventSystem> current_;
    Ref<GameObject> selected_;
};

}  // namespace engine::ui
