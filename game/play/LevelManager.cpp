/*
 * Turns play events into particles, sounds, camera shake, vibration and screen glows. A note hit
 * is first sorted into a kind, and the kind picks the effects. The two glows outlast the call that
 * starts them: each has a routine that runs over the following frames, and later calls reach that
 * routine through shared members (tapGlowRestart_ and lastLeavePathTime) instead of starting
 * another. Particles, images, clips and the camera rig are optional, and an effect whose part is
 * absent is skipped. Create builds the objects, while clips, pool templates and the audio
 * controller are supplied separately.
 */
#include "game/play/LevelManager.h"

#include <algorithm>

#include "engine/core/Injector.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/Utility/GlobalTimer.h"
#include "framework/Utility/PerlinShaker.h"
#include "game/audio/AudioController.h"
#include "game/play/CameraController.h"
#include "game/play/MainGamePlayData.h"
#include "game/play/NoteBehaviour.h"
#include "game/play/NoteBehaviour_Tap.h"
#include "game/play/PlayServices.h"
#include "game/play/SceneObjectStateManager.h"

using ZelkorGames::EaseStyle;

void LevelManager::VisitInjections(engine::Injector& injector) {
    injector.Field(audioController);
    injector.Field(mainGamePlayData);
    injector.Field(applicationStateController);
}

// Without an application or a running play nothing can be paused, so time counts as advancing and
// the path glow can still run out.
bool LevelManager::PlayAdvancing() {
    auto* app = ZelkorGames::GameSystem::ApplicationController::Instance;
    auto* play = app ? app->gamePlayController() : nullptr;
    return !play || (!play->isPause() && !play->isContinueing());
}

void LevelManager::PlayAt(const engine::Ref<engine::ParticleSystem>& particles, engine::Vector3 position) {
    if (!particles) return;
    particles->transform()->SetPosition(position);
    particles->Play();
}

void LevelManager::PlaySfx(const Clip& clip) {
    if (audioController && clip) audioController->PlaySFX(clip, AudioController::AudioOutput::Sfx);
}

void LevelManager::ShakeCamera(float magnitude, float duration, float motion, bool ignoreTimeScale, EaseStyle ease) {
    CameraController* rig = CameraController::Instance();
    if (!rig) return;
    ZelkorGames::PerlinShaker::ShakePosition(rig->transform(), engine::Vector3::One() * magnitude, duration, motion, true,
                                             ignoreTimeScale, ease);
}

// A null note fails both casts and stays Other. NoteBehaviour is tested first, so a tap class
// derived from it would be taken for a normal note.
void LevelManager::OnNoteHit(engine::Vector3 position, NoteBehaviourBase* note, bool isPerfect) {
    HitNoteKind kind = HitNoteKind::Other;
    if (dynamic_cast<NoteBehaviour*>(note))
        kind = HitNoteKind::Normal;
    else if (dynamic_cast<NoteBehaviour_Tap*>(note))
        kind = HitNoteKind::Tap;
    OnNoteHit(position, kind, isPerfect);
}

// A normal hit moves its particles to the note, while a tap plays them where they stand and lights
// the tap glow. Any other kind gets only the shake and the vibration.
void LevelManager::OnNoteHit(engine::Vector3 position, HitNoteKind kind, bool isPerfect) {
    if (kind == HitNoteKind::Normal) {
        PlayAt(isPerfect ? onBeatParticle_Perfect : onBeatParticle, position);
        if (audioController && noteSfx) audioController->TryPlaySFX_LowLatency(noteSfx, AudioController::AudioOutput::Sfx);
    } else if (kind == HitNoteKind::Tap) {
        TapGlow(true);
        if (auto& p = isPerfect ? onBeatParticle_TapPerfect : onBeatParticle_Tap) p->Play();
        if (audioController && tapSfx) audioController->TryPlaySFX_LowLatency(tapSfx, AudioController::AudioOutput::Sfx);
    }
    ShakeCamera(shakeStrengh, 0.3f, 100.f, false, EaseStyle::QuadEaseOut);
    auto& services = PlayServices::Current();
    if (services.vibrate) services.vibrate(40);
}

bool LevelManager::isTapGlowRunning() const { return tapGlowTween && tapGlowTween->IsRunning(); }

