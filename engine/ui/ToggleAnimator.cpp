/*
 * Copies the toggle's on state into the animator's bool when enabled and on each change; the
 * handler captures this, so its connection is dropped in OnDisable.
 */
#include "engine/ui/ToggleAnimator.h"

#include "engine/ui/Animator.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

void ToggleAnimator::Apply() {
    Toggle* toggle = GetComponent<Toggle>();
    Animator* animator = GetComponent<Animator>();
    if (toggle && animator) animator->SetBool(parameter, toggle->isOn());
}

void ToggleAnimator::OnEnable() {
    if (Toggle* toggle = GetComponent<Toggle>())
        changed_ = toggle->onValueChanged.Connect([this](bool) { Apply(); });
    Apply();
}

void ToggleAnimator::OnDisable() { changed_.Disconnect(); }

}  // namespace engine::ui
