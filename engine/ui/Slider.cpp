/*
 * Keeps a number inside a range, shows it through anchors and turns touches back into it. Changes
 * to the range or the value end in Set, which clamps, stores, redraws and only then notifies. A
 * press on the track or a drag goes through MoveTo, which measures the point across ClickRect and
 * passes the fraction to SetNormalizedValue. OnPointerDown leaves grabOffset_ for the OnDrag calls
 * that follow.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// Listeners of onValueChanged are not carried over, and the copy starts with no grab offset.
Slider::Slider(const Slider& o)
    : Cloneable<Slider, Selectable>(o),
      fillRect(o.fillRect),
      handleRect(o.handleRect),
      direction(o.direction),
      minValue_(o.minValue_),
      maxValue_(o.maxValue_),
      wholeNumbers_(o.wholeNumbers_),
      value_(o.value_) {}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

float Slider::ClampValue(float v) const {
    // The bounds are set one at a time and may cross, while std::clamp requires the lower one
    // first, so they are sorted here.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    if (maxValue_ == minValue_) return 0.f;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float v) {
    if (std::isnan(v)) v = 0.f;
    Set(minValue_ + (maxValue_ - minValue_) * std::clamp(v, 0.f, 1.f), true);
}

void Slider::Set(float v, bool notify) {
    float clamped = ClampValue(v);
    bool changed = clamped != value_;
    value_ = clamped;
    // Runs even when the value stays the same: raising the maximum from 1 to 2 moves a value of
    // 0.5 from the middle to a quarter of the track.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

RectTransform* Slider::ClickRect() const {
    if (RectTransform* handle = handleRect.get())
        if (auto* parent = dynamic_cast<RectTransform*>(handle->parent())) return parent;
    if (RectTransform* fill = fillRect.get())
        if (auto* parent = dynamic_cast<RectTransform*>(fill->parent())) return parent;
    return dynamic_cast<RectTransform*>(transform());
}

void Slider::MoveTo(Vector2 p) {
    RectTransform* area = ClickRect();
    if (!area) return;
    const Rect r = area->worldRect();
    const float length = Vertical() ? r.height : r.width;
    if (length <= 0.f) return;
    // On an area starting at x 140 and 800 wide, 340 gives 0.25, or 0.75 when reversed. Fractions
    // outside 0..1 are clamped by SetNormalizedValue.
    float f = ((Vertical() ? p.y - r.y : p.x - r.x)) / length;
    if (Reversed()) f = 1.f - f;
    SetNormalizedValue(f);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    grabOffset_ = {};
    if (RectTransform* handle = handleRect.get(); handle && handle->worldRect().Contains(e.position)) {
        // Grabbed by the handle: it stays under the finger where it was taken, so the value does not jump.
        const Vector2 off = e.position - handle->worldRect().center();
        // A handle centred at 540 and taken at 560 stores 20, so a drag to 760 counts as 740.
        grabOffset_ = Vertical() ? Vector2{0.f, off.y} : Vector2{off.x, 0.f};
        return;
    }
    MoveTo(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    MoveTo(e.position - grabOffset_);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool vertical = Vertical();
    const bool reverse = Reversed();
    const int axis = vertical ? 1 : 0;
    auto set = [axis](Vector2 v, float f) {
        (axis == 0 ? v.x : v.y) = f;
        return v;
    };
    if (RectTransform* fill = fillRect.get()) {
        // The fill is first opened to the full axis, so no anchor from an earlier direction
        // remains; the other axis is left alone. At n = 0.75 it covers 0 to 0.75, or 0.25 to 1
        // when reversed.
        Vector2 mn = set(fill->anchorMin(), 0.f), mx = set(fill->anchorMax(), 1.f);
        if (reverse) mn = set(mn, 1.f - n);
        else mx = set(mx, n);
        fill->SetAnchorMin(mn);
        fill->SetAnchorMax(mx);
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = reverse ? 1.f - n : n;
        handle->SetAnchorMin(set(handle->anchorMin(), at));
        handle->SetAnchorMax(set(handle->anchorMax(), at));
    }
}

}  // namespace engine::ui
