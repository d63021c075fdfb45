/*
 * Fits UI rectangles to their surroundings in three ways: insetting one by the screen's safe area,
 * writing or reading margins as rectangle offsets, and forcing a layout rebuild after a view
 * starts to show. The safe-area padding goes from screen pixels to screen fractions and then to
 * canvas units. The first padding update and the layout rebuild are put off by routines.
 */
#include "viewsystem/SafePadding.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace ZelkorGames::ViewSystem {

using engine::Rect;
using engine::ui::Screen;

void SafePadding::SetPaddingValue(const PerEdgeValues& edgeValues) {
    portraitOrDefaultPaddings = edgeValues;
    UpdateRectBase();
}

void SafePadding::UpdateRectBase() {
    // A disabled component keeps its new values but does not touch the rectangle; OnEnable
    // schedules an update that applies them.
    if (isActiveAndEnabled()) UpdateRect();
}

// Fractions of the screen are independent of canvas scale, so UpdateRect can multiply them by the
// canvas size whatever its units.
Rect SafePadding::ToScreenRelativeRect(Rect r) {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {r.x / w, r.y / h, r.width / w, r.height / h};
}

Rect SafePadding::ScreenSafeAreaRelative() {
    cachedScreenSafeArea = Screen::safeArea();
    cachedScreenSafeAreaRelative = ToScreenRelativeRect(cachedScreenSafeArea);
    safeAreaRelativeCached = true;
    return cachedScreenSafeAreaRelative;
}

bool SafePadding::IsLandscape() { return Screen::width() > Screen::height(); }

Rect SafePadding::GetCanvasRect() const {
    auto* canvas = gameObject()->GetComponentInParent<engine::ui::Canvas>();
    // With no canvas the size is zero, so every padding comes out as zero and the rectangle simply
    // fills its parent.
    if (!canvas) return {};
    engine::ui::Canvas* top = canvas->rootCanvas();
    engine::ui::RectTransform* rt = top ? top->rectTransform() : nullptr;
    if (!rt) return {};
    Rect r = rt->rect();
    return {0.f, 0.f, r.width, r.height};
}

void SafePadding::UpdateRect() {
    engine::ui::RectTransform* rt = rect();
    if (!rt || updating_) return;
    updating_ = true;  // the writes below change the rectangle, which calls back here
    const PerEdgeValues& p = portraitOrDefaultPaddings;
    rt->drivenProperties = 0x3F;
    // The anchors are stretched over the whole parent first, because the size delta and position
    // below are worked out as insets from its edges.
    rt->SetAnchorMin({0.f, 0.f});
    rt->SetAnchorMax({1.f, 1.f});
    Rect c = GetCanvasRect();
    Rect s = ScreenSafeAreaRelative();
    // Each value is the unsafe share at one edge. On a 1080 × 1920 screen with a safe area from y
    // 0 to 1820, the top share is 1 - 1820/1920, about 0.052; on a canvas 1920 high that is a
    // padding of 100 before influence.
    float fl = std::fabs(s.xMin());
    float fb = std::fabs(s.yMin());
    float ft = std::fabs(1.f - (s.yMin() + s.height));
    float fr = std::fabs(1.f - (s.xMin() + s.width));
    auto on = [](EdgeEvaluationMode m) { return m == EdgeEvaluationMode::On; };
    float left = on(p.left) ? c.width * fl : 0.f;
    float right = on(p.right) ? c.width * fr : 0.f;
    float bottom = on(p.bottom) ? c.height * fb : 0.f;
    float top = on(p.top) ? c.height * ft : 0.f;
    // The overall influence and the edge's own multiply, so 0.5 and 0.5 leave a quarter of the
    // padding.
    left *= p.influence * p.influenceLeft;
    bottom *= p.influence * p.influenceBottom;
    top *= p.influence * p.influenceTop;
    right *= p.influence * p.influenceRight;
    if (flipPadding) {
        left = right;
        bottom = top;
        top = 0.f;
        right = 0.f;
    }
    // With stretched anchors the size delta is relative to the parent, so a negative one shrinks
    // the rectangle by the sum of both paddings.
    rt->SetSizeDelta({-(left + right), -(bottom + top)});
    engine::Vector2 pivot = rt->pivot();
    engine::Vector3 ap = rt->anchoredPosition3D();
    // Shrinking happens around the pivot, so the position must shift to put the insets on the
    // right edges. The canvas size cancels out, leaving left - pivot.x * (left + right). With a
    // top padding of 100, no bottom padding and a pivot of 0.5, y becomes -50.
    ap.x = (c.width - (left + right)) * pivot.x + left - pivot.x * c.width;
    ap.y = (c.height - (bottom + top)) * pivot.y + bottom - pivot.y * c.height;
    rt->SetAnchoredPosition3D(ap);
    updating_ = false;
}

