/*
 * Translates between named presets and the anchor and pivot numbers of a UI rectangle. One table,
 * kAnchors, serves both directions: GetAnchorPresets searches it by the anchor values and
 * SetAnchor by the name, so a row added there works for reading and writing alike. Pivots are only
 * written, from a separate list indexed by the enum value.
 */
#include "framework/Utility/RectTransformExtensions.h"

namespace ZelkorGames {

using engine::Vector2;

namespace {
struct Pair {
    RectTransformExtensions::AnchorPresets preset;
    Vector2 min, max;
};
// Equal min and max pin the rectangle to a point; where they differ on an axis, it stretches along
// that axis. BottomStretch and UnKnown have no row, so a search for them finds nothing.
constexpr Pair kAnchors[] = {
    {RectTransformExtensions::AnchorPresets::TopLeft, {0, 1}, {0, 1}},
    {RectTransformExtensions::AnchorPresets::TopCenter, {0.5f, 1}, {0.5f, 1}},
    {RectTransformExtensions::AnchorPresets::TopRight, {1, 1}, {1, 1}},
    {RectTransformExtensions::AnchorPresets::MiddleLeft, {0, 0.5f}, {0, 0.5f}},
    {RectTransformExtensions::AnchorPresets::MiddleCenter, {0.5f, 0.5f}, {0.5f, 0.5f}},
    {RectTransformExtensions::AnchorPresets::MiddleRight, {1, 0.5f}, {1, 0.5f}},
    {RectTransformExtensions::AnchorPresets::BottomLeft, {0, 0}, {0, 0}},
    {RectTransformExtensions::AnchorPresets::BottonCenter, {0.5f, 0}, {0.5f, 0}},
    {RectTransformExtensions::AnchorPresets::BottomRight, {1, 0}, {1, 0}},
    {RectTransformExtensions::AnchorPresets::VertStretchLeft, {0, 0}, {0, 1}},
    {RectTransformExtensions::AnchorPresets::VertStretchRight, {1, 0}, {1, 1}},
    {RectTransformExtensions::AnchorPresets::VertStretchCenter, {0.5f, 0}, {0.5f, 1}},
    {RectTransformExtensions::AnchorPresets::HorStretchTop, {0, 1}, {1, 1}},
    {RectTransformExtensions::AnchorPresets::HorStretchMiddle, {0, 0.5f}, {1, 0.5f}},
    {RectTransformExtensions::AnchorPresets::HorStretchBottom, {0, 0}, {1, 0}},
    {RectTransformExtensions::AnchorPresets::StretchAll, {0, 0}, {1, 1}},
};
// Compares the squared distance, so points closer than about 0.00001 count as equal and small
// float rounding does not hide a preset.
bool Near(Vector2 a, Vector2 b) {
    Vector2 d = a - b;
    return d.x * d.x + d.y * d.y < 1e-10f;
}
}  // namespace

RectTransformExtensions::AnchorPresets RectTransformExtensions::GetAnchorPresets(const engine::ui::RectTransform& source) {
    for (const auto& p : kAnchors)
        if (Near(source.anchorMin(), p.min) && Near(source.anchorMax(), p.max)) return p.preset;
    return AnchorPresets::UnKnown;
}

void RectTransformExtensions::SetAnchor(engine::ui::RectTransform& source, AnchorPresets allign, int offsetX, int offsetY) {
    // The offsets add to the current position, so repeated calls accumulate, and the move happens
    // even when no row matches below.
    source.SetAnchoredPosition(source.anchoredPosition() + Vector2{static_cast<float>(offsetX), static_cast<float>(offsetY)});
    for (const auto& p : kAnchors)
        if (p.preset == allign) {
            source.SetAnchorMin(p.min);
            source.SetAnchorMax(p.max);
            return;
        }
}

void RectTransformExtensions::SetPivot(engine::ui::RectTransform& source, PivotPresets preset) {
    // The order must follow PivotPresets, since the enum value is the index: BottomRight is 8 and
    // gives {1, 0}.
    static constexpr Vector2 points[] = {{0, 1}, {0.5f, 1}, {1, 1}, {0, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {0, 0}, {0.5f, 0}, {1, 0}};
    source.SetPivot(points[static_cast<int>(preset)]);
}

}  // namespace ZelkorGames
