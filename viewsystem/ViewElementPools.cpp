/*
 * Hands out clones of element templates and takes them back for reuse. RequestViewElement serves a
 * parked clone, or makes one, under the template's instance ID; an element given back through
 * QueueViewElementToRecovery waits in recycleQueue until the recovery routine parks it. Unique
 * templates skip that queue and keep one shared clone. ViewElementRequestedPool sits on top and
 * tracks the copies in use for one template, while the parking rectangle takes on the canvas size
 * whenever that changes.
 */
#include "viewsystem/ViewElementPools.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UITemplate.h"
#include "viewsystem/MicroRoutineRunner.h"
#include "viewsystem/ViewElement.h"
#include "viewsystem/ViewSystemLog.h"

namespace ZelkorGames::ViewSystem {

using engine::Ref;

// ---- parking rectangle ----

void ViewElementPool::Start() {
    _canvas = Ref<engine::ui::Canvas>(gameObject()->world().FindObjectOfType<engine::ui::Canvas>());
    if (auto* c = _canvas.get()) {
        _canvasRectTransform = Ref<engine::ui::RectTransform>(c->rectTransform());
        if (auto* r = _canvasRectTransform.get()) {
            // Only recorded here: Update resizes the rectangle once the canvas differs from this
            // size.
            oriX = r->rect().width;
            oriY = r->rect().height;
        }
    }
}

void ViewElementPool::Update() {
    auto* cr = _canvasRectTransform.get();
    auto* own = dynamic_cast<engine::ui::RectTransform*>(transformCache());
    if (!cr || !own) return;
    float w = cr->rect().width, h = cr->rect().height;
    if (w == oriX && h == oriY) return;
    own->SetSizeDelta({w, h});
    oriX = w;
    oriY = h;
}

// ---- runtime pool ----

void ViewElementRuntimePool::Init(ViewElementPool* hierachyPool) {
    SetHierachyPool(hierachyPool);
    init_ = true;
}

ViewElement* ViewElementRuntimePool::MakeInstance(ViewElement* source) {
    engine::Transform* parking = _hierachyPool ? _hierachyPool->transform() : nullptr;
    engine::GameObject* go = engine::ui::UITemplate::Instantiate(gameObject()->world(), *source->gameObject(), parking);
    // A new clone starts inactive under the parking rectangle, or with a null parent if no pool
    // was set; whoever requests it has to show it.
    go->SetActive(false);
    go->SetName(source->gameObject()->name());
    return go->GetComponent<ViewElement>();
}

ViewElement* ViewElementRuntimePool::RequestViewElement(ViewElement* source) {
    if (!source) return nullptr;
    int key = source->GetInstanceID();
    ViewElement* result = nullptr;
    if (source->IsUnique) {
        // A unique element is returned even while another page is using it. The slot is refilled
        // if its clone has been destroyed since.
        auto& slot = uniqueVeDicts[key];
        if (!slot) slot = Ref<ViewElement>(MakeInstance(source));
        result = slot.get();
    } else {
        // Indexing creates the queue on the first request, and RecoveryViewElement depends on
        // that: an element whose key has no queue is not parked.
        auto& queue = veDicts[key];
        // Entries destroyed elsewhere (a scene reload) are dropped, not handed out.
        while (!queue.empty() && !queue.front()) queue.pop_front();
        if (queue.empty()) {
            result = MakeInstance(source);
        } else {
            result = queue.front().get();
            queue.pop_front();
        }
    }
    // Recovery looks the queue up by PoolKey, not by the clone's own ID, so this is the clone's
    // way back to its template's queue.
    if (result) result->PoolKey = key;
    return result;
}

ViewElement* ViewElementRuntimePool::PrewarmUniqueViewElement(ViewElement* source) {
    if (!source) return nullptr;
    if (!source->IsUnique) {
        ViewSystemLog::LogWarning("The ViewElement trying to Prewarm is not an unique ViewElement", source);
        return nullptr;
    }
    int key = source->GetInstanceID();
    auto& slot = uniqueVeDicts[key];
    // RequestViewElement fills the same slot, so a template that was already requested counts as
    // prewarmed too.
    if (slot) {
        ViewSystemLog::LogWarning("ViewElement " + source->gameObject()->name() + " has been prewarmed", source);
        return slot.get();
    }
    slot = Ref<ViewElement>(MakeInstance(source));
    slot->PoolKey = key;
    return slot.get();
}

void ViewElementRuntimePool::QueueViewElementToRecovery(ViewElement* toRecovery) {
    if (!toRecovery) return;
    if (auto* parking = _hierachyPool.get()) toRecovery->transform()->SetParent(parking->transform(), true);
    // Unique elements are switched off at once; for others this method leaves the active state
    // alone until the routine reaches them.
    if (toRecovery->IsUnique) {
        RecoveryViewElement(toRecovery);
        return;
    }
    // A second entry would park the same element twice, and two later requests would then receive
    // one clone.
    for (auto& r : recycleQueue)
        if (r.get() == toRecovery) return;
    recycleQueue.emplace_back(toRecovery);
}

void ViewElementRuntimePool::RecoveryViewElement(ViewElement* toRecovery) {
    if (!toRecovery) return;
    if (toRecovery->IsUnique) {
        toRecovery->gameObject()->SetActive(false);
        return;
    }
    auto it = veDicts.find(toRecovery->PoolKey);
    if (it != veDicts.end()) {
        toRecovery->gameObject()->SetActive(false);
        it->second.emplace_back(toRecovery);
        return;
    }
    ViewSystemLog::LogWarning("Cannot find pool of ViewElement " + toRecovery->gameObject()->name() + ", Destroy directly.", toRecovery);
    toRecovery->gameObject()->world().Destroy(toRecovery);
}

engine::Routine ViewElementRuntimePool::RecoveryQueuedViewElementRunner(bool force) {
    // Fixed when the routine begins. With 12 entries queued, a forced run takes all 12 in the
    // first pass, an unforced one 5, 5 and 2. Destroyed entries count toward the batch as well.
    std::size_t max = force ? recycleQueue.size() : static_cast<std::size_t>(maxRecoveryPerFrame);
    while (!recycleQueue.empty()) {
        for (std::size_t i = 0; i < max && !recycleQueue.empty(); ++i) {
            // Copied before the pop, which destroys the front entry.
            Ref<ViewElement> r = recycleQueue.front();
            recycleQueue.pop_front();
            if (ViewElement* ve = r.get()) RecoveryViewElement(ve);
        }
        co_await engine::NextFrame{};
    }
}

std::shared_ptr<engine::RoutineHandle> ViewElementRuntimePool::RecoveryQueuedViewElement(bool force) {
    return StartRoutine(RecoveryQueuedViewElementRunner(force));
}

std::size_t ViewElementRuntimePool::ParkedCount(int poolKey) const {
    // Uses find, because indexing would add a queue. Destroyed entries still count until a request
    // drops them.
    auto it = veDicts.find(poolKey);
    return it == veDicts.end() ? 0 : it->second.size();
}

// ---- requested pool ----

ViewElementRequestedPool::ViewElementRequestedPool(ViewElement* t, std::function<void(ViewElement*)> action)
    : template_(t), recoveryAction(std::move(action)) {}

ViewElementRequestedPool& ViewElementRequestedPool::GetPool(ViewElement* t) {
    int key = t ? t->GetInstanceID() : 0;
    auto& slot = requestPoolCache[key];
    // A pool is replaced once its template is destroyed, which ends the references handed out
    // before. Pools made here have no recoveryAction.
    if (!slot || !slot->template_) slot = std::make_unique<ViewElementRequestedPool>(t);
    return *slot;
}

// The header only forward-declares ViewElement, and the conversion to Component needs the full
// class, so the Request template goes through here.
engine::Component* ViewElementRequestedPool::AsComponent(ViewElement* ve) { return ve; }

ViewElementRuntimePool* ViewElementRequestedPool::runtimePool() { return ViewElement::runtimePool.get(); }

ViewElement* ViewElementRequestedPool::Request(engine::Transform* root) {
    ViewElementRuntimePool* pool = runtimePool();
    if (!pool || !template_) return nullptr;
    ViewElement* ve = pool->RequestViewElement(template_.get());
    ve->ChangePage(true, root, nullptr, 0, 0.f, 0.f, false, false);
    // Kept until Recovery or RecoveryAll, so the in-use count is the length of this queue.
    viewElementQueue.emplace_back(ve);
    return ve;
}

void ViewElementRequestedPool::RecoveryAll(bool ignoreTransition) {
    if (ViewElementRuntimePool* pool = runtimePool()) pool->RecoveryQueuedViewElement(true);
    while (!viewElementQueue.empty()) {
        Ref<ViewElement> r = viewElementQueue.front();
        viewElementQueue.pop_front();
        ViewElement* ve = r.get();
        if (!ve) continue;
        ve->ChangePage(false, nullptr, nullptr, 0, 0.f, 0.f, ignoreTransition, false);
        // Runs as soon as ChangePage returns, without waiting for a leave transition to finish.
        if (recoveryAction) recoveryAction(ve);
    }
}

void ViewElementRequestedPool::Recovery(ViewElement* ve, bool ignoreTransition) {
    // Taken off the in-use list first; an element that is not on it still gets the leave and the
    // action.
    QueueRemove(viewElementQueue, Ref<ViewElement>(ve));
    if (!ve) return;
    ve->ChangePage(false, nullptr, nullptr, 0, 0.f, 0.f, ignoreTransition, false);
    if (recoveryAction) recoveryAction(ve);
}

void ViewElementRequestedPool::RecoveryQueuedItems() {
    if (ViewElementRuntimePool* pool = runtimePool()) pool->RecoveryQueuedViewElement(true);
}

}  // namespace ZelkorGames::ViewSystem
