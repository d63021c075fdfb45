/*
 * Builds the rider's state machine and turns its current state into a pose every frame. Controller
 * defines the states and the conditions between them; LateUpdate reads the state of layer 0,
 * reduces its time to a phase from 0 to 1 and computes position, scale and angles from it. The two
 * are tied by the state names, so a state renamed in one has to be renamed in the other.
 */
#include "game/play/RiderAnimation.h"

#include <cmath>
#include <numbers>

#include "engine/core/Math.h"
#include "engine/ui/Animator.h"

using engine::ui::AnimatorCondition;
using engine::ui::AnimatorControllerParameterType;

std::shared_ptr<const engine::ui::AnimatorController> RiderAnimation::Controller() {
    // Built on the first call and kept for the program's life; later calls share the same constant
    // object.
    static const std::shared_ptr<const engine::ui::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::ui::AnimatorController>();
        c->parameters = {{"Tap", AnimatorControllerParameterType::Trigger},
                         {"Hit", AnimatorControllerParameterType::Trigger},
                         {"IsOnPath", AnimatorControllerParameterType::Bool}};
        c->animationClips = {{"Ride", 1.2f}, {"Tap", 0.3f}, {"Hit", 0.25f}, {"OnPath", 0.6f}};
        engine::ui::AnimatorControllerLayer layer;
        layer.name = "Base Layer";
        layer.defaultState = "Ride";
        layer.states = {{"Ride", "Ride", true}, {"Tap", "Tap", false}, {"Hit", "Hit", false}, {"OnPath", "OnPath", true}};
        const AnimatorCondition tap{"Tap", AnimatorCondition::Mode::If, 0.f};
        const AnimatorCondition hit{"Hit", AnimatorCondition::Mode::If, 0.f};
        const AnimatorCondition onPath{"IsOnPath", AnimatorCondition::Mode::If, 0.f};
        const AnimatorCondition offPath{"IsOnPath", AnimatorCondition::Mode::IfNot, 0.f};
        // Tap and Hit each have two ways out with opposite tests of IsOnPath, so one of them holds
        // whatever the switch says, and the rider returns to the riding state that fits.
        layer.transitions = {
            {"", "Tap", {tap}, 0.f, false, 1.f},
            {"", "Hit", {hit}, 0.f, false, 1.f},
            {"Ride", "OnPath", {onPath}, 0.f, false, 1.f},
            {"OnPath", "Ride", {offPath}, 0.f, false, 1.f},
            {"Tap", "OnPath", {onPath}, 0.f, true, 1.f},
            {"Tap", "Ride", {offPath}, 0.f, true, 1.f},
            {"Hit", "OnPath", {onPath}, 0.f, true, 1.f},
            {"Hit", "Ride", {offPath}, 0.f, true, 1.f},
        };
        c->layers = {layer};
        return c;
    }();
    return controller;
}

void RiderAnimation::LateUpdate() {
    engine::Transform* t = pose.get();
    if (!t || !animator) return;
    const engine::ui::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    // A looping state keeps the fraction, so 2.25 gives 0.25. A one-shot state is clamped, so 1.3
    // gives 1; unclamped, the sine below would turn negative and invert the pose.
    const float u = state.loop ? state.normalizedTime - std::floor(state.normalizedTime)
                               : std::fmin(std::fmax(state.normalizedTime, 0.f), 1.f);
    constexpr float pi = std::numbers::pi_v<float>;
    // wave makes a full cycle and meets itself at the loop's seam. bump rises from 0 to 1 at the
    // midpoint and falls back, so a one-shot pose starts and ends neutral.
    const float wave = std::sin(2.f * pi * u), bump = std::sin(pi * u);
    // Neutral values first: each branch sets just what it changes, and a state with no branch gets
    // the plain pose.
    engine::Vector3 position{}, scale = engine::Vector3::One();
    engine::Vector3 angles{};
    if (state.IsName("Ride")) {
        // Riding: a slow bob and sway.
        position.y = 0.035f * wave;
        // The 0.8 shifts the sway against the bob; it still completes one turn per loop, so the
        // seam stays smooth.
        angles.z = 3.f * std::sin(pi * u * 2.f + 0.8f);
    } else if (state.IsName("Tap")) {
        // A tap: the figure springs up and stretches.
        position.y = 0.12f * bump;
        // At the midpoint the scale is 0.9, 1.22, 0.9: taller and thinner.
        scale = {1.f - 0.1f * bump, 1.f + 0.22f * bump, 1.f - 0.1f * bump};
    } else if (state.IsName("Hit")) {
        // A hit: it squashes into the board and springs back.
        scale = {1.f + 0.14f * bump, 1.f - 0.18f * bump, 1.f + 0.14f * bump};
    } else if (state.IsName("OnPath")) {
        // Riding a road: crouched and leaning into it, bobbing faster.
        position.y = -0.05f + 0.02f * wave;
        angles.x = 12.f;
        scale = {1.06f, 0.92f, 1.06f};
    }
    // All three are written as absolute values, so nothing adds up over frames or lingers from the
    // previous state.
    t->SetLocalPosition(position);
    t->SetLocalScale(scale);
    t->SetLocalEulerAngles(angles);
}
