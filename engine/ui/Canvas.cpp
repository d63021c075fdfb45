#include "engine/ui/Canvas.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"

namespace engine::ui {

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

int Canvas::renderOrder() {
    if (overrideSorting || isRootCanvas()) return sortingOrder;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c->renderOrder();
    return sortingOrder;
}

void Canvas::FitToScreen() {
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    fittedWidth_ = Screen::width();
    fittedHeight_ = Screen::height();
    float s = scaleFactor > 0.f ? scaleFactor : 1.f;
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({fittedWidth_ / s, fittedHeight_ / s});
    rt->SetLocalScale({s, s, s});
    rt->SetLocalPosition({fittedWidth_ * 0.5f, fittedHeight_ * 0.5f, 0.f});
    rt->AdoptLocalPosition();
}

void Canvas::Awake() {
    if (gameObject()) EnsureRectTransform(*gameObject());
    FitToScreen();
}

void Canvas::OnEnable() { StartRoutine(EndOfFrameLoop()); }

void Canvas::OnDestroy() { GraphicRegistry::ForgetCanvas(this); }

Routine Canvas::EndOfFrameLoop() {
    while (true) {
        co_await EndOfFrame{};
        if (isRootCanvas() && (fittedWidth_ != Screen::width() || fittedHeight_ != Screen::height())) FitToScreen();
        CanvasUpdateRegistry::PerformUpdate();
    }
}

namespace {
template <class F>
bool WalkGroups(const GameObject& go, F allows) {
    for (Transform* t = go.transform(); t; t = t->parent()) {
        for (auto* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!allows(*g)) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}
}  // namespace

bool GroupsAllowRaycast(const GameObject& go) {
    return WalkGroups(go, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

bool GroupsAllowInteraction(const GameObject& go) {
    return WalkGroups(go, [](const CanvasGroup& g) { return g.interactable; });
}

// ---- end-of-frame registry ----

void CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(RectTransform* rect) {
    if (!rect) return;
    for (auto& r : layoutQueue_)
        if (r.get() == rect) return;
    layoutQueue_.emplace_back(rect);
}

void CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(Graphic* graphic) {
    if (!graphic) return;
    for (auto& g : graphicQueue_)
        if (g.get() == graphic) return;
    graphicQueue_.emplace_back(graphic);
}

Event<>& CanvasUpdateRegistry::willRenderCanvases() {
    static Event<> e;
    return e;
}

void CanvasUpdateRegistry::PerformUpdate() {
    rebuildingLayout_ = true;
    auto layouts = std::move(layoutQueue_);
    layoutQueue_.clear();
    for (auto& r : layouts)
        if (RectTransform* rt = r.get()) LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    rebuildingLayout_ = false;
    auto graphics = std::move(graphicQueue_);
    graphicQueue_.clear();
    for (auto& g : graphics)
        if (Graphic* p = g.get()) p->Rebuild();
    willRenderCanvases().Invoke();
}

void CanvasUpdateRegistry::Clear() {
    layoutQueue_.clear();
    graphicQueue_.clear();
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) { CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(rect); }

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect || !rect->gameObject()) return;
    ++rebuildCount;
    std::vector<ILayoutController*> controllers;
    std::function<void(Transform*)> collect = [&](Transform* t) {
        if (!t->gameObject()->activeInHierarchy()) return;
        for (auto& c : t->gameObject()->components())
            if (auto* l = dynamic_cast<ILayoutController*>(c.get()); l && c->IsAlive() && c->enabled()) controllers.push_back(l);
        for (Transform* ch : t->children()) collect(ch);
    };
    collect(rect);
    for (auto* c : controllers) c->SetLayoutHorizontal();
    for (auto* c : controllers) c->SetLayoutVertical();
}

}  // namespace engine::ui
