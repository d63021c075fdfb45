#pragma once
// One environment set: background layers that open up step by step (a mask per step), objects added from each
// step on, light and star particles, a shadow that grows with a transition, a bloom colour and its own note
// materials. The controller shows one copy of a set template at a time.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/play/EnvironmentController.h"

// A scenery layer: its mesh renderer takes the set's main or accent colour; as a step mask its alpha cut-off
// hides it (0: fully shown, 1: gone).
class EnvironmentLayer : public engine::Cloneable<EnvironmentLayer> {
public:
    float alphaCutoff = 0.f;
    bool useAccent = false;
    float brightness = 1.f;  // times the colour
    float baseAlpha = 1.f;
    float glow = 0.f;        // emission: the accent times this

    // Writes the colours into the layer's renderer (the first on its object).
    void ApplyLook(engine::Color main, engine::Color accent);
    engine::MeshRenderer* meshRenderer();

private:
    engine::Ref<engine::MeshRenderer> renderer_;
};

class EnvironmentSet : public engine::Cloneable<EnvironmentSet> {
public:
    EnvironmentController* environmentController = nullptr;
    std::string id;
    engine::Color bloomColor = engine::Color::White();
    static inline int globalBloomColorID = 0;
    std::vector<engine::Ref<EnvironmentLayer>> stepBGMasks;
    std::vector<engine::Ref<engine::GameObject>> stepObjs;
    engine::Ref<engine::ParticleSystem> capLights;
    engine::Ref<engine::ParticleSystem> starsParticle;
    // The star particles' drawing order (follows the step).
    int starsSortingOrder = -385;
    engine::Ref<engine::GameObject> fadeShadow;
    engine::Ref<engine::SpriteRenderer> fadeShadowClose;
    engine::Ref<engine::SpriteRenderer> fadeShadowOpen;
    float fadeShadowMax = 3.f;
    float fadeCloseTime = 0.6f;
    float fadeOpenTime = 0.8f;
    // The set's versions of the controller's nine materials, in the order of kEnvironmentMaterialNames.
    std::array<EnvironmentMaterial, kEnvironmentMaterialCount> noteMaterials;

    // Our look: the main colour of the scenery and sky, the accent that each step brightens, the fog.
    engine::Color mainColor = engine::Color::White();
    engine::Color accentColor = engine::Color::White();
    float accentStepBrighten = 0.18f;  // share towards white per step
    float fogDensity = 0.03f;
    float fogStepThin = 0.004f;        // less fog per step: more scenery shows

    int lastIndex() const { return lastIndex_; }
    void SetLastIndex(int index) { lastIndex_ = index; }
    bool isTransitionRunning() const;

    void SetBloomColor();
    void Reset(int initialStep);
    void SetNoteColor();
    void SetEnviromentStep(int step);
    // Kills the running transition first (its end actions run), then animates `from` → `to` over `duration`
    // with an out-quint ease on `targetMask`'s cut-off and the shadow's scale; at the end `maskToDisable` hides.
    void PlayBGTransition(float from, float to, float duration, int step, EnvironmentLayer* targetMask,
                          EnvironmentLayer* maskToDisable);
    // Ends the running transition at once with its end actions; nothing when none runs.
    void KillBGTransition();

    // The accent at a step: brightened towards white by accentStepBrighten per step.
    engine::Color AccentForStep(int step) const;
    float FogForStep(int step) const;
    // Writes the shown colours into every layer of the set.
    void ApplyLook(engine::Color main, engine::Color accent);

    // A disabled set's routine stops: its transition ends at once.
    void OnDisable() override;
    void OnDestroy() override;

    // The template of one of the five built-in sets (an object outside every scene): masks and objects with
    // "Scenery*" shapes, particles and the fade shadow, in the set's colours.
    static EnvironmentSet* CreateTemplate(engine::World& world, EnvironmentController::EnvSetType type);

private:
    struct Transition {
        std::shared_ptr<engine::RoutineHandle> routine;
        std::function<void()> onEnd;
    };
    engine::Routine TransitionRoutine(float from, float to, float duration, engine::Ref<EnvironmentLayer> target,
                                      std::weak_ptr<Transition> self);
    void ApplyTransitionValue(float value, EnvironmentLayer* target);

    int lastIndex_ = 0;
    std::shared_ptr<Transition> bgTransitionTween;
    std::vector<engine::Ref<EnvironmentLayer>> layers_;
    bool layersCached_ = false;
};
