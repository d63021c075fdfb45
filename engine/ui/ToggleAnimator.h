#pragma once
// Mirrors the state of the toggle on its object into a bool of the animator there (default "ToggleIsOn"), at
// enable and on every change, so toggles of a ToggleGroup animate in and out as the group switches them.
//
// Usage: for each tab of a strip, a Toggle (SetGroup(group)), an Animator with a bool parameter and a
// ToggleAnimator on the same object; turning one tab on turns the others off and each animator follows.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine::ui {

class ToggleAnimator : public Cloneable<ToggleAnimator> {
public:
    ToggleAnimator() = default;
    ToggleAnimator(const ToggleAnimator& o) : Cloneable<ToggleAnimator>(o), parameter(o.parameter) {}

    std::string parameter = "ToggleIsOn";

    // Writes the toggle's state into the animator now.
    void Apply();
    void OnEnable() override;
    void OnDisable() override;

private:
    Connection changed_;
};

}  // namespace engine::ui
