#pragma once
// A list of many rows over a ScrollRect that keeps alive only the cells it shows: fixed cell size, padding at
// both ends, spacing between cells. Cells come from a template, are bound to an item index by a callback and
// are reused (deactivated, then re-bound) as the list scrolls.
//
// Usage (a vertical list of N cells):
//   auto* scroll = viewport->AddComponent<ScrollRect>();          // content: child of the viewport, top-left
//   scroll->content = content; scroll->horizontal = false;
//   auto* list = viewport->AddComponent<RecycledList>();
//   list->cellTemplate = templateObject;                          // a template (World::CreateTemplate)
//   list->cellSize = 200; list->spacing = 10; list->paddingStart = 40; list->paddingEnd = 40;
//   list->bind = [](RectTransform& cell, int index) { ... fill the cell for item `index` ... };
//   list->SetItemCount(N);                                        // sizes the content, binds what shows
//   list->JumpTo(17);                                             // item 17 at the top
// The list runs along the scroll rect's vertical axis unless only `horizontal` is set. Cells are placed by
// their anchored position from the content's top (or left) edge; their size along the list is `cellSize`.
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class ScrollRect;

class RecycledList : public Cloneable<RecycledList> {
public:
    RecycledList() = default;
    RecycledList(const RecycledList& o);
    ~RecycledList() override;

    // The scroll rect on the same object when unset.
    Ref<ScrollRect> scrollRect;
    Ref<GameObject> cellTemplate;
    float cellSize = 100.f;
    float spacing = 0.f;
    float paddingStart = 0.f;
    float paddingEnd = 0.f;
    // Extra cells kept bound beyond each visible edge.
    int overscan = 0;
    std::function<void(RectTransform& cell, int index)> bind;

    int itemCount() const { return count_; }
    // Sizes the content for `count` items and re-binds every visible cell.
    void SetItemCount(int count);
    // Re-binds every visible cell (the items changed, not their number).
    void Refresh();
    // Relays the list out after a change of the size, spacing or paddings.
    void Relayout();
    // Scrolls so that item `index` sits at the start edge (as far as the content allows).
    void JumpTo(int index);
    // Glides there over `seconds`; `done` runs when it arrived.
    void ScrollTo(int index, float seconds, std::function<void()> done = {});

    // The live cell bound to an item, or null when it is not shown.
    RectTransform* CellFor(int index) const;
    // The item a live cell shows, -1 for none.
    int IndexOf(const RectTransform* cell) const;
    // [first, last) of the items shown now.
    std::pair<int, int> visibleRange() const { return range_; }
    // Every cell made so far (shown or pooled).
    std::size_t cellCount() const { return cells_.size(); }
    bool vertical() const;

    // The items that show in a window of `viewLength` scrolled by `scroll` from the start edge.
    static std::pair<int, int> VisibleRange(float scroll, float viewLength, float cellSize, float spacing,
                                            float paddingStart, int count);
    // Where item `index` starts, from the content's start edge.
    float ItemOffset(int index) const { return paddingStart + static_cast<float>(index) * (cellSize + spacing); }
    float ContentLength() const;

    void Start() override;
    void LateUpdate() override;

private:
    ScrollRect* Scroll() const;
    // Binds and places the cells of the current window; `rebindAll` re-binds kept cells too.
    void Sync(bool rebindAll);
    float ScrollAmount() const;
    float ViewLength() const;
    RectTransform* TakeCell();
    void Place(RectTransform& cell, int index) const;

    int count_ = 0;
    std::pair<int, int> range_{0, 0};
    std::vector<Ref<RectTransform>> cells_;
    std::vector<Ref<RectTransform>> pool_;
    std::map<int, Ref<RectTransform>> live_;
    Connection moved_;
    std::function<void()> scrollDone_;
    int scrollTarget_ = -1;
    float lastScroll_ = 0.f, lastView_ = -1.f;
};

}  // namespace engine::ui