// x is the strength of the glow, 1 at the tap and 0 when faded. Only the alpha is replaced, so the
// image keeps its tint.
void LevelManager::SetTapGlowValue(float x) {
    if (engine::ui::Image* glow = tapGlow.get()) {
        engine::Color c = glow->color();
        c.a = x * tapGlowMaxAlpha;
        glow->SetColor(c);
        tmpTapGlowColor = c;
    }
    // With the constants 0.15 and 0.5 this comes to 0.075 + 0.5 * x: 0.575 at full strength and
    // 0.075 when faded.
    tapGlowPixelsPerUnit = (tapGlowPPUMin - x) * tapGlowPPUMax + x;
    // The glow's edge widens as it fades.
    if (engine::ui::Image* glow = tapGlow.get()) glow->SetPixelsPerUnitMultiplier(tapGlowPixelsPerUnit);
}

// A tap during a fade raises a flag for the running routine instead of starting a second one, as
// two routines would write different alphas to the same image. Full strength is set here so that
// it shows without waiting for the next frame.
void LevelManager::TapGlow(bool /*isStart*/) {
    if (isTapGlowRunning()) {
        tapGlowRestart_ = true;
        SetTapGlowValue(1.f);
        return;
    }
    if (tapGlow) tapGlow->SetEnabled(true);
    SetTapGlowValue(1.f);
    // A flag left from a fade that was cut short would otherwise rewind the new one.
    tapGlowRestart_ = false;
    tapGlowTween = StartRoutine(TapGlowRoutine());
    if (!tapGlowTween) {
        // No frames to fade in (the manager is inactive): the glow goes at once.
        SetTapGlowValue(0.f);
        if (tapGlow) tapGlow->SetEnabled(false);
    }
}

// Fades linearly over tapGlowTweenTime. After 0.3 s of 0.75 s the strength is 1 - 0.4 = 0.6, which
// gives an alpha of 0.3. Capping elapsed makes the last value exactly 0 before the image is
// disabled.
engine::Routine LevelManager::TapGlowRoutine() {
    float elapsed = 0.f;
    while (elapsed < tapGlowTweenTime) {
        co_await engine::NextFrame{};
        // The flag is read after the wait and before the frame time is added, so this frame
        // already counts towards the new fade.
        if (tapGlowRestart_) {
            tapGlowRestart_ = false;
            elapsed = 0.f;
        }
        elapsed = std::min(tapGlowTweenTime, elapsed + ZelkorGames::GlobalTimer::deltaTime());
        SetTapGlowValue(1.f - elapsed / tapGlowTweenTime);
    }
    if (tapGlow) tapGlow->SetEnabled(false);
}

// Called with true for as long as the glow should stay. The timer is cleared before the early
// return, so repeated calls extend the glow without playing the particles again or starting
// another countdown.
void LevelManager::PathGlow(bool isIn) {
    if (isIn) lastLeavePathTime = 0.f;
    if (isIn == lastPathGlowState) return;
    // The state must change before the countdown starts: if no routine can run, the nested
    // PathGlow(false) would otherwise return early and leave the image on.
    lastPathGlowState = isIn;
    if (pathGlow) pathGlow->SetEnabled(isIn);
    if (isIn) {
        if (pathGlowParticle) pathGlowParticle->Play();
        pathGlowCountDown_ = StartRoutine(PathGlowCountDown());
        if (!pathGlowCountDown_) PathGlow(false);
    } else {
        if (pathGlowParticle) pathGlowParticle->Stop();
    }
}

// Adds up the time since the last PathGlow(true), beginning with the frame in which it starts.
// With frames of 0.1 s the timer reads 0.1, 0.2, 0.3, and the next check finds it past 0.25 and
// turns the glow off.
engine::Routine LevelManager::PathGlowCountDown() {
    while (lastLeavePathTime < pathGlowHoldTime) {
        // Only frames in which the play advances count: a pause keeps the glow as it was.
        if (PlayAdvancing()) lastLeavePathTime += ZelkorGames::GlobalTimer::deltaTime();
        co_await engine::NextFrame{};
    }
    PathGlow(false);
}

void LevelManager::OnNoteMissFX() {
    PlaySfx(missSfx);
    if (missParticle) missParticle->Play();
}

void LevelManager::PlayHurtExplodeFX(engine::Vector3 position) {
    PlayAt(hurtExplodeVFX, position);
    PlaySfx(hurtExplodeSFX);
    ShakeCamera(hurtShakeMagnetude, 1.f, 30.f, true, EaseStyle::SineEaseOut);
}

void LevelManager::PlayLooseExplodeFX(engine::Vector3 position) {
    PlayAt(looseExplodeVFX, position);
    PlaySfx(looseExplodeSFX);
    ShakeCamera(looseExplodeShakeMagnetude, 1.f, 30.f, true, EaseStyle::SineEaseOut);
}

void LevelManager::PlayReviveParticleSystem() {
    if (reviveParticleSystem) reviveParticleSystem->Play();
}

