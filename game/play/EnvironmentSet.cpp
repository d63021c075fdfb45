/*
 * Runs one copy of a set: which step's mask and objects are visible, the dissolve between two
 * steps, and the colours its layers are drawn with. Reset brings the copy to step 0 and then opens
 * it to the step asked for; later changes go straight through the step method. At most one
 * transition is held at a time, and whatever ends it early still runs its end actions, which hide
 * the mask being left and the shadow. The per-frame look is separate, but it reads the cutoff the
 * transition writes, and so makes the dissolve visible.
 */
#include "game/play/EnvironmentSet.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/Utility/Ease.h"
#include "framework/Utility/GlobalTimer.h"
#include "game/play/CameraController.h"

using engine::Color;

// The cutoff turns into transparency: with a base alpha of 1, a cutoff of 0.25 gives an alpha of
// 0.75. Glow takes the accent colour even on layers tinted with the main one.
void EnvironmentLayer::ApplyLook(Color main, Color accent) {
    engine::MeshRenderer* r = meshRenderer();
    if (!r) return;
    const Color base = useAccent ? accent : main;
    r->color = {base.r * brightness, base.g * brightness, base.b * brightness,
                baseAlpha * std::clamp(1.f - alphaCutoff, 0.f, 1.f)};
    r->emission = {accent.r * glow, accent.g * glow, accent.b * glow, glow > 0.f ? 1.f : 0.f};
}

// Looked up on first use and kept; while no renderer is found, each call looks again.
engine::MeshRenderer* EnvironmentLayer::meshRenderer() {
    if (!renderer_) renderer_ = engine::Ref<engine::MeshRenderer>(GetComponent<engine::MeshRenderer>());
    return renderer_.get();
}

bool EnvironmentSet::isTransitionRunning() const { return bgTransitionTween != nullptr; }

void EnvironmentSet::SetBloomColor() { EnvironmentController::SetGlobalBloomColor(bloomColor); }

// Pairs the set's own materials with the controller's by index, so both must keep the same order.
// The shared objects stay the same and only their properties change, so whoever holds one sees the
// new look.
void EnvironmentSet::SetNoteColor() {
    if (!environmentController) return;
    for (std::size_t i = 0; i < kEnvironmentMaterialCount; ++i)
        if (auto m = environmentController->Material(i)) m->CopyPropertiesFrom(noteMaterials[i]);
}

void EnvironmentSet::Reset(int initialStep) {
    // A transition still running would hide a mask of the new state when it ends.
    KillBGTransition();
    SetBloomColor();
    SetNoteColor();
    if (fadeShadow) fadeShadow->SetActive(false);
    if (capLights) {
        engine::Camera* cam = CameraController::mainCam();
        if (!cam) cam = engine::Camera::main();
        if (cam) capLights->transform()->SetParent(cam->transform(), false);
        capLights->gameObject()->SetActive(false);
    }
    for (auto& mask : stepBGMasks) {
        if (!mask) continue;
        mask->gameObject()->SetActive(false);
        mask->alphaCutoff = 0.f;
    }
    for (auto& obj : stepObjs)
        if (obj) obj->SetActive(false);
    if (stepBGMasks.empty()) {
        engine::Log::Error("Environment set " + id + " has no step masks");
        lastIndex_ = 0;
        return;
    }
    if (stepBGMasks[0]) stepBGMasks[0]->gameObject()->SetActive(true);
    if (!stepObjs.empty() && stepObjs[0]) stepObjs[0]->SetActive(true);
    // The step method opens from lastIndex_, so it has to be 0 here. For an initial step of 0 that
    // call returns at once, and the state built above is already the final one.
    lastIndex_ = 0;
    SetEnviromentStep(initialStep);
}

// An opening goes to a higher step and dissolves the old mask away; a closing goes to a lower one
// and brings the new mask back over the old. The old mask is hidden at the end in both cases.
void EnvironmentSet::SetEnviromentStep(int step) {
    if (stepBGMasks.empty()) return;
    step = std::clamp(step, 0, static_cast<int>(stepBGMasks.size()) - 1);
    if (step == lastIndex_) return;
    // The change stops a running transition before anything of the new one is shown.
    KillBGTransition();
    for (std::size_t i = 0; i < stepObjs.size(); ++i)
        if (stepObjs[i]) stepObjs[i]->SetActive(static_cast<int>(i) <= step);
    if (capLights) capLights->gameObject()->SetActive(step > 2);
    starsSortingOrder = -100 * step - 385;
    const bool opening = step > lastIndex_;
    if (fadeShadow) fadeShadow->SetActive(true);
    if (fadeShadowOpen) fadeShadowOpen->SetEnabled(opening);
    if (fadeShadowClose) fadeShadowClose->SetEnabled(!opening);
    EnvironmentLayer* oldMask = stepBGMasks[static_cast<std::size_t>(lastIndex_)].get();
    EnvironmentLayer* newMask = stepBGMasks[static_cast<std::size_t>(step)].get();
    if (opening) {
        // A mask dissolved by an earlier opening keeps a cutoff of 1: after 2 to 3 and then 3 to
        // 1, mask 2 would come back invisible on the way from 1 to 2.
        if (newMask) newMask->alphaCutoff = 0.f;
        PlayBGTransition(0.f, 1.f, fadeOpenTime, step, oldMask, oldMask);
    } else {
        // An interrupted closing can leave this mask half dissolved, and it has to be solid while
        // the new one returns in front of it.
        if (oldMask) oldMask->alphaCutoff = 0.f;
        PlayBGTransition(1.f, 0.f, fadeCloseTime, step, newMask, oldMask);
    }
    // Has to follow the end of the previous transition, which may hide this very mask: going 0 to
    // 2 and back to 0 midway hides mask 0 first.
    if (newMask) newMask->gameObject()->SetActive(true);
    lastIndex_ = step;
}

