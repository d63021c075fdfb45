/*
 * Shears image meshes and paints buttons by animator state. Both image classes let their base
 * build the mesh and then move its vertices in place, so a setter only stores its value and marks
 * the image dirty. For buttons, Configure keeps paths and a palette name, Awake turns them into
 * references, and the state hook turns each known animator state into one ChangeTo call. Those
 * calls ask Ready for a palette first and then hand three colours to ChangeColor.
 */
#include "ui/common/UI_SkewedImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "ui/common/UiAssets.h"

// ---- skewed image ----

void UI_SkewedImage::SetSkew(float x, float y) {
    skewX = x;
    skewY = y;
    SetVerticesDirty();
}

void UI_SkewedImage::Configure(const nlohmann::json& fields) {
    screen_fields::Read(fields, "skewX", skewX);
    screen_fields::Read(fields, "skewY", skewY);
}

void UI_SkewedImage::OnPopulateMesh(engine::ui::VertexHelper& vh) {
    Image::OnPopulateMesh(vh);
    auto* rt = rectTransform();
    if (!rt) return;
    const engine::Rect r = rt->rect();
    // A rectangle of no width or height has no fractions to shear by: it keeps its mesh.
    if (!(r.width > 0.f) || !(r.height > 0.f)) return;
    // The angles are in degrees. With skewX 45 and a height of 100 the tangent is 1, so a vertex
    // at r.y stays, one halfway up moves 50 in x and one at r.y + 100 moves 100.
    const float tX = std::tan(skewX * 0.017453292f), tY = std::tan(skewY * 0.017453292f);
    engine::ui::UIVertex v;
    for (int i = 0; i < vh.currentVertCount(); ++i) {
        vh.PopulateUIVertex(v, i);
        // Both fractions are taken before either coordinate changes; reading x after its shift
        // would let the first shear leak into the second. The clamp gives vertices outside the
        // rectangle the shift of its nearest edge.
        const float u = std::clamp((v.position.y - r.y) / r.height, 0.f, 1.f);
        const float w = std::clamp((v.position.x - r.x) / r.width, 0.f, 1.f);
        v.position.x += r.height * tX * u;
        v.position.y += r.width * tY * w;
        vh.SetUIVertex(v, i);
    }
}

// ---- skewed raw image ----

void UI_SkewedRawImage::Set(int i, engine::Vector3 v) {
    // There is no range check here: i must be 0 to 3, which the four public setters keep to.
    offsets_[i] = v;
    SetAllDirty();
}

void UI_SkewedRawImage::OnPopulateMesh(engine::ui::VertexHelper& vh) {
    RawImage::OnPopulateMesh(vh);
    engine::ui::UIVertex v;
    for (int i = 0; i < vh.currentVertCount(); ++i) {
        vh.PopulateUIVertex(v, i);
        // The offset goes by vertex index, so the corners match only while the base mesh lists
        // them left-bottom, left-top, right-top, right-bottom. Vertices from index 3 on share the
        // right-bottom offset.
        v.position = v.position + GetOffsetVector(i);
        vh.SetUIVertex(v, i);
    }
}

// ---- button colours ----

UI_BtnVisualControl::UI_BtnVisualControl(const UI_BtnVisualControl& o)
    : engine::Cloneable<UI_BtnVisualControl>(o),
      usePalette(o.usePalette),
      palette(o.palette),
      effectOffsetAndScale(o.effectOffsetAndScale),
      paths_(o.paths_),
      paletteName_(o.paletteName_) {}

void UI_BtnVisualControl::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"mainGradientComponent", "shadowImage", "shadowComponent"});
    screen_fields::Read(fields, "usePalette", usePalette);
    // Only the name is kept here; Awake loads the asset. The copy constructor carries the name and
    // the paths, so a copy binds its own components.
    screen_fields::Read(fields, "palette", paletteName_);
}

void UI_BtnVisualControl::Awake() {
    paths_.Bind(*this, "mainGradientComponent", mainGradientComponent);
    paths_.Bind(*this, "shadowImage", shadowImage);
    paths_.Bind(*this, "shadowComponent", shadowComponent);
    // An empty name keeps a palette that was already assigned. A name that fails to load gives
    // null, which Ready reports when a colour is asked for.
    if (!paletteName_.empty()) palette = engine::Ref<ZelkorGames::SelectablePalette>(UiAssets::BtnVisualPalette(paletteName_));
}

