#pragma once
// Animated toggles. UI_SwitchToggle shows one of two pictures and mirrors its toggle into the animator bool
// "ToggleIsOn". UI_Toggle does the same for a tab-like toggle with glow tips, which its animator's states ("In",
// "Loop", "Out") switch on and off through UI_Toggle_StateBehaviour.
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Selectable.h"
#include "ui/common/ScreenFields.h"

class UI_SwitchToggle : public engine::Cloneable<UI_SwitchToggle> {
public:
    engine::Ref<engine::GameObject> imageOn, imageOff;
    engine::Ref<engine::ui::Toggle> toggle;
    engine::Ref<engine::ui::Animator> animator;

    UI_SwitchToggle() = default;
    UI_SwitchToggle(const UI_SwitchToggle& o) : engine::Cloneable<UI_SwitchToggle>(o), paths_(o.paths_) {}

    // The animator's bool and the two pictures for a toggle state.
    void Apply(bool isOn);
    void Awake() override;
    // Template: "imageOn", "imageOff" as paths.
    void Configure(const nlohmann::json& fields) override;

private:
    ScreenPaths paths_;
    engine::Connection changed_;
};

class UI_Toggle : public engine::Cloneable<UI_Toggle> {
public:
    engine::Ref<engine::ui::Toggle> toggle;
    engine::Ref<engine::ui::Animator> animator;
    // Every UI_Toggle under the toggle's parent, this one included.
    std::vector<engine::Ref<UI_Toggle>> otherUIToggles;
    bool isFirstLoop = true;
    bool isNeedFirstGlow = false;
    std::vector<engine::Ref<engine::GameObject>> GlowTipObjs;
    bool UseAnimatorIsOn = true;

    UI_Toggle() = default;
    UI_Toggle(const UI_Toggle& o)
        : engine::Cloneable<UI_Toggle>(o), isNeedFirstGlow(o.isNeedFirstGlow), UseAnimatorIsOn(o.UseAnimatorIsOn), paths_(o.paths_) {}

    void SetGlowTipObjs(bool on);
    void SetGroupOtherGlowTipObjs(bool on);
    void SetToggleIsOnAnimatorBool(bool isOn);

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    // Template: "GlowTipObjs" (a list of paths); "isNeedFirstGlow", "UseAnimatorIsOn" as values.
    void Configure(const nlohmann::json& fields) override;

private:
    ScreenPaths paths_;
    engine::Connection changed_;
};

// The animator's state hook of a UI_Toggle: it joins the animator on its object.
class UI_Toggle_StateBehaviour : public engine::Cloneable<UI_Toggle_StateBehaviour>, public engine::ui::IStateMachineBehaviour {
public:
    void OnStateEnter(engine::ui::Animator& animator, const engine::ui::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::ui::Animator> joined_;
    engine::Ref<engine::ui::Toggle> toggle_;
    engine::Ref<UI_Toggle> uiToggle_;
};
