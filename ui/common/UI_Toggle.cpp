/*
 * Mirrors toggles into the animator bool "ToggleIsOn" and switches pictures or glow objects along
 * with it. UI_SwitchToggle does this from Awake on, while UI_Toggle starts listening in Start,
 * where it also gathers the toggles whose glow it may clear. The state hook sends the bool again
 * on each state entry and works with isFirstLoop to decide whether a "Loop" lights the glow.
 */
#include "ui/common/UI_Toggle.h"

namespace {
constexpr const char* kToggleIsOn = "ToggleIsOn";
}

// ---- UI_SwitchToggle ----

void UI_SwitchToggle::Configure(const nlohmann::json& fields) { paths_.Read(fields, {"imageOn", "imageOff"}); }

void UI_SwitchToggle::Apply(bool isOn) {
    if (auto* a = animator.get()) a->SetBool(kToggleIsOn, isOn);
    if (auto* on = imageOn.get()) on->SetActive(isOn);
    if (auto* off = imageOff.get()) off->SetActive(!isOn);
}

void UI_SwitchToggle::Awake() {
    paths_.Bind(*this, "imageOn", imageOn);
    paths_.Bind(*this, "imageOff", imageOff);
    toggle = engine::Ref<engine::ui::Toggle>(GetComponent<engine::ui::Toggle>());
    animator = engine::Ref<engine::ui::Animator>(GetComponent<engine::ui::Animator>());
    engine::ui::Toggle* t = toggle.get();
    if (!t) return;
    changed_ = t->onValueChanged.Connect([this](bool on) { Apply(on); });
    // The listener hears only later changes, so the starting value is applied by hand.
    Apply(t->isOn());
}

// ---- UI_Toggle ----

void UI_Toggle::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"GlowTipObjs"});
    screen_fields::Read(fields, "isNeedFirstGlow", isNeedFirstGlow);
    screen_fields::Read(fields, "UseAnimatorIsOn", UseAnimatorIsOn);
}

void UI_Toggle::Awake() {
    paths_.BindList(*this, "GlowTipObjs", GlowTipObjs);
    toggle = engine::Ref<engine::ui::Toggle>(GetComponent<engine::ui::Toggle>());
    animator = engine::Ref<engine::ui::Animator>(GetComponent<engine::ui::Animator>());
}

void UI_Toggle::Start() {
    if (engine::ui::Toggle* t = toggle.get()) changed_ = t->onValueChanged.Connect([this](bool on) { SetToggleIsOnAnimatorBool(on); });
    otherUIToggles.clear();
    // The list is taken once, here; a toggle that joins the parent later is not in it. Without a
    // parent it holds only this toggle, which SetGroupOtherGlowTipObjs skips.
    engine::Transform* parent = transform()->parent();
    if (parent) {
        for (UI_Toggle* other : parent->gameObject()->GetComponentsInChildren<UI_Toggle>(true)) otherUIToggles.emplace_back(other);
    } else {
        otherUIToggles.emplace_back(this);
    }
    SetGlowTipObjs(false);
}

void UI_Toggle::SetGlowTipObjs(bool on) {
    for (auto& g : GlowTipObjs)
        if (auto* go = g.get()) go->SetActive(on);
}

void UI_Toggle::SetGroupOtherGlowTipObjs(bool on) {
    for (auto& r : otherUIToggles)
        if (UI_Toggle* other = r.get(); other && other != this) other->SetGlowTipObjs(on);
}

// UseAnimatorIsOn gates the whole method: when it is off, neither the bool nor any glow is
// touched.
void UI_Toggle::SetToggleIsOnAnimatorBool(bool isOn) {
    if (!UseAnimatorIsOn) return;
    if (auto* a = animator.get()) a->SetBool(kToggleIsOn, isOn);
    SetGlowTipObjs(isOn);
    // Until the first loop is over, the other toggles' glows are left alone.
    if (!isFirstLoop) SetGroupOtherGlowTipObjs(false);
}

void UI_Toggle::OnDisable() {
    // Called directly, not left to the change event, so the bool and the glow are cleared even if
    // the toggle is already off.
    SetToggleIsOnAnimatorBool(false);
    if (auto* t = toggle.get()) t->SetIsOn(false);
}

// ---- UI_Toggle_StateBehaviour ----

void UI_Toggle_StateBehaviour::Awake() {
    if (auto* a = GetComponent<engine::ui::Animator>()) {
        a->AddBehaviour(this);
        joined_ = engine::Ref<engine::ui::Animator>(a);
    }
}

void UI_Toggle_StateBehaviour::OnDestroy() {
    if (auto* a = joined_.get()) a->RemoveBehaviour(this);
}

void UI_Toggle_StateBehaviour::OnStateEnter(engine::ui::Animator& animator, const engine::ui::AnimatorStateInfo& stateInfo, int) {
    // Each reference is searched for again on later entries until it is found, then kept.
    if (!toggle_) toggle_ = engine::Ref<engine::ui::Toggle>(animator.GetComponent<engine::ui::Toggle>());
    if (!uiToggle_) uiToggle_ = engine::Ref<UI_Toggle>(animator.GetComponent<UI_Toggle>());
    engine::ui::Toggle* t = toggle_.get();
    UI_Toggle* ui = uiToggle_.get();
    if (!t || !ui) return;
    animator.SetBool(kToggleIsOn, t->isOn());
    if (stateInfo.IsName("In")) {
        // With isNeedFirstGlow on, "In" arms the flag, the next "Loop" lights the glow and disarms
        // it, and further loops do nothing until "In" comes again. The flag starts out true, so a
        // "Loop" reached without any "In" lights the glow too.
        ui->isFirstLoop = ui->isNeedFirstGlow;
    } else if (stateInfo.IsName("Loop")) {
        if (ui->isFirstLoop) {
            ui->SetGlowTipObjs(true);
            ui->isFirstLoop = false;
        }
    } else if (stateInfo.IsName("Out")) {
        ui->SetGlowTipObjs(false);
    }
}
