#pragma once
// The rider: steered by touch drags in the steering plane (x right, y up, depth 0), glued to a path road while
// riding one, judging taps for the tap notes, keeping the invincibility that protects the hearts, showing the
// hearts above itself and playing its hit, tap, soda and path animations.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/GameSystem/GamePlayController.h"
#include "framework/GameSystem/LifeCycles.h"
#include "framework/Utility/Ease.h"

namespace engine {
class World;
namespace audio {
class AudioClip;
class AudioSourceComponent;
}  // namespace audio
namespace ui {
class Animator;
}
}  // namespace engine

class AudioController;
class LevelManager;
class MainGamePlayData;
class NoteBehaviourBase;
class NoteBehaviour_Path;
class PathRoad;

class Player : public engine::Cloneable<Player, ZelkorGames::GameSystem::SceneLifeCycle> {
public:
    static constexpr float tapAniDuration = 0.3f;
    static constexpr const char* PP_InvincibleWhileEasy = "IsInvincibleWhileEasy";
    static constexpr float invincibleTime = 3.f;
    // A stored sensitivity below 0 means "never set properly": the steering uses the medium value's setting.
    static constexpr int defaultSensitiveInt = 35;

    // Half extents of the steering area. Wide enough that the rider's hit box reaches every note of the 3 × 3
    // grid (places -1 to 1; a note's box is 0.45, 0.63 at the corners) with room to spare.
    engine::Vector2 gameSize{1.5f, 1.5f};
    engine::Ref<engine::Transform> skinViewTransform;   // the body, animated locally
    engine::Ref<engine::Transform> boardViewTransform;  // the board, animated locally
    engine::Ref<engine::Transform> headViewTransform;   // the head (on the body)
    float inputLerp = 0.4f;
    engine::Vector3 lastMousePos;
    float moveSensitivity_medium = 10.f;
    float moveSensitivity_high = 15.f;

    LevelManager* levelManager = nullptr;          // injected
    MainGamePlayData* mainGamePlayData = nullptr;  // injected
    AudioController* audioController = nullptr;    // injected
    ZelkorGames::GameSystem::GamePlayController* gamePlayController = nullptr;  // injected

    std::shared_ptr<engine::audio::AudioClip> sodaSFX;
    engine::Ref<engine::ParticleSystem> sodaParticleSystem;
    engine::Ref<engine::Transform> viewTransform;  // bounces on every hit
    engine::Ref<engine::ParticleSystem> vfxFinalNoteHit;
    engine::Ref<engine::ParticleSystem> vfxPathSurfing_normal;
    engine::Ref<engine::ParticleSystem> vfxPathSurfing_perfect;
    engine::Ref<engine::ParticleSystem> vfxPathFinal;
    // The global shader value "Global_PathAddLight" the road shine drives (the path road's shader reads it).
    static inline float Global_PathAddLight = 0.f;
    static inline int Global_PathAddLightID = 0;

    engine::Ref<PathRoad> hittingPathRoad;
    float pathProgress = 0.f;
    std::shared_ptr<engine::audio::AudioClip> pathHitSfx;
    engine::Ref<engine::audio::AudioSourceComponent> pathSfx;
    float pathSfxVolume = 0.7f;
    float pathSfxPitch = 1.f;
    float pathShineCDDefault = 0.5f;
    float pathShineCD = 0.f;
    bool isOn_Pre = false;
    engine::Ref<engine::ui::Animator> animator;
    engine::Vector3 viewLocalPos{-0.09f, -0.3f, -0.4f};

    static inline bool isInvincibleWhileEasy = true;
    static inline bool isFirstTime = false;
    float invincibleTimeCounter = 0.f;
    engine::Ref<engine::ParticleSystem> invincibleVFX;
    engine::Ref<engine::ParticleSystem> vfxHeartBreak;
    std::vector<engine::Ref<engine::SpriteRenderer>> heartImages;
    engine::Color heartEmptyColor{0.25f, 0.22f, 0.3f, 1.f};
    float heartViewAutoFadeTime = 2.f;
    int heartCountCache = 4;
    float heartOffset_OnPath = 0.6f;
    engine::Ref<engine::Transform> heartViewRoot;

    engine::Ref<engine::Transform> waterWaveRoot;
    std::vector<engine::Ref<engine::Transform>> waterWave;
    float waterWavePosXMuiltiplier = 0.9f;
    float waterWaveYRangeTop = 1.5f;
    float waterWaveYRangeBottom = -1.5f;
    engine::Vector3 waterWaveMin{0.6f, 0.3f, 1.f};
    engine::Vector3 waterWaveMax{1.4f, 1.f, 1.f};
    engine::Ref<engine::ParticleSystem> waterRippleParticle;
    engine::Ref<engine::ParticleSystem> waterDropParticle;
    float waterRippleSizeMulti = 1.f;
    float waterDropEmissionMulti = 20.f;
    // Wave strength by height share (0 at the top of the range, 1 at the bottom); straight by default.
    ZelkorGames::EaseUtility::AnimationCurve waterLerpCurve;
    // What the renderer reads of the two wave effects.
    float waterRippleStartSizeMultiplier = 0.f;
    float waterDropRateOverTimeMultiplier = 0.f;
    bool waterWaveInited = false;

