/*
 * Maps a scroll position to a window of item indices and keeps one cell object per index in that
 * window. Sync is the centre: it measures the scroll rect, returns cells that left to pool_, then
 * takes, places and binds cells for the new indices in live_. Scroll events, LateUpdate and the
 * public calls lead to it. Content must be sized before a position is clamped against it, which is
 * why SetItemCount lays out first.
 */
#include "engine/ui/RecycledList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {

// Copies the settings but not the count, the cells or a running scroll, so a clone is empty until
// SetItemCount is called on it. A new setting has to be added to this list by hand.
RecycledList::RecycledList(const RecycledList& o)
    : Cloneable<RecycledList>(o),
      scrollRect(o.scrollRect),
      cellTemplate(o.cellTemplate),
      cellSize(o.cellSize),
      spacing(o.spacing),
      paddingStart(o.paddingStart),
      paddingEnd(o.paddingEnd),
      overscan(o.overscan),
      bind(o.bind) {}

RecycledList::~RecycledList() = default;

ScrollRect* RecycledList::Scroll() const {
    if (ScrollRect* s = scrollRect.get()) return s;
    return GetComponent<ScrollRect>();
}

bool RecycledList::vertical() const {
    ScrollRect* s = Scroll();
    // Vertical wins when both axes are on, when neither is, and when there is no scroll rect.
    return !s || s->vertical || !s->horizontal;
}

std::pair<int, int> RecycledList::VisibleRange(float scroll, float viewLength, float cellSize, float spacing,
                                               float paddingStart, int count) {
    const float pitch = cellSize + spacing;
    if (count <= 0 || pitch <= 0.f || viewLength <= 0.f) return {0, 0};
    // The first item whose end lies past the window's start, and below it the first whose start is
    // at or past the window's end. With cells of 200, spacing 10, padding 40 and a view of 1000,
    // scroll 0 gives {0, 5}: item 4 starts at 880, item 5 at 1090. At scroll 240 item 0 has just
    // ended, so first is 1.
    const int first = static_cast<int>(std::floor((scroll - paddingStart - cellSize) / pitch)) + 1;
    const int last = static_cast<int>(std::ceil((scroll + viewLength - paddingStart) / pitch));
    const int lo = std::clamp(first, 0, count), hi = std::clamp(last, 0, count);
    return {std::min(lo, hi), hi};
}

float RecycledList::ContentLength() const {
    if (count_ <= 0) return paddingStart + paddingEnd;
    // There is one gap fewer than cells: 3 cells of 200 with spacing 10 and paddings of 40 make
    // 700.
    return paddingStart + paddingEnd + static_cast<float>(count_) * cellSize + static_cast<float>(count_ - 1) * spacing;
}

float RecycledList::ScrollAmount() const {
    ScrollRect* s = Scroll();
    RectTransform* c = s ? s->content.get() : nullptr;
    RectTransform* v = s ? s->viewRect() : nullptr;
    if (!c || !v) return 0.f;
    const engine::Rect cr = c->worldRect(), vr = v->worldRect();
    // World distances are divided by the content's scale so that the result is in the same units
    // as cellSize. The height stands in when the width is zero, and 1 when both are.
    const float scale = cr.width > 0.f && c->rect().width > 0.f ? cr.width / c->rect().width
                        : (cr.height > 0.f && c->rect().height > 0.f ? cr.height / c->rect().height : 1.f);
    return (vertical() ? cr.yMax() - vr.yMax() : vr.xMin() - cr.xMin()) / scale;
}

float RecycledList::ViewLength() const {
    ScrollRect* s = Scroll();
    RectTransform* v = s ? s->viewRect() : nullptr;
    if (!v) return 0.f;
    const engine::Rect r = v->rect();
    return vertical() ? r.height : r.width;
}

void RecycledList::Place(RectTransform& cell, int index) const {
    const float at = ItemOffset(index);
    Vector2 aMin = cell.anchorMin(), aMax = cell.anchorMax(), pivot = cell.pivot(), size = cell.sizeDelta(),
            pos = cell.anchoredPosition();
    if (vertical()) {
        // Anchors and pivot go to the start edge, so the anchored position is the item offset
        // itself, negated here because y points up. The other axis keeps the template's values.
        aMin.y = aMax.y = pivot.y = 1.f;
        size.y = cellSize;
        pos.y = -at;
    } else {
        aMin.x = aMax.x = pivot.x = 0.f;
        size.x = cellSize;
        pos.x = at;
    }
    cell.SetAnchorMin(aMin);
    cell.SetAnchorMax(aMax);
    cell.SetPivot(pivot);
    cell.SetSizeDelta(size);
    cell.SetAnchoredPosition(pos);
}

RectTransform* RecycledList::TakeCell() {
    while (!pool_.empty()) {
        Ref<RectTransform> r = pool_.back();
        pool_.pop_back();
        // A pooled reference that reads null is dropped and the next one tried.
        if (RectTransform* rt = r.get()) return rt;
    }
    ScrollRect* s = Scroll();
    RectTransform* content = s ? s->content.get() : nullptr;
    GameObject* tpl = cellTemplate.get();
    if (!content || !tpl || !gameObject()) return nullptr;
    GameObject* copy = gameObject()->world().Instantiate(*tpl, content);
    RectTransform* rt = copy ? EnsureRectTransform(*copy) : nullptr;
    if (rt) cells_.emplace_back(rt);
    return rt;
}