void UI_BtnVisualControl::Start() {
    toggle = engine::Ref<engine::ui::Toggle>(GetComponent<engine::ui::Toggle>());
    button = engine::Ref<engine::ui::Button>(GetComponent<engine::ui::Button>());
    // The listener captures this, so the connection is kept for OnDestroy to cut.
    if (auto* t = toggle.get()) toggled_ = t->onValueChanged.Connect([this](bool) { OnClickEffect(); });
}

// Null tells the callers to paint nothing. It comes back silently when usePalette is off, and with
// a warning when a palette is wanted but not there.
const ZelkorGames::SelectablePalette* UI_BtnVisualControl::Ready() const {
    if (!usePalette) return nullptr;
    const ZelkorGames::SelectablePalette* p = palette.get();
    if (!p) engine::Log::Warning(std::string(kNoPaletteWarning) + " " + (gameObject() ? gameObject()->name() : std::string()));
    return p;
}

// Repaints in the normal colours at once, whatever state the button is in; the next known animator
// state entered puts its own colours on.
void UI_BtnVisualControl::SetPalette(ZelkorGames::SelectablePalette* p) {
    palette = engine::Ref<ZelkorGames::SelectablePalette>(p);
    ChangeToNormalColor();
}

void UI_BtnVisualControl::ChangeToNormalColor() {
    if (const auto* p = Ready()) ChangeColor(p->shadowNormalColor, p->normalColorV1, p->normalColorV2);
}
void UI_BtnVisualControl::ChangeToHighlightedColor() {
    if (const auto* p = Ready()) ChangeColor(p->shadowHighlightedColor(), p->highlightedColorV1(), p->highlightedColorV2());
}
void UI_BtnVisualControl::ChangeToPressedColor() {
    if (const auto* p = Ready()) ChangeColor(p->shadowPressedColor(), p->pressedColorV1(), p->pressedColorV2());
}
void UI_BtnVisualControl::ChangeToSelectedColor() {
    if (const auto* p = Ready()) ChangeColor(p->shadowSelectedColor(), p->selectedColorV1(), p->selectedColorV2());
}
void UI_BtnVisualControl::ChangeToDisabledColor() {
    if (const auto* p = Ready()) ChangeColor(p->shadowDisabledColor, p->disabledColorV1, p->disabledColorV2);
}

void UI_BtnVisualControl::ChangeColor(engine::Color shadowC, engine::Color mainGradientC1, engine::Color mainGradientC2) {
    ZelkorGames::SelectablePalette::ChangeColor({shadowC, mainGradientC1, mainGradientC2}, shadowImage.get(), shadowComponent.get(),
                                                mainGradientComponent.get());
}

// The animator is given a raw pointer to this hook, so joined_ remembers which animator must drop
// it in OnDestroy.
void UI_BtnVisualControl_StateBehaviour::Awake() {
    if (auto* a = GetComponent<engine::ui::Animator>()) {
        a->AddBehaviour(this);
        joined_ = engine::Ref<engine::ui::Animator>(a);
    }
}

void UI_BtnVisualControl_StateBehaviour::Start() {
    // Layer 0 is queried only when the animator has a layer.
    if (auto* a = joined_.get(); a && a->layerCount() > 0) OnStateEnter(*a, a->GetCurrentAnimatorStateInfo(0), 0);
}

void UI_BtnVisualControl_StateBehaviour::OnDestroy() {
    if (auto* a = joined_.get()) a->RemoveBehaviour(this);
}

void UI_BtnVisualControl_StateBehaviour::OnStateEnter(engine::ui::Animator& animator, const engine::ui::AnimatorStateInfo& stateInfo,
                                                      int /*layerIndex*/) {
    // The flag is set even if the search finds nothing, so the search runs once per hook and a
    // control added afterwards is not picked up.
    if (!looked_) {
        looked_ = true;
        control_ = engine::Ref<UI_BtnVisualControl>(animator.GetComponent<UI_BtnVisualControl>());
    }
    UI_BtnVisualControl* c = control_.get();
    if (!c) return;
    // "Loop" stands for the normal look. A state with another name leaves the colours as they are.
    if (stateInfo.IsName("Loop")) c->ChangeToNormalColor();
    else if (stateInfo.IsName("Highlighted")) c->ChangeToHighlightedColor();
    else if (stateInfo.IsName("Pressed")) c->ChangeToPressedColor();
    else if (stateInfo.IsName("Selected")) c->ChangeToSelectedColor();
    else if (stateInfo.IsName("Disabled")) c->ChangeToDisabledColor();
}
