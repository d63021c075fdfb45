#pragma once
// A value between a minimum and a maximum shown by a fill rectangle (and an optional handle) that stretches
// across its parent: the fill's far anchor sits at the value's fraction of the range.
//
// The player moves it with a touch: going down on the track puts the value under the finger, going down on
// the handle keeps the handle where it was grabbed, and dragging moves the value with the finger. Positions
// are read across the handle's parent (or the fill's parent, or the slider's own rectangle); the value stays
// within the range and is whole with wholeNumbers, and every change raises onValueChanged.
#include "engine/core/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Slider : public Cloneable<Slider, Selectable>, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Slider() = default;
    Slider(const Slider& o);

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);

    float value() const { return value_; }
    // Clamped to the range (rounded with whole numbers); raises onValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction 0..1 of the range (0 for an empty range).
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    Event<float> onValueChanged;

    void OnEnable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData& e) override;

private:
    // The rectangle the value's fraction is measured across, and the value under a screen point.
    RectTransform* ClickRect() const;
    void MoveTo(Vector2 screenPoint);
    bool Vertical() const { return direction == Direction::BottomToTop || direction == Direction::TopToBottom; }
    bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();

    float minValue_ = 0.f;
    float maxValue_ = 1.f;
    bool wholeNumbers_ = false;
    float value_ = 0.f;
    // Where the handle was grabbed, from its centre (screen pixels); zero for a press on the track.
    Vector2 grabOffset_;
};

}  // namespace engine::ui
