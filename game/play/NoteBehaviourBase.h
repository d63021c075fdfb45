#pragma once
// The common note: a pooled scene object that shows itself when its beat is near, flies towards the rider
// along the depth axis with an eased approach, judges each frame whether it is hit in its window, reports
// the hit or the miss to the play and returns itself to its pool.
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "framework/Utility/Ease.h"
#include "framework/Utility/ObjectPool.h"
#include "game/play/NoteRating.h"
#include "game/sheets/GameSheet.h"

namespace engine {
class Injector;
class MeshRenderer;
class World;
}  // namespace engine

class LevelManager;
class MainGamePlayData;
class Player;

// What a note's material stands for here: the colour and the glow its renderer draws.
struct NoteMaterial {
    engine::Color color = engine::Color::White();
    engine::Color emission = engine::Color::Clear();
};

class NoteBehaviourBase : public ZelkorGames::PoolableObject {
public:
    using NoteRating = ::NoteRating;
    using NormalNoteTrack = ::NormalNoteTrack;
    // A curve over [0, 1] (set on the template).
    using Curve = ZelkorGames::EaseUtility::AnimationCurve;

    // Seconds after its beat at which an unhit note is missed.
    static constexpr float missTimeOut = 0.4f;

    float _noteScore = 1.f;
    float beatTime = 0.f;
    // Counts for combo and hits.
    bool isCountHit = true;
    // x and y in the steering plane; z is added to the depth.
    engine::Vector3 destinationPos;
    LevelManager* levelManager = nullptr;
    MainGamePlayData* mainGamePlayData = nullptr;
    Player* player = nullptr;
    // The note's visuals ("View" child); hidden until the note is due.
    engine::Ref<engine::GameObject> viewRoot;
    float hit_square_range = 0.45f;
    float hit_time_range = 0.4f;
    float z_offset = 0.35f;
    bool isCauseMissing = true;
    bool isTutorialUse = false;
    ZelkorGames::EaseStyle movementEaseType = ZelkorGames::EaseStyle::SineEaseOut;
    bool isPerfectFrame = false;
    bool isScaleIn = true;

    float noteScore() const { return _noteScore; }
    const engine::Vector3& destination() const { return destinationPos; }

    // Rating and score of a hit now.
    virtual float GetAddScore(NoteRating& rating);
    virtual void Init(float beatTime, engine::Vector3 destinationPos);
    // Depth covered per second of clock (the play's note_far).
    virtual float GetFar();
    // Seconds before its beat that the note is shown.
    virtual float GetMinShowTime();
    // One frame of the note; Update runs it in frames where the play advances.
    virtual void NoteUpdate();
    virtual bool IsInTime();
    virtual bool IsCollideWhenOnBeat();
    virtual void OnHitPlayer();

    void SetBeatTime(float t) { beatTime = t; }
    void SetIsTutorialUse(bool v) { isTutorialUse = v; }
    // Seconds until the beat (negative once it has passed).
    float timeDiff() const { return beatTime - clock(); }
    bool GetIsCauseMissing() const { return isCauseMissing && !isTutorialUse; }

    // The play's clock; 0 without a play.
    float clock() const;
    // False while the play is paused or a continue is offered: notes neither move nor judge then.
    static bool PlayAdvances();
    // Bumped by every Init, so an agent can tell whether the object is still the note it spawned.
    std::uint64_t spawnSerial() const { return spawnSerial_; }

    void VisitInjections(engine::Injector& injector) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

protected:
    // Steps 1 to 7 of the frame: true when the note is still in play and was moved this frame.
    bool BaseStep();
    // Finds the parts of the note inside its own copy (templates are copied without their references).
    virtual void ResolveParts();
    // Shared by the normal, tap and soda notes: the hint ring from its depth.
    static void UpdateHintRing(engine::MeshRenderer* ring, float depth, float beatHintFar, const Curve& curve,
                               float sizeMin, float sizeMax, bool& isPending);
    // Scale-in after the note is first shown.
    float scaleInDuration_ = 0.f;
    float scaleInElapsed_ = -1.f;

private:
    std::uint64_t spawnSerial_ = 0;
};
