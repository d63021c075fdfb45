#pragma once
// The page transition's picture: while the animator on its object plays "Transition", the band under it sweeps
// up the screen and fades out; the rest of the time the band is off and costs nothing.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Animator;
class Image;
}  // namespace engine::ui

class UI_TransitionSweep : public engine::Cloneable<UI_TransitionSweep> {
public:
    engine::Ref<engine::ui::Animator> animator;  // the object's own
    engine::Ref<engine::ui::Image> band;         // the child "Band"

    void Awake() override;
    void LateUpdate() override;
};
