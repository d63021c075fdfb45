#pragma once
// The rider's animation: the animator's controller (riding loop, tap, hit and road-riding states, moved by the
// "Tap" and "Hit" triggers and the "IsOnPath" switch) and the pose each state gives the rider's figure, on a
// transform of its own between the rider and its view (the steering and the hit tweens move the parts below).
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Animator;
class AnimatorController;
}  // namespace engine::ui

class RiderAnimation : public engine::Cloneable<RiderAnimation> {
public:
    engine::Ref<engine::ui::Animator> animator;
    engine::Ref<engine::Transform> pose;

    // The rider's controller, shared by every rider.
    static std::shared_ptr<const engine::ui::AnimatorController> Controller();
    // Poses the figure for the animator's state after the frame's animation step.
    void LateUpdate() override;
};