// Null templates are skipped. The list holds raw pointers, so a registered template has to stay
// alive until the list is replaced.
void LevelManager::ClearAllLevelObjects() {
    for (ZelkorGames::PoolableObject* t : allLevelObjectPoolTemplate) {
        if (!t) continue;
        if (auto* pool = ZelkorGames::ObjectPoolManager::GetObjectPool(t, ZelkorGames::ObjectPoolManager::DEFAULT_POOL_SIZE))
            pool->RecoveryAll();
    }
}

// Only starts the line and waits; the line's own Update moves its time. That time is capped at the
// duration, so the comparison does become false at the end.
engine::Routine LevelManager::EnterTimeLine() {
    // A local reference keeps the wait on the same line even if the member is changed meanwhile.
    engine::Ref<LevelEffectTimeLine> line = enterTimeLine;
    if (!line) co_return;
    line->Play();
    // A time line that cannot run (inactive) ends the wait rather than holding the play.
    while (line && line->isPlaying() && line->time() < line->duration && line->isActiveAndEnabled())
        co_await engine::NextFrame{};
    // Reaching the duration does not end playback by itself. Stop does, and it also brings the
    // tracks to progress 1 when the wait ended early.
    if (line) line->Stop();
}

LevelManager* LevelManager::Create(engine::World& world, engine::Transform* parent, engine::ui::Image* tapGlowImage,
                                   engine::ui::Image* pathGlowImage) {
    engine::GameObject* root = world.CreateGameObject("LevelManager", parent);
    auto* manager = root->AddComponent<LevelManager>();
    auto particles = [&](const char* name, engine::Color color) {
        engine::GameObject* go = world.CreateGameObject(name, root->transform());
        auto* p = go->AddComponent<engine::ParticleSystem>();
        p->startColor = color;
        return engine::Ref<engine::ParticleSystem>(p);
    };
    manager->onBeatParticle = particles("OnBeatParticle", {1.f, 0.95f, 0.85f, 1.f});
    manager->onBeatParticle_Perfect = particles("OnBeatParticle_Perfect", {0.38f, 0.98f, 1.f, 1.f});
    manager->onBeatParticle_Tap = particles("OnBeatParticle_Tap", {0.99f, 0.64f, 1.f, 1.f});
    manager->onBeatParticle_TapPerfect = particles("OnBeatParticle_TapPerfect", {0.62f, 0.98f, 1.f, 1.f});
    manager->reviveParticleSystem = particles("ReviveParticle", {0.45f, 1.f, 0.6f, 1.f});
    manager->pathGlowParticle = particles("PathGlowParticle", {0.6f, 0.9f, 1.f, 1.f});
    manager->missParticle = particles("MissParticle", {0.55f, 0.55f, 0.6f, 1.f});
    manager->hurtExplodeVFX = particles("HurtExplode", {1.f, 0.3f, 0.3f, 1.f});
    manager->looseExplodeVFX = particles("LooseExplode", {1.f, 0.45f, 0.15f, 1.f});
    // The tap particles burst in front of the rider, where tap notes are judged.
    manager->onBeatParticle_Tap->transform()->SetLocalPosition({0.f, 0.f, 0.5f});
    manager->onBeatParticle_TapPerfect->transform()->SetLocalPosition({0.f, 0.f, 0.5f});
    manager->reviveParticleSystem->transform()->SetLocalPosition({0.f, 0.f, 0.5f});
    // The image stays disabled until the first tap, and its colour is taken over as the starting
    // tint.
    if (tapGlowImage) {
        manager->tapGlow = engine::Ref<engine::ui::Image>(tapGlowImage);
        manager->tmpTapGlowColor = tapGlowImage->color();
        tapGlowImage->SetEnabled(false);
    }
    if (pathGlowImage) {
        manager->pathGlow = engine::Ref<engine::ui::Image>(pathGlowImage);
        pathGlowImage->SetEnabled(false);
    }

    // The opening of a play: the view widens onto the road and settles at the game's field of view.
    engine::GameObject* lineObject = world.CreateGameObject("EnterTimeLine", root->transform());
    auto* line = lineObject->AddComponent<LevelEffectTimeLine>();
    line->duration = 1.f;
    // Field of view goes from 75 to 75 - 20 = 55. The camera is looked up at each evaluation, so
    // the track holds no pointer to it and does nothing while there is none.
    line->tracks.push_back({"CameraFieldOfView", [](float p) {
                                if (engine::Camera* cam = CameraController::mainCam())
                                    cam->fieldOfView = ZelkorGames::EaseImplement::CubicEaseOut(p, 75.f, -20.f, 1.f);
                            }});
    manager->enterTimeLine = engine::Ref<LevelEffectTimeLine>(line);
    return manager;
}