void RecycledList::Sync(bool rebindAll) {
    const float scroll = ScrollAmount(), view = ViewLength();
    // LateUpdate compares against these two to notice changes that came without a scroll event.
    lastScroll_ = scroll;
    lastView_ = view;
    auto [first, last] = VisibleRange(scroll, view, cellSize, spacing, paddingStart, count_);
    // An empty window stays empty; overscan widens only a window that shows something.
    if (first < last) {
        first = std::max(0, first - overscan);
        last = std::min(count_, last + overscan);
    }
    range_ = {first, last};
    // Cells that left the window go back to the pool first, so the newcomers reuse them.
    for (auto it = live_.begin(); it != live_.end();) {
        RectTransform* rt = it->second.get();
        if (rt && it->first >= first && it->first < last) {
            ++it;
            continue;
        }
        if (rt) {
            rt->gameObject()->SetActive(false);
            pool_.push_back(it->second);
        }
        it = live_.erase(it);
    }
    for (int i = first; i < last; ++i) {
        auto it = live_.find(i);
        const bool fresh = it == live_.end();
        RectTransform* cell = fresh ? TakeCell() : it->second.get();
        // Without content or a template no cell can be made, so the pass ends here and a later
        // Sync tries again.
        if (!cell) return;
        if (fresh) live_[i] = Ref<RectTransform>(cell);
        // Kept cells are placed again too, so a changed size or spacing reaches them without a
        // re-bind.
        Place(*cell, i);
        if (fresh) cell->gameObject()->SetActive(true);
        if ((fresh || rebindAll) && bind) bind(*cell, i);
    }
}

void RecycledList::Relayout() {
    ScrollRect* s = Scroll();
    if (RectTransform* c = s ? s->content.get() : nullptr) {
        Vector2 size = c->sizeDelta();
        (vertical() ? size.y : size.x) = ContentLength();
        c->SetSizeDelta(size);
    }
    Sync(false);
}

void RecycledList::SetItemCount(int count) {
    count_ = std::max(0, count);
    Relayout();
    // A shorter list may leave the content past its end: bring it back.
    if (ScrollRect* s = Scroll()) s->SetContentPosition(s->contentPosition());
    // Kept cells may now stand for other data, so they are bound again. A cell first taken in
    // Relayout gets its second bind here, so bind must bear repeated calls for the same index.
    Sync(true);
}

void RecycledList::Refresh() { Sync(true); }

void RecycledList::JumpTo(int index) {
    ScrollRect* s = Scroll();
    if (!s) return;
    // A glide or leftover velocity would otherwise carry the content away from the item on the
    // next step.
    s->StopMovement();
    // Item 17 with cells of 200, spacing 10 and padding 40 starts at 3610; from scroll 1000 the
    // delta is 2610. Content moves up for a later item in a vertical list and left in a sideways
    // one.
    const float delta = ItemOffset(std::clamp(index, 0, std::max(0, count_ - 1))) - ScrollAmount();
    Vector2 p = s->contentPosition();
    (vertical() ? p.y : p.x) += vertical() ? delta : -delta;
    s->SetContentPosition(p);
    Sync(false);
}

void RecycledList::ScrollTo(int index, float seconds, std::function<void()> done) {
    ScrollRect* s = Scroll();
    if (!s) return;
    const float delta = ItemOffset(std::clamp(index, 0, std::max(0, count_ - 1))) - ScrollAmount();
    Vector2 p = s->contentPosition();
    (vertical() ? p.y : p.x) += vertical() ? delta : -delta;
    scrollTarget_ = index;
    // Replaces the callback of a scroll still under way, which then does not run.
    scrollDone_ = std::move(done);
    s->ScrollTo(p, seconds);
    if (seconds <= 0.f) {
        Sync(false);
        scrollTarget_ = -1;
        // The target is cleared and the callback moved to a local first, so the callback can
        // itself start another ScrollTo.
        if (auto f = std::move(scrollDone_)) f();
    }
}

RectTransform* RecycledList::CellFor(int index) const {
    auto it = live_.find(index);
    return it == live_.end() ? nullptr : it->second.get();
}

int RecycledList::IndexOf(const RectTransform* cell) const {
    for (auto& [i, r] : live_)
        if (r.get() == cell) return i;
    return -1;
}

void RecycledList::Start() {
    if (ScrollRect* s = Scroll()) moved_ = s->onValueChanged.Connect([this](Vector2) { Sync(false); });
    Relayout();
}

void RecycledList::LateUpdate() {
    // Catches a resized viewport or content moved directly, neither of which raises
    // onValueChanged.
    if (ViewLength() != lastView_ || ScrollAmount() != lastScroll_) Sync(false);
    if (scrollTarget_ >= 0) {
        ScrollRect* s = Scroll();
        // Waits for the glide to end, not for the item to be reached, so a glide that is stopped
        // early also runs the callback.
        if (!s || !s->scrollingTo()) {
            scrollTarget_ = -1;
            if (auto f = std::move(scrollDone_)) f();
        }
    }
}

}  // namespace engine::ui
