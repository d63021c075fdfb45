#pragma once
// Where the cells of the song cover flow stand: each item has a position 0..1 across the view (0.5 is the
// middle) from the scroll position, counted in items; the middle cell is drawn on top; a cell is posed along
// the carousel's curve by its position.
#include <vector>

namespace CoverFlowLayout {

// The canvas sorting order of a cell at `position`: 9995 in the middle, 9990 at the edges.
int SortingOrder(float position);

// The position of item `index` while the view stands at `scrollPosition` (items; 0 puts item 0 in the middle).
float CellPosition(int index, float scrollPosition, float cellInterval, float scrollOffset);

// The items whose cells stand within 0..1, clipped to the list; empty (first > last) when there are none.
struct Range {
    int first = 0;
    int last = -1;
    bool empty() const { return first > last; }
};
Range VisibleItems(float scrollPosition, int count, float cellInterval, float scrollOffset);

// The scroll position (items) of a horizontal scroll content at `contentX`, cell 0 resting at `originX`.
float ScrollPosition(float contentX, float originX, float pitch);

// The item nearest the middle, clamped to the list; -1 for an empty list.
int CentreIndex(float scrollPosition, int count);

// One pose of a cell along the curve, keyed by position.
struct Key {
    float time = 0.f;
    float x = 0.f, y = 0.f;
    float scale = 1.f;
    float alpha = 1.f;
};
// The pose at `time`, linear between the keys (sorted by time), held beyond the first and last; a neutral pose
// when there are no keys.
Key Evaluate(const std::vector<Key>& keys, float time);

}  // namespace CoverFlowLayout
