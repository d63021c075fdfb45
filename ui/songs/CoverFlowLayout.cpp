/*
 * Pure arithmetic for placing cells, with no state kept between calls. A content offset becomes a
 * scroll position counted in items, from which come the visible range, the middle item and a
 * cell's place across the view. That place is what the draw order and the interpolated pose are
 * computed from.
 */
#include "ui/songs/CoverFlowLayout.h"

#include <algorithm>
#include <cmath>

namespace CoverFlowLayout {

int SortingOrder(float position) {
    // Folds the right half onto the left: 0.75 becomes 0.25, which gives 2 + 9990 = 9992.
    const float depth = position > 0.5f ? 1.f - position : position;
    return static_cast<int>(depth * 10.f) + 9990;
}

float CellPosition(int index, float scrollPosition, float cellInterval, float scrollOffset) {
    return (static_cast<float>(index) - scrollPosition) * cellInterval + scrollOffset;
}

Range VisibleItems(float scrollPosition, int count, float cellInterval, float scrollOffset) {
    if (count <= 0 || cellInterval <= 0.f) return {};
    // A small tolerance keeps a cell standing exactly on an edge.
    constexpr float kEdge = 1e-4f;
    // CellPosition solved for the index at places 0 and 1: scroll 2, interval 0.25 and offset 0.5
    // give items 0 to 4.
    const int first = static_cast<int>(std::ceil(scrollPosition - scrollOffset / cellInterval - kEdge));
    const int last = static_cast<int>(std::floor(scrollPosition + (1.f - scrollOffset) / cellInterval + kEdge));
    return {std::max(first, 0), std::min(last, count - 1)};
}

float ScrollPosition(float contentX, float originX, float pitch) { return pitch != 0.f ? (originX - contentX) / pitch : 0.f; }

int CentreIndex(float scrollPosition, int count) {
    if (count <= 0) return -1;
    return std::clamp(static_cast<int>(std::lround(scrollPosition)), 0, count - 1);
}

Key Evaluate(const std::vector<Key>& keys, float time) {
    if (keys.empty()) return Key{time};
    if (time <= keys.front().time) return keys.front();
    if (time >= keys.back().time) return keys.back();
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    // The time lies strictly between the first and last key here, so `next` is neither begin() nor
    // end().
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    const float f = span > 0.f ? (time - a.time) / span : 1.f;
    auto lerp = [f](float x, float y) { return x + (y - x) * f; };
    return Key{time, lerp(a.x, b.x), lerp(a.y, b.y), lerp(a.scale, b.scale), lerp(a.alpha, b.alpha)};
}

}  // namespace CoverFlowLayout