void SafePadding::OnEnable() { DelayedUpdate(); }

void SafePadding::DelayedUpdate() { StartRoutine(DelayedUpdateRoutine()); }

// The wait lets the rest of the frame finish before measuring, and UpdateRectBase then checks
// again that the component is still enabled.
engine::Routine SafePadding::DelayedUpdateRoutine() {
    co_await engine::EndOfFrame{};
    UpdateRectBase();
}

// ---- margin fixer ----

void ViewMarginFixer::ApplyModifyValue() {
    auto* rt = dynamic_cast<engine::ui::RectTransform*>(transform());
    if (!rt) return;
    engine::Vector2 min = rt->offsetMin(), max = rt->offsetMax();
    // Edges whose modify flag is off keep their current offset. Right and top are negated because
    // offsetMax is measured from the upper right anchor: a right margin of 20 is stored as -20.
    rt->SetOffsetMin({margin.modifyLeft ? margin.left : min.x, margin.modifyBottom ? margin.bottom : min.y});
    rt->SetOffsetMax({margin.modifyRight ? -margin.right : max.x, margin.modifyTop ? -margin.top : max.y});
    if (!RebuildLayoutAfterFix && gameObject()->activeSelf()) engine::ui::LayoutRebuilder::MarkLayoutForRebuild(rt);
}

// Margins make sense only along a stretched axis, so the flags follow the anchors: fixed anchors
// turn all four off, a vertical stretch turns on top and bottom, a horizontal one left and right.
// UnKnown asks for the anchors to be read from the rectangle.
void ViewMarginFixer::AutoGuessFixTarget(RectTransformExtensions::AnchorPresets anchor) {
    using A = RectTransformExtensions::AnchorPresets;
    if (anchor == A::UnKnown)
        if (auto* rt = dynamic_cast<engine::ui::RectTransform*>(transform())) anchor = RectTransformExtensions::GetAnchorPresets(*rt);
    auto set = [&](bool t, bool b, bool l, bool r) {
        margin.modifyTop = t;
        margin.modifyBottom = b;
        margin.modifyLeft = l;
        margin.modifyRight = r;
    };
    switch (anchor) {
        case A::TopLeft: case A::TopCenter: case A::TopRight: case A::MiddleLeft: case A::MiddleCenter:
        case A::MiddleRight: case A::BottomLeft: case A::BottonCenter: case A::BottomRight:
            set(false, false, false, false);
            break;
        case A::VertStretchLeft: case A::VertStretchRight: case A::VertStretchCenter: set(true, true, false, false); break;
        case A::HorStretchTop: case A::HorStretchMiddle: case A::HorStretchBottom: set(false, false, true, true); break;
        case A::StretchAll: set(true, true, true, true); break;
        // These presets leave the flags as they were.
        case A::BottomStretch: case A::UnKnown: break;
    }
}

// The reverse of ApplyModifyValue: takes the margins from the current offsets, with the same sign
// change for right and top, so applying them again leaves the rectangle in place.
void ViewMarginFixer::SetModifyValueFromRectTransform() {
    using A = RectTransformExtensions::AnchorPresets;
    auto* rt = dynamic_cast<engine::ui::RectTransform*>(transform());
    if (!rt) return;
    A preset = RectTransformExtensions::GetAnchorPresets(*rt);
    AutoGuessFixTarget(preset);
    engine::Vector2 min = rt->offsetMin(), max = rt->offsetMax();
    switch (preset) {
        case A::HorStretchTop: case A::HorStretchMiddle: case A::HorStretchBottom:
            margin.left = min.x;
            margin.right = -max.x;
            // The axis that is not stretched gets zeros, which are not applied because its flags
            // were just turned off.
            margin.top = margin.bottom = 0.f;
            break;
        case A::StretchAll:
            margin.left = min.x;
            margin.right = -max.x;
            margin.top = -max.y;
            margin.bottom = min.y;
            break;
        case A::VertStretchLeft: case A::VertStretchRight: case A::VertStretchCenter:
            margin.left = margin.right = 0.f;
            margin.top = -max.y;
            margin.bottom = min.y;
            break;
        // For other presets the stored margin numbers stay unchanged.
        default: break;
    }
}

// ---- layout rebuilder ----

void ViewSystemLayoutRebuilder::OnStartShow() { StartRoutine(RebuildLayout()); }

engine::Routine ViewSystemLayoutRebuilder::RebuildLayout() {
    // Waiting a frame lets changes made while the view starts to show be included in the rebuild.
    co_await engine::NextFrame{};
    if (auto* rt = dynamic_cast<engine::ui::RectTransform*>(transform())) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
}

}  // namespace ZelkorGames::ViewSystem
