#pragma once
// End-of-frame work of the UI: queued layout rebuilds first, then graphics whose vertices or material changed.
// Every canvas runs it once per frame at the end of the frame; tests may call PerformUpdate directly.
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine::ui {

class Graphic;
class RectTransform;

class CanvasUpdateRegistry {
public:
    static void RegisterCanvasElementForLayoutRebuild(RectTransform* rect);
    static void RegisterCanvasElementForGraphicRebuild(Graphic* graphic);
    static bool IsRebuildingLayout() { return rebuildingLayout_; }
    // Runs the queues (every canvas calls it at the end of the frame; after the first the queues are empty).
    static void PerformUpdate();
    // Raised after the queues ran, before drawing.
    static Event<>& willRenderCanvases();
    static std::size_t PendingLayoutCount() { return layoutQueue_.size(); }
    // Drops everything queued (scene reloads, tests).
    static void Clear();

private:
    static inline std::vector<Ref<RectTransform>> layoutQueue_;
    static inline std::vector<Ref<Graphic>> graphicQueue_;
    // Instance ids of what the queues hold (in queue order), so a screen of thousands of elements queues each in
    // constant time; the ids leave the sets one by one (clearing a set that once held thousands costs its buckets).
    static inline std::unordered_set<int> layoutQueued_, graphicQueued_;
    static inline std::vector<int> layoutIds_, graphicIds_;
    static inline bool rebuildingLayout_ = false;
};

// Controllers that set rectangles during a layout pass (layout groups, safe areas).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};
// A controller of its own rectangle only.
class ILayoutSelfController : public ILayoutController {};

class LayoutRebuilder {
public:
    // Runs the horizontal then the vertical pass over the rectangle and everything below it, now.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Queues the rectangle for the end-of-frame layout pass.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // How many immediate rebuilds ran (tests watch it).
    static inline int rebuildCount = 0;
};

}  // namespace engine::ui
