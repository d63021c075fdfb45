#pragma once
// A scroll view: a content rectangle moved inside a viewport by drags, with inertia after release, elastic (or
// clamped) edges and optional snapping to a grid of cells.
//
// Usage:
//   viewport = a RectTransform with a RectMask2D (and an Image so the empty area takes drags);
//   content  = a child of the viewport, anchored and pivoted at its top-left (vertical lists) or left
//              (horizontal ones), sized to what it holds;
//   auto* s = viewportObject->AddComponent<ScrollRect>();
//   s->content = content; s->horizontal = false;     // a vertical list
//   s->snapPitch = {0, cellHeight + spacing};        // optional: rest on whole cells
//   s->onValueChanged.Connect([](Vector2 normalized) { ... });
// For a list of N recycled cells put a RecycledList (RecycledList.h) on the same object.
//
// Positions are the content's anchored position, in the content's parent's units. Normalised positions run
// 0..1: x 0 shows the content's left edge, y 1 its top edge (0 when the content fits the viewport).
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class ScrollRect : public Cloneable<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    ScrollRect() = default;
    ScrollRect(const ScrollRect& o);

    Ref<RectTransform> content;
    // The visible window; its own rectangle when unset.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds an elastic edge takes to spring back (roughly).
    float elasticity = 0.1f;
    bool inertia = true;
    // Fraction of the velocity left after one second of coasting.
    float decelerationRate = 0.135f;
    // Cell pitch (cell size plus spacing) to rest on after a release; zero on an axis snaps nothing there.
    Vector2 snapPitch{};
    // Anchored position of cell 0 at rest (the grid's origin).
    Vector2 snapOrigin{};
    // Below this speed (units per second) the coasting content heads for its cell.
    float snapSpeed = 400.f;
    // Seconds a snap (and ScrollTo) takes to arrive, roughly.
    float snapDuration = 0.15f;
    // Content units one notch of the mouse wheel moves (a snapping axis moves one cell a notch).
    float scrollSensitivity = 120.f;

    // Raised with the normalised position whenever the content moved.
    Event<Vector2> onValueChanged;
    // Raised with the cell index when a snap or a ScrollTo arrived.
    Event<int> onSnapped;

    RectTransform* viewRect() const;
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    bool dragging() const { return dragging_; }
    // Stops coasting, springing and snapping.
    void StopMovement();

    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);

    // Moves the content now (clamped into bounds unless unrestricted) and raises onValueChanged when it moved.
    void SetContentPosition(Vector2 anchored);
    Vector2 contentPosition() const;
    // How far the content must move to sit inside the viewport (zero when it does), in content units.
    Vector2 BoundsOffset() const;
    // The anchored position of cell `index` on the snap grid, clamped into bounds.
    Vector2 CellPosition(int index) const;
    // The snap cell nearest to a position, -1 when no axis snaps.
    int NearestCell(Vector2 anchored) const;
    // The cell at rest nearest to the content now.
    int currentCell() const { return NearestCell(contentPosition()); }
    // Glides to a cell over `seconds` (0: at once), then raises onSnapped.
    void ScrollToCell(int index, float seconds);
    // Glides to a position (clamped into bounds unless unrestricted) over `seconds` (0: at once).
    void ScrollTo(Vector2 anchored, float seconds);
    bool scrollingTo() const { return glide_.active; }

    // Runs one step of coasting, springing and snapping (LateUpdate calls it with the frame's real time).
    void Step(float dt);
    void LateUpdate() override;
    void OnDisable() override;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    // The wheel moves the content as a drag would: turned towards the player, on to what lies below (or to
    // the right in a list that only scrolls sideways).
    void OnScroll(PointerEventData& e) override;

private:
    struct Glide {
        bool active = false;
        Vector2 from, to;
        float time = 0.f, duration = 0.f;
        int cell = -1;
    };
    // Screen pixels per content unit.
    float PixelScale() const;
    Vector2 OffsetFor(Vector2 anchored) const;
    Vector2 Mask(Vector2 v) const { return {horizontal ? v.x : 0.f, vertical ? v.y : 0.f}; }
    void Move(Vector2 anchored);

    Vector2 velocity_{};
    bool dragging_ = false;
    Vector2 dragStartContent_{}, dragStartPointer_{};
    Vector2 prevPosition_{};
    Glide glide_;
    bool snapPending_ = false;
};

}  // namespace engine::ui
