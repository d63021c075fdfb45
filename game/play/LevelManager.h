#pragma once
// The feedback of a play: particles, sounds, camera shake and vibration when a note is hit, the tap and path
// glows, the miss effect, the hurt and losing explosions, the revive particles, the opening time line, and the
// clearing of every pooled level object when a play ends.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "framework/GameSystem/LifeCycles.h"
#include "framework/Utility/Ease.h"
#include "framework/Utility/ObjectPool.h"
#include "game/play/LevelEffectTimeLine.h"

namespace engine {
class World;
namespace ui {
class Image;
}
}  // namespace engine

class AudioController;
class MainGamePlayData;
class NoteBehaviourBase;
class SceneObjectStateManager;

class LevelManager : public ZelkorGames::GameSystem::SceneLifeCycle {
public:
    using Clip = std::shared_ptr<engine::audio::AudioClip>;
    // What kind of note was hit, as far as the feedback goes.
    enum class HitNoteKind { Normal, Tap, Other };

    static constexpr float tapGlowTweenTime = 0.75f;
    static constexpr float tapGlowMaxAlpha = 0.5f;
    static constexpr float tapGlowPPUMin = 0.15f;
    static constexpr float tapGlowPPUMax = 0.5f;
    static constexpr float pathGlowHoldTime = 0.25f;

    AudioController* audioController = nullptr;
    bool isEnableKillerBox = false;
    engine::Ref<engine::ParticleSystem> onBeatParticle, onBeatParticle_Perfect;
    engine::Ref<engine::ParticleSystem> onBeatParticle_Tap, onBeatParticle_TapPerfect;
    float shakeStrengh = 3.f;
    Clip noteSfx, tapSfx;
    engine::Ref<engine::ParticleSystem> reviveParticleSystem;
    engine::Ref<engine::ui::Image> tapGlow;
    engine::Color tmpTapGlowColor = engine::Color::White();
    // The glow's pixels-per-unit multiplier as last set (the renderer's softness of the glow's edge).
    float tapGlowPixelsPerUnit = 1.f;
    engine::Ref<engine::ui::Image> pathGlow;
    engine::Ref<engine::ParticleSystem> pathGlowParticle;
    bool lastPathGlowState = false;
    float lastLeavePathTime = 0.f;
    Clip missSfx;
    engine::Ref<engine::ParticleSystem> missParticle;
    MainGamePlayData* mainGamePlayData = nullptr;
    SceneObjectStateManager* applicationStateController = nullptr;
    std::vector<ZelkorGames::PoolableObject*> allLevelObjectPoolTemplate;
    engine::Ref<LevelEffectTimeLine> enterTimeLine;
    Clip looseExplodeSFX;
    engine::Ref<engine::ParticleSystem> looseExplodeVFX;
    float looseExplodeShakeMagnetude = 0.5f;
    Clip hurtExplodeSFX;
    engine::Ref<engine::ParticleSystem> hurtExplodeVFX;
    float hurtShakeMagnetude = 0.5f;

    void Init() override {}
    void VisitInjections(engine::Injector& injector) override;

    void OnNoteHit(engine::Vector3 position, NoteBehaviourBase* note, bool isPerfect);
    void OnNoteHit(engine::Vector3 position, HitNoteKind kind, bool isPerfect);
    void TapGlow(bool isStart);
    void PathGlow(bool isIn);
    void OnNoteMissFX();
    void PlayHurtExplodeFX(engine::Vector3 position);
    void PlayLooseExplodeFX(engine::Vector3 position);
    void PlayReviveParticleSystem();
    void RegistAllLevelObjectPoolTemplate(std::vector<ZelkorGames::PoolableObject*> templates) {
        allLevelObjectPoolTemplate = std::move(templates);
    }
    void ClearAllLevelObjects();
    engine::Routine EnterTimeLine();

    bool isTapGlowRunning() const;

    // The level manager with its particles, glows and opening time line (under `parent` when given).
    // `tapGlow` and `pathGlow` are full-screen UI images the scene puts on its game canvas (may be null).
    static LevelManager* Create(engine::World& world, engine::Transform* parent = nullptr,
                                engine::ui::Image* tapGlowImage = nullptr, engine::ui::Image* pathGlowImage = nullptr);

private:
    engine::Routine TapGlowRoutine();
    engine::Routine PathGlowCountDown();
    void SetTapGlowValue(float x);
    void ShakeCamera(float magnitude, float duration, float motion, bool ignoreTimeScale,
                     ZelkorGames::EaseStyle ease);
    void PlayAt(const engine::Ref<engine::ParticleSystem>& particles, engine::Vector3 position);
    void PlaySfx(const Clip& clip);
    // The play advances this frame (not paused, no continue offered).
    static bool PlayAdvancing();

    std::shared_ptr<engine::RoutineHandle> tapGlowTween;
    bool tapGlowRestart_ = false;
    std::shared_ptr<engine::RoutineHandle> pathGlowCountDown_;
};