    // The skin's look: colours of the head, body and board meshes.
    engine::Ref<engine::MeshRenderer> headRenderer;
    engine::Ref<engine::MeshRenderer> bodyRenderer;
    engine::Ref<engine::MeshRenderer> boardRenderer;

    // False while the "PlayMoveTip" hint is up; the first touch of a play sets it.
    static inline bool isTutorialClosed = false;

    // Builds the rider's object under `parent`: body (with head), board, view, hearts, waves and effects.
    static Player* CreatePlayer(engine::World& world, engine::Transform* parent = nullptr);

    Player();
    Player(const Player& other);
    ~Player() override;

    void VisitInjections(engine::Injector& injector) override;
    void Init() override;
    void Start() override;
    void Update() override;
    // Invincibility, road riding and taps: only in frames where the play advances.
    void OnGamePlayUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

    // The play's steps.
    void InitInput();
    void LoadSensitiveSetting();
    void ResetHeartView();
    void SetHeartVisible(bool visible);
    void SetHeartView(int currentHeartCount, int lastHeartCount, bool instant);
    static void SetIsFirstTime(bool value) { isFirstTime = value; }
    // Loads the worn skin set (through the play's services) onto the head, body and board.
    void LoadSkin();
    void SetSkin(const std::string& headId, const std::string& bodyId, const std::string& boardId);
    // The colour a skin item shows (by the number at the end of its id).
    static engine::Color SkinColor(const std::string& itemId);

    bool isInvincible() const;
    void SetInvincible();
    static bool GetIsInvincibleWhileEasy();
    static void SetIsInvincibleWhileEasy(const std::string& value);

    // Note feedback.
    void PlayTapAnimation();
    void PlayHitNoteAni();
    void PlaySodaVFX(engine::Vector3 pos);
    void OnHitShake(NoteBehaviourBase& note);
    void OnHitPathNote(NoteBehaviour_Path& note, bool isPerfect);
    void PlayFinalNoteHitVFX();

    // The steering target of this frame from touch 0.
    engine::Vector3 TouchAnchorControl();
    engine::Vector3 MouseControl();
    engine::Vector3 GetOnPathPos(engine::Vector3 pos) const;
    engine::Vector3 CircleToSquarePos(engine::Vector3 pos) const;
    static engine::Vector3 V3XSign(engine::Vector3 v, float sign) { return {v.x * sign, v.y, v.z}; }
    static float Remap(float s, float inMin, float inMax, float outMin, float outMax) {
        return (s - inMin) * (outMax - outMin) / (inMax - inMin) + outMin;
    }

    engine::Transform* transformCache();
    engine::Vector3 position() { return transformCache()->position(); }
    // Screen width / height, computed once.
    float screenRatio();
    float moveSensitivity() const { return _moveSensitivity; }
    void SetMoveSensitivity(float v) { _moveSensitivity = v; }
    // Riding a road this frame (path progress left).
    bool isRiding() const { return pathProgress > 0.f; }
    // The input step sequence is running (from InitInput until the game is over).
    bool isInputRunning() const;

    // The steering share per frame: clamp(1 − base^(dt × 60), 0, 1).
    static float LerpShare(float base, float dt);

private:
    // Sets the road shine and its global shader value.
    void SetPathAddLight(float value);
    struct Tween;
    engine::Routine InputRoutine();
    engine::Routine HeartFadeRoutine(float wait);
    void UpdateHearts();
    void UpdateWaterWave();
    void UpdateRoadRiding(float dt);
    void UpdateTaps();
    void TweenTap();
    void TweenPath();
    void BoardSpinLanding(float duration, ZelkorGames::EaseStyle heightEase, ZelkorGames::EaseStyle spinEase, bool shortest);
    void RunTweens(float dt);
    void CompleteTweens(engine::Transform* target, bool runEnds = true);
    void AddTween(Tween tween);
    float WaveCurve(float t) const;
    ZelkorGames::GameSystem::GamePlayController* controller() const;
    bool Paused() const;
    void StopRidingSound();

    engine::Ref<engine::Transform> _transformCache;
    std::optional<float> _screenRatio;
    float _moveSensitivity = 10.f;
    std::shared_ptr<engine::RoutineHandle> inputRoutine_;
    std::shared_ptr<engine::RoutineHandle> heartFadeRoutine_;
    bool heartFadePending_ = false;  // set while the hearts wait for the rider to show before fading
    std::vector<Tween> tweens_;
    std::vector<float> heartAlphaFrom_;
    float lastTiltX_ = 0.f;
    float tilt_ = 0.f;
    float shineElapsed_ = -1.f;  // the road shine's time, below 0 when none runs
};
