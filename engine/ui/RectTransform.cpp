#include "engine/ui/RectTransform.h"

namespace engine::ui {

Rect RectTransform::ParentRect() const {
    if (auto* p = AsRect(parent())) return p->rect();
    return {};
}

Rect RectTransform::rect() const {
    Rect pr = ParentRect();
    Vector2 size{pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                 pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    Rect pr = ParentRect();
    Vector2 a = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

void RectTransform::SyncLocalPosition() {
    Vector2 ref = AnchorReference();
    Vector3 lp = localPosition();
    Vector3 want{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, lp.z};
    if (!(want == lp)) SetLocalPosition(want);
}

void RectTransform::OnTransformParentChanged() {
    // The world placement was kept by the base; read the anchored position back in the new parent.
    AdoptLocalPosition();
}

void RectTransform::AdoptLocalPosition() {
    Vector2 ref = AnchorReference();
    Vector3 lp = localPosition();
    anchoredPosition_ = {lp.x - ref.x, lp.y - ref.y};
    RectChanged(true);
}

void RectTransform::RectChanged(bool sizeChanged) {
    if (GameObject* go = gameObject())
        for (auto& c : go->components())
            if (auto* l = c->As<IRectChangeListener>(); l && c->IsAlive()) l->OnRectTransformDimensionsChange();
    if (!sizeChanged) return;
    for (Transform* child : children())
        if (auto* rt = AsRect(child)) {
            rt->SyncLocalPosition();
            rt->RectChanged(true);
        }
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (v == anchorMin_) return;
    anchorMin_ = v;
    SyncLocalPosition();
    RectChanged(true);
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == anchorMax_) return;
    anchorMax_ = v;
    SyncLocalPosition();
    RectChanged(true);
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (v == anchoredPosition_) return;
    anchoredPosition_ = v;
    SyncLocalPosition();
    RectChanged(false);
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    Vector3 lp = localPosition();
    if (lp.z != v.z) SetLocalPosition({lp.x, lp.y, v.z});
    SetAnchoredPosition({v.x, v.y});
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    SyncLocalPosition();
    RectChanged(true);
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == pivot_) return;
    pivot_ = v;
    SyncLocalPosition();
    RectChanged(true);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    sizeDelta_ = sizeDelta_ - d;
    anchoredPosition_ = anchoredPosition_ + Vector2::Scale(d, Vector2::One() - pivot_);
    SyncLocalPosition();
    RectChanged(true);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    sizeDelta_ = sizeDelta_ + d;
    anchoredPosition_ = anchoredPosition_ + Vector2::Scale(d, pivot_);
    SyncLocalPosition();
    RectChanged(true);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Rect r = rect();
    out[0] = TransformPoint({r.xMin(), r.yMin(), 0.f});
    out[1] = TransformPoint({r.xMin(), r.yMax(), 0.f});
    out[2] = TransformPoint({r.xMax(), r.yMax(), 0.f});
    out[3] = TransformPoint({r.xMax(), r.yMin(), 0.f});
}

Rect RectTransform::worldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

RectTransform* EnsureRectTransform(GameObject& go) {
    if (auto* rt = AsRect(go.transform())) return rt;
    auto* rt = go.UseTransform<RectTransform>();
    rt->AdoptLocalPosition();
    return rt;
}

}  // namespace engine::ui
