#pragma once
// Layout of children in a row or a column, with the sizes children prefer: layout groups place their active
// children (padding, spacing, alignment, optional control and expansion of their sizes), a layout element
// states a child's preferred size or takes it out of the layout, and a content size fitter sizes its own
// rectangle to what its content prefers. They run in the end-of-frame layout pass (LayoutRebuilder).
#include <functional>

#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// What a component tells the layout about its object's preferred size (negative: no opinion).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float preferredWidth() const = 0;
    virtual float preferredHeight() const = 0;
    // A higher priority wins when several components of one object give sizes.
    virtual int layoutPriority() const { return 0; }
};

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

class LayoutElement : public Cloneable<LayoutElement>, public ILayoutElement {
public:
    bool ignoreLayout = false;
    float preferredWidthValue = -1.f;
    float preferredHeightValue = -1.f;
    float preferredWidth() const override { return preferredWidthValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    int layoutPriority() const override { return 1; }
};

class LayoutUtility {
public:
    // The preferred size of the object's rectangle: the answer of its highest-priority layout element that has
    // one, else the measured size of its text, else its current size.
    static float GetPreferredWidth(RectTransform* rect);
    static float GetPreferredHeight(RectTransform* rect);
    static float GetPreferredSize(RectTransform* rect, int axis) {
        return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
    }
    static bool IgnoresLayout(RectTransform* rect);
};

// A text's size when laid out without limit (width) or within a width (height). The renderer can give the
// exact one; without it the size is estimated from the characters and the font size.
class TextMeasure {
public:
    using Measurer = std::function<Vector2(const Text& text, float maxWidth)>;
    static void SetMeasurer(Measurer m) { measurer_ = std::move(m); }
    // maxWidth <= 0: no wrapping.
    static Vector2 Measure(const Text& text, float maxWidth);
    static Vector2 Estimate(const Text& text, float maxWidth);

private:
    static inline Measurer measurer_;
};

class HorizontalOrVerticalLayoutGroup : public Component, public ILayoutController, public ILayoutElement {
public:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

    RectOffset padding;
    float spacing = 0.f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void SetLayoutHorizontal() override { Layout(0); }
    void SetLayoutVertical() override { Layout(1); }
    float preferredWidth() const override { return Preferred(0); }
    float preferredHeight() const override { return Preferred(1); }

    RectTransform* rectTransform() const { return AsRect(transform()); }
    // Queues this group for the end-of-frame layout pass.
    void SetDirty();
    void OnEnable() override { SetDirty(); }

protected:
    // The axis the children are placed along (0: a row, 1: a column).
    virtual int mainAxis() const = 0;

private:
    std::vector<RectTransform*> Children() const;
    float Preferred(int axis) const;
    void Layout(int axis);
};

class HorizontalLayoutGroup : public Cloneable<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
protected:
    int mainAxis() const override { return 0; }
};

class VerticalLayoutGroup : public Cloneable<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
protected:
    int mainAxis() const override { return 1; }
};

class ContentSizeFitter : public Cloneable<ContentSizeFitter>, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    void OnEnable() override;

private:
    void Fit(int axis);
};

}  // namespace engine::ui