// The shadow scales with the same value as the cutoff, so it grows from nothing in an opening and
// shrinks to nothing in a closing.
void EnvironmentSet::ApplyTransitionValue(float value, EnvironmentLayer* target) {
    if (target) target->alphaCutoff = value;
    if (fadeShadow) {
        const float s = fadeShadowMax * value;
        fadeShadow->transform()->SetLocalScale({s, s, s});
    }
}

void EnvironmentSet::PlayBGTransition(float from, float to, float duration, int /*step*/, EnvironmentLayer* targetMask,
                                      EnvironmentLayer* maskToDisable) {
    KillBGTransition();
    auto transition = std::make_shared<Transition>();
    engine::Ref<EnvironmentLayer> disable(maskToDisable);
    engine::Ref<engine::GameObject> shadow = fadeShadow;
    // Captures references to the objects instead of the set, so the end actions skip whatever has
    // been destroyed by then.
    transition->onEnd = [disable, shadow] {
        if (disable) disable->gameObject()->SetActive(false);
        if (shadow) shadow->SetActive(false);
    };
    bgTransitionTween = transition;
    ApplyTransitionValue(from, targetMask);
    if (duration > 0.f)
        transition->routine = StartRoutine(TransitionRoutine(from, to, duration, engine::Ref<EnvironmentLayer>(targetMask),
                                                             std::weak_ptr<Transition>(transition)));
    // Not running (no time, or the set is inactive): the transition ends at once.
    if (!transition->routine || !transition->routine->IsRunning()) {
        if (bgTransitionTween == transition) {
            ApplyTransitionValue(to, targetMask);
            KillBGTransition();
        }
    }
}

// Holds its transition weakly, because the transition owns the routine and a strong pointer back
// would keep both alive. Elapsed time is capped at the duration, so the last value written is the
// end value.
engine::Routine EnvironmentSet::TransitionRoutine(float from, float to, float duration,
                                                  engine::Ref<EnvironmentLayer> target, std::weak_ptr<Transition> self) {
    float elapsed = 0.f;
    while (elapsed < duration) {
        co_await engine::NextFrame{};
        elapsed = std::min(duration, elapsed + ZelkorGames::GlobalTimer::deltaTime());
        ApplyTransitionValue(ZelkorGames::EaseImplement::QuintEaseOut(elapsed, from, to - from, duration), target.get());
    }
    // Completed: the end actions run once.
    if (auto me = self.lock(); me && bgTransitionTween == me) {
        // Cleared before the end actions, so anything they set off finds no transition running;
        // the local pointer keeps the object alive meanwhile.
        bgTransitionTween.reset();
        if (me->onEnd) me->onEnd();
    }
}

// Ends early without writing the final value: the cutoff stays where it was, and only the end
// actions run. Does nothing when no transition is held, so it can be called freely.
void EnvironmentSet::KillBGTransition() {
    if (!bgTransitionTween) return;
    auto ending = std::move(bgTransitionTween);
    bgTransitionTween.reset();
    if (ending->routine && ending->routine->IsRunning()) StopRoutine(ending->routine);
    if (ending->onEnd) ending->onEnd();
}

// Blends towards white by a share that grows with the step and stops at 1. Negative steps count as
// 0, which gives the plain accent colour, and alpha is forced to 1.
Color EnvironmentSet::AccentForStep(int step) const {
    const float k = std::clamp(accentStepBrighten * static_cast<float>(std::max(step, 0)), 0.f, 1.f);
    Color c = Color::Lerp(accentColor, Color::White(), k);
    c.a = 1.f;
    return c;
}

float EnvironmentSet::FogForStep(int step) const {
    return std::max(0.f, fogDensity - fogStepThin * static_cast<float>(std::max(step, 0)));
}

// The layers, hidden ones included, are gathered on the first call only, so a layer added later
// gets no colours.
void EnvironmentSet::ApplyLook(Color main, Color accent) {
    if (!layersCached_) {
        layersCached_ = true;
        if (gameObject())
            for (auto* layer : gameObject()->GetComponentsInChildren<EnvironmentLayer>(true))
                layers_.push_back(engine::Ref<EnvironmentLayer>(layer));
        // The lights may hang under the camera by now.
        if (capLights)
            for (auto* layer : capLights->gameObject()->GetComponentsInChildren<EnvironmentLayer>(true))
                layers_.push_back(engine::Ref<EnvironmentLayer>(layer));
    }
    for (auto& layer : layers_)
        if (layer) layer->ApplyLook(main, accent);
    if (capLights) capLights->startColor = accent;
}

void EnvironmentSet::OnDisable() { KillBGTransition(); }

void EnvironmentSet::OnDestroy() {
    KillBGTransition();
    // The lights were moved under the camera: they leave with their set.
    if (capLights && gameObject() && !capLights->transform()->IsChildOf(transform()))
        gameObject()->world().Destroy(capLights->gameObject());
}
