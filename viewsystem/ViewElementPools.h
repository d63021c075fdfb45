#pragma once
// Element pools: unique templates have one instance for the whole run, shared by every page that names them;
// other templates keep a queue of parked instances, refilled when elements finish leaving (at most 5 a frame,
// or all at once when forced) and drained when a page needs them.
#include <deque>
#include <map>
#include <memory>

#include "engine/core/GameObject.h"
#include "framework/Utility/ObjectPool.h"

namespace engine::ui {
class Canvas;
class RectTransform;
}  // namespace engine::ui

namespace ZelkorGames::ViewSystem {

class ViewElement;

// The parking rectangle of idle instances; it follows the canvas size so parked layouts stay right.
class ViewElementPool : public engine::Cloneable<ViewElementPool, TransformCacheBase> {
public:
    bool EnableWidthAndHeightSyneInEditorMode = false;
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::ui::Canvas> _canvas;
    engine::Ref<engine::ui::RectTransform> _canvasRectTransform;
    float oriX = 0.f, oriY = 0.f;
};

class ViewElementRuntimePool : public engine::Cloneable<ViewElementRuntimePool> {
public:
    static constexpr int maxRecoveryPerFrame = 5;

    void Init(ViewElementPool* hierachyPool);
    bool init() const { return init_; }
    ViewElementPool* hierachyPool() const { return _hierachyPool.get(); }
    void SetHierachyPool(ViewElementPool* pool) { _hierachyPool = engine::Ref<ViewElementPool>(pool); }
    void MarkInit() { init_ = true; }

    ViewElement* RequestViewElement(ViewElement* source);
    ViewElement* PrewarmUniqueViewElement(ViewElement* source);
    void QueueViewElementToRecovery(ViewElement* toRecovery);
    void RecoveryViewElement(ViewElement* toRecovery);
    engine::Routine RecoveryQueuedViewElementRunner(bool force);
    std::shared_ptr<engine::RoutineHandle> RecoveryQueuedViewElement(bool force);
    std::size_t QueuedCount() const { return recycleQueue.size(); }
    std::size_t ParkedCount(int poolKey) const;

private:
    ViewElement* MakeInstance(ViewElement* source);

    bool init_ = false;
    engine::Ref<ViewElementPool> _hierachyPool;
    std::map<int, std::deque<engine::Ref<ViewElement>>> veDicts;
    std::map<int, engine::Ref<ViewElement>> uniqueVeDicts;
    std::deque<engine::Ref<ViewElement>> recycleQueue;
};

// A front for screens that need a varying number of copies of one template (buttons of a message box).
class ViewElementRequestedPool {
public:
    explicit ViewElementRequestedPool(ViewElement* template_, std::function<void(ViewElement*)> recoveryAction = {});
    static ViewElementRequestedPool& GetPool(ViewElement* template_);
    static ViewElementRuntimePool* runtimePool();

    ViewElement* Request(engine::Transform* root);
    template <class T>
    T* Request(engine::Transform* root) {
        engine::Component* ve = AsComponent(Request(root));
        return ve ? ve->GetComponent<T>() : nullptr;
    }
    void RecoveryAll(bool ignoreTransition = false);
    void Recovery(ViewElement* ve, bool ignoreTransition = false);
    void RecoveryQueuedItems();
    int GetCurrentInUseViewElementCount() const { return static_cast<int>(viewElementQueue.size()); }

private:
    static engine::Component* AsComponent(ViewElement* ve);
    static inline std::map<int, std::unique_ptr<ViewElementRequestedPool>> requestPoolCache;
    std::deque<engine::Ref<ViewElement>> viewElementQueue;
    engine::Ref<ViewElement> template_;
    std::function<void(ViewElement*)> recoveryAction;
};

}  // namespace ZelkorGames::ViewSystem
