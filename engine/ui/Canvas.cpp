/*
 * Fits root canvases to the screen and runs the end-of-frame work of the UI. Every enabled canvas
 * has a routine that refits it when needed and then drains the shared queues: layouts first, then
 * graphics, then the event before rendering. Changes made during a frame only queue an object, so
 * many changes cost one rebuild. The file also answers whether canvas groups let an object be hit
 * or used, and finds the rectangle from which a layout must be redone.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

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

// Keeps overwriting the result on the way up, so the outermost canvas wins, or this one if there
// is none above.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

// A nested canvas without its own sorting asks the nearest canvas above, which may in turn ask
// further up.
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
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        scaleFactor = scaler->ScaleFor(fittedWidth_, fittedHeight_);
    // The size is divided by the scale and the scale then applied, so the canvas still covers the
    // screen: 540 × 960 at scale 0.5 becomes 1080 × 1920 units. A scale of 0 or less is treated as
    // 1 to keep the division valid.
    float s = scaleFactor > 0.f ? scaleFactor : 1.f;
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({fittedWidth_ / s, fittedHeight_ / s});
    rt->SetLocalScale({s, s, s});
    rt->SetLocalPosition({fittedWidth_ * 0.5f, fittedHeight_ * 0.5f, 0.f});
    rt->AdoptLocalPosition();
    // Taken after all the writes above, so that EndOfFrameLoop does not mistake them for a change
    // by someone else.
    fittedVersion_ = rt->version();
}

void Canvas::Awake() {
    if (gameObject()) EnsureRectTransform(*gameObject());
    FitToScreen();
}

// The fitted size and version are not copied, as they describe the other canvas's rectangle.
Canvas::Canvas(const Canvas& o)
    : Cloneable(o), renderMode(o.renderMode), overrideSorting(o.overrideSorting), sortingOrder(o.sortingOrder),
      scaleFactor(o.scaleFactor) {}

Canvas::~Canvas() { Unlist(); }

// Does nothing when the canvas is not listed, so disabling, destroying and the destructor can each
// call it.
void Canvas::Unlist() { std::erase(enabled_, this); }

void Canvas::OnEnable() {
    if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) enabled_.push_back(this);
    StartRoutine(EndOfFrameLoop());
}

void Canvas::OnDisable() { Unlist(); }

void Canvas::OnDestroy() {
    Unlist();
    GraphicRegistry::ForgetCanvas(this);
}

float CanvasScaler::ScaleFor(int screenWidth, int screenHeight) const {
    if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0.f || referenceResolution.y <= 0.f) return 1.f;
    float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    float byWidth = std::log2(screenWidth / referenceResolution.x);
    float byHeight = std::log2(screenHeight / referenceResolution.y);
    return std::exp2(byWidth + (byHeight - byWidth) * m);
}

// A canvas fitted before its scaler was enabled has ignored it, so it is fitted again here.
void CanvasScaler::OnEnable() {
    if (auto* canvas = GetComponent<Canvas>()) canvas->FitToScreen();
}

Routine Canvas::EndOfFrameLoop() {
    while (true) {
        // With several canvases, the first to resume empties the queues and the others find only
        // what was added since; willRenderCanvases is raised for each of them.
        co_await EndOfFrame{};
        // A root canvas's rectangle is the screen's: moved or resized by anyone else, it is fitted again.
        if (isRootCanvas() && (fittedWidth_ != Screen::width() || fittedHeight_ != Screen::height() ||
                               (transform() && transform()->version() != fittedVersion_ && rectTransform())))
            FitToScreen();
        CanvasUpdateRegistry::PerformUpdate();
    }
}

namespace {
// Asks the groups from the object itself upwards and stops at the first refusal. A group that
// ignores its parents ends the walk only after its own answer; with no groups the result is true.
template <class F>
bool WalkGroups(const GameObject& go, F allows) {
    for (Transform* t = go.transform(); t; t = t->parent()) {
        // The kept answer of GetComponent passes over the many objects that hold no group without a scan.
        if (!t->gameObject()->GetComponent<CanvasGroup>()) continue;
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
    // The id set makes a second request for a queued rectangle a no-op.
    if (!rect || !layoutQueued_.insert(rect->GetInstanceID()).second) return;
    layoutIds_.push_back(rect->GetInstanceID());
    layoutQueue_.emplace_back(rect);
}

void CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(Graphic* graphic) {
    if (!graphic || !graphicQueued_.insert(graphic->GetInstanceID()).second) return;
    graphicIds_.push_back(graphic->GetInstanceID());
    graphicQueue_.emplace_back(graphic);
}

Event<>& CanvasUpdateRegistry::willRenderCanvases() {
    static Event<> e;
    return e;
}

namespace {

// Works from the stored ids because a queued object may be gone by now and could not be asked for
// its own.
void Forget(std::unordered_set<int>& queued, std::vector<int>& ids) {
    for (int id : ids) queued.erase(id);
    ids.clear();
}

}  // namespace

void CanvasUpdateRegistry::PerformUpdate() {
    rebuildingLayout_ = true;
    // The queue and its ids are emptied before the work starts, so a request made during a rebuild
    // is kept for the next update.
    auto layouts = std::move(layoutQueue_);
    layoutQueue_.clear();
    Forget(layoutQueued_, layoutIds_);
    for (auto& r : layouts)
        if (RectTransform* rt = r.get()) LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    rebuildingLayout_ = false;
    // Taken only after the layouts, so graphics queued by a resize are rebuilt in this same
    // update.
    auto graphics = std::move(graphicQueue_);
    graphicQueue_.clear();
    Forget(graphicQueued_, graphicIds_);
    for (auto& g : graphics)
        if (Graphic* p = g.get()) p->Rebuild();
    willRenderCanvases().Invoke();
}

void CanvasUpdateRegistry::Clear() {
    layoutQueue_.clear();
    graphicQueue_.clear();
    Forget(layoutQueued_, layoutIds_);
    Forget(graphicQueued_, graphicIds_);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    // A change inside laid-out parents lays out from the outermost of them, which sizes the ones inside.
    auto controls = [](Transform* t) {
        for (auto& c : t->gameObject()->components())
            if (c->As<ILayoutController>() && c->IsAlive() && c->enabled()) return true;
        return false;
    };
    // Climbs while each parent has an enabled layout controller and stops at the first without
    // one, even if there are more above it.
    for (Transform* p = rect ? rect->parent() : nullptr; p && controls(p); p = p->parent())
        if (auto* prt = AsRect(p)) rect = prt;
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(rect);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect || !rect->gameObject()) return;
    ++rebuildCount;
    std::vector<ILayoutController*> controllers;
    std::function<void(Transform*)> collect = [&](Transform* t) {
        // An inactive object is left out together with everything below it.
        if (!t->gameObject()->activeInHierarchy()) return;
        // An object sizes itself (fitters) before it lays out its children in that size.
        for (bool self : {true, false})
            for (auto& c : t->gameObject()->components())
                if (auto* l = c->As<ILayoutController>();
                    l && c->IsAlive() && c->enabled() && (c->As<ILayoutSelfController>() != nullptr) == self)
                    controllers.push_back(l);
        for (Transform* ch : t->children()) collect(ch);
    };
    collect(rect);
    // Parents come before children in the list, and all widths are set before any height, so
    // heights can depend on final widths.
    for (auto* c : controllers) c->SetLayoutHorizontal();
    for (auto* c : controllers) c->SetLayoutVertical();
}

}  // namespace engine::ui
