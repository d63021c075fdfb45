#pragma once
// The layout rectangle of a UI object: anchors (fractions of the parent's rectangle), a pivot, a size delta and
// an anchored position of the pivot relative to the anchors. The rectangle follows its parent's: when a parent
// changes size, the children keep their anchored values and their local positions follow.
#include "engine/core/GameObject.h"

namespace engine::ui {

// Told when the rectangle of the object it sits on changes its size or place in the parent.
class IRectChangeListener {
public:
    virtual ~IRectChangeListener() = default;
    virtual void OnRectTransformDimensionsChange() = 0;
};

class RectTransform : public Cloneable<RectTransform, Transform> {
public:
    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector3 anchoredPosition3D() const { return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z}; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 pivot() const { return pivot_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetAnchoredPosition3D(Vector3 v);
    void SetSizeDelta(Vector2 v);
    void SetPivot(Vector2 v);

    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
    Vector2 offsetMax() const { return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_); }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in its own local space (the pivot at the origin).
    Rect rect() const;
    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 out[4]) const;
    // The rectangle's world-space bounds (screen pixels under an overlay canvas).
    Rect worldRect() const;

    // Re-places the pivot from the anchored values (after the parent's rectangle changed).
    void SyncLocalPosition();
    // The other way: reads the anchored position from the current local position (after a re-parent).
    void AdoptLocalPosition();
    // Layout controllers drive parts of a rectangle; this only records which, for tools.
    unsigned drivenProperties = 0;

protected:
    void OnTransformParentChanged() override;

private:
    Rect ParentRect() const;
    Vector2 AnchorReference() const;
    // Size or place changed: tell the listeners here and re-place the children.
    void RectChanged(bool sizeChanged);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100.f, 100.f};
    Vector2 pivot_{0.5f, 0.5f};
};

// The RectTransform of an object, giving it one if it has a plain Transform.
RectTransform* EnsureRectTransform(GameObject& go);

// The transform as a RectTransform, or null (layout asks this of the same transforms all the time).
inline RectTransform* AsRect(Transform* t) { return t ? t->As<RectTransform>() : nullptr; }
inline const RectTransform* AsRect(const Transform* t) { return t ? t->As<RectTransform>() : nullptr; }

}  // namespace engine::ui
