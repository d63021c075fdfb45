/*
 * Shrinks a control at once when it is pressed and eases it back to full size over 0.2 when it is
 * let go or left. Press and Release share isPress, which keeps a release without a press from
 * doing anything, and tween_, which each kills before scaling so that an old spring-back can't
 * overwrite the new scale.
 */
#include "ui/common/UI_React.h"

#include "ui/common/ScreenFields.h"
#include "ui/common/UiAssets.h"

void UI_React::Configure(const nlohmann::json& fields) {
    std::string style;
    screen_fields::Read(fields, "reactStyle", style);
    // A missing key or any other string leaves the style as it was.
    if (style == "None") reactStyle = ReactStyle::None;
    if (style == "ScaleDown") reactStyle = ReactStyle::ScaleDown;
    screen_fields::Read(fields, "scaleDownPressed", scaleDownPressed);
}

void UI_React::Awake() {
    if (!selectable) selectable = engine::Ref<engine::ui::Selectable>(GetComponent<engine::ui::Selectable>());
}

void UI_React::OnDestroy() {
    if (tween_) tween_->Kill();
}

bool UI_React::Interactable() const {
    engine::ui::Selectable* s = selectable.get();
    return !s || s->IsInteractable();
}

engine::Transform* UI_React::Root() const {
    if (engine::Transform* r = root.get()) return r;
    return transform();
}

void UI_React::Press() {
    if (!Interactable()) return;
    isPress = true;
    if (reactStyle != ReactStyle::ScaleDown) return;
    if (tween_) tween_->Kill();
    if (engine::Transform* r = Root()) r->SetLocalScale({scaleDownPressed, scaleDownPressed, scaleDownPressed});
}

void UI_React::Release() {
    if (!Interactable()) return;
    isPress = false;
    if (reactStyle != ReactStyle::ScaleDown) return;
    if (tween_) tween_->Kill();
    // The step holds a Ref, not this, and tests it each time, so a transform that is gone is
    // skipped.
    engine::Ref<engine::Transform> target(Root());
    const float from = scaleDownPressed;
    tween_ = engine::ui::TweenSequence::Create();
    tween_->Append(0.2f, [target, from](float t) {
               const float s = from + (1.f - from) * t;
               if (auto* r = target.get()) r->SetLocalScale({s, s, s});
           }, UiAssets::Ease(ZelkorGames::EaseStyle::QuadEaseOut))
        .Play();
}
