/*
 * Carries a note from its appearance to a hit or a miss, driven by the song clock and not by
 * accumulated frame time. Each Update that is not held by a pause runs BaseStep, which shows the
 * note when its lead time begins, checks for a miss, then for a hit, and only then moves it. Both
 * endings hand the object back for recovery, so the step reports false and derived notes stop
 * there. Init must run before each use, because objects are reused and keep the state of their
 * last note.
 */
#include "game/play/NoteBehaviourBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Injector.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "framework/GameSystem/ApplicationController.h"
#include "game/audio/AudioController.h"
#include "game/play/LevelManager.h"
#include "game/play/MainGamePlayData.h"
#include "game/play/NoteBehaviour_Tap.h"
#include "game/play/PlayServices.h"
#include "game/play/Player.h"

using engine::Vector3;
using ZelkorGames::GameSystem::ApplicationController;

namespace {

// A sheet that says 0 or less would divide by zero: the play's usual lead time instead.
constexpr float kDefaultMinShowTime = 1.25f;

float Ease(ZelkorGames::EaseStyle style, float t) {
    // Called with start 0, change 1 and duration 1, so t is the progress. A style without a
    // function falls back to linear.
    const auto& f = ZelkorGames::EaseUtility::Get(style);
    return f ? f(t, 0.f, 1.f, 1.f) : t;
}

}  // namespace

float NoteBehaviourBase::clock() const { return mainGamePlayData ? mainGamePlayData->gameTimeCounter : 0.f; }

bool NoteBehaviourBase::PlayAdvances() {
    auto* app = ApplicationController::Instance;
    auto* controller = app ? app->gamePlayController() : nullptr;
    // Without an application or a controller the play counts as running, so notes do not depend on
    // either to advance.
    return !controller || !(controller->isPause() || controller->isContinueing());
}

void NoteBehaviourBase::VisitInjections(engine::Injector& injector) {
    injector.Field(levelManager);
    injector.Field(mainGamePlayData);
    injector.Field(player);
}

void NoteBehaviourBase::Awake() { ResolveParts(); }

void NoteBehaviourBase::OnEnable() {
    // A player already set means the injection was done. If no application existed at that time, a
    // later enable tries again.
    if (!player && ApplicationController::Instance) ApplicationController::Instance->ResolveInjection(*this);
}

void NoteBehaviourBase::ResolveParts() {
    if (engine::Transform* view = transform()->Find("View")) viewRoot = engine::Ref<engine::GameObject>(view->gameObject());
}

void NoteBehaviourBase::Update() {
    if (PlayAdvances()) NoteUpdate();
}

void NoteBehaviourBase::Init(float beatTime_, Vector3 destinationPos_) {
    transform()->SetLocalScale(Vector3::One());
    // Hiding the view also arms the scale-in, which BaseStep starts when it finds the view
    // inactive.
    if (viewRoot) viewRoot->SetActive(false);
    beatTime = beatTime_;
    destinationPos = destinationPos_;
    isPerfectFrame = true;
    // A negative value means that no scale-in is running.
    scaleInElapsed_ = -1.f;
    // Lets an agent that kept a reference notice that the object now carries a later note.
    ++spawnSerial_;
}

float NoteBehaviourBase::GetFar() {
    const float far = mainGamePlayData ? mainGamePlayData->note_far() : 0.f;
    // This is a speed: BaseStep multiplies it by the lead time. The fallback is 25 / 1.25 = 20
    // units a second; infinite, NaN and non-positive values all lead to it.
    return std::isfinite(far) && far > 0.f ? far : 25.f / kDefaultMinShowTime;
}

float NoteBehaviourBase::GetMinShowTime() {
    const float s = mainGamePlayData ? mainGamePlayData->note_minShowTime : kDefaultMinShowTime;
    return s > 0.f ? s : kDefaultMinShowTime;
}

void NoteBehaviourBase::NoteUpdate() { BaseStep(); }

bool NoteBehaviourBase::BaseStep() {
    const float s = GetMinShowTime();
    const float now = clock();
    engine::Transform* t = transformCache();
    // Too early or not ready: the view stays hidden, and neither movement nor hit tests run.
    if (!MainGamePlayData::isGameReady || beatTime - now > s) {
        if (viewRoot && viewRoot->activeSelf()) viewRoot->SetActive(false);
        return false;
    }
    if (viewRoot && !viewRoot->activeSelf()) {
        viewRoot->SetActive(true);
        if (isScaleIn) {
            // The note grows during the first quarter of its lead time, for instance 0.3125 s of
            // 1.25 s. This frame only sets the scale to zero; growth starts with the next one.
            scaleInDuration_ = s * 0.25f;
            scaleInElapsed_ = 0.f;
            t->SetLocalScale(Vector3::Zero());
        }
    } else if (scaleInElapsed_ >= 0.f) {
        scaleInElapsed_ += engine::Time::deltaTime();
        const float u = scaleInDuration_ > 0.f ? std::min(scaleInElapsed_ / scaleInDuration_, 1.f) : 1.f;
        // The last step sets exactly 1, so no remainder of the easing curve stays in the scale.
        const float k = u >= 1.f ? 1.f : Ease(ZelkorGames::EaseStyle::BackEaseOut, u);
        t->SetLocalScale({k, k, k});
        if (u >= 1.f) scaleInElapsed_ = -1.f;
    }

    // Checked before the hit, so a note past its time-out can no longer score, even if the player
    // touches it in this frame.
    if (now - beatTime > missTimeOut) {
        if (GetIsCauseMissing()) {
            if (levelManager) levelManager->OnNoteMissFX();
            if (mainGamePlayData) mainGamePlayData->OnNoteMiss(t->position());
        }
        RecoverSelf();
        return false;
    }

    // Tests the position left by the previous frame, since the move comes further down.
    const bool collide = IsCollideWhenOnBeat();
    const bool inTime = IsInTime();
    if (collide && inTime) {
        OnHitPlayer();
        // OnHitPlayer has already recovered the object, so it must not be moved any more.
        return false;
    }

    const float ahead = beatTime - now;
    // Eases the size of the time gap and puts the sign back afterwards, so the note travels on
    // past its destination after the beat. With linear easing, s = 1.25, a speed of 20 and 0.625 s
    // to go, u is 0.5 and the note is 12.5 away.
    const float u = Ease(movementEaseType, std::clamp(std::fabs(ahead) / s, 0.f, 1.f));
    const float sign = ahead >= 0.f ? 1.f : -1.f;
    t->SetPosition({destinationPos.x, destinationPos.y, destinationPos.z + z_offset + u * sign * s * GetFar()});
    // Cleared only after the hit test, so the first frame within the hit window still counts as
    // the perfect one.
    if (inTime && isPerfectFrame) isPerfectFrame = false;
    return true;
}

bool NoteBehaviourBase::IsInTime() {
    const float now = clock();
    // The window opens strictly after the beat, so touching a note early does not count.
    return now > beatTime && now - beatTime <= hit_time_range;
}

bool NoteBehaviourBase::IsCollideWhenOnBeat() {
    if (!player) return false;
    const Vector3 note = transformCache()->position();
    const Vector3 rider = player->position();
    // The area is a square in x and y; depth plays no part, as timing is judged separately.
    return std::fabs(note.x - rider.x) <= hit_square_range && std::fabs(note.y - rider.y) <= hit_square_range;
}

float NoteBehaviourBase::GetAddScore(NoteRating& rating) {
    // A hit in the first frame of the window rates Perfect however late that frame came, so a low
    // frame rate does not cost score.
    if (isPerfectFrame) {
        rating = NoteRating::Perfect;
        return noteScore();
    }
    // The share of the window used up. With a window of 0.1 s, a hit 0.03 s late gives 0.3, which
    // is Good and earns 0.66 of the score.
    const float r = std::fabs(beatTime - clock()) / hit_time_range;
    if (r <= 0.2f) {
        rating = NoteRating::Perfect;
        return noteScore();
    }
    if (r <= 0.4f) {
        rating = NoteRating::Good;
        return noteScore() * 0.66f;
    }
    rating = NoteRating::OK;
    return noteScore() * 0.33f;
}

void NoteBehaviourBase::OnHitPlayer() {
    PlayServices::Call(PlayServices::Current().addTutorialMissionValue);
    NoteRating rating = NoteRating::Perfect;
    const float add = GetAddScore(rating);
    if (mainGamePlayData) mainGamePlayData->AddScore(add);
    const Vector3 pos = transformCache()->position();
    const bool perfect = rating == NoteRating::Perfect;
    // The tags choose the effects and the currency. The score above and the combo below do not
    // depend on them.
    if (gameObject()->CompareTag("Note")) {
        if (mainGamePlayData && mainGamePlayData->audioController)
            mainGamePlayData->noteHitOutputTimes.push_back(mainGamePlayData->audioController->GetOutputTime());
        if (levelManager) levelManager->OnNoteHit(pos, this, perfect);
        if (player) {
            if (dynamic_cast<NoteBehaviour_Tap*>(this))
                player->PlayTapAnimation();
            else
                player->PlayHitNoteAni();
        }
    }
    if (gameObject()->CompareTag("Soda")) {
        if (levelManager) levelManager->OnNoteHit(pos, this, perfect);
        if (player) player->PlaySodaVFX(pos);
        if (mainGamePlayData) mainGamePlayData->AddCurrency(1, "Soda Note");
    }
    // Governs only the combo and the hit count; the score has already been added.
    if (isCountHit && mainGamePlayData) {
        mainGamePlayData->AddCombo(rating);
        mainGamePlayData->AddHit();
    }
    if (player) player->OnHitShake(*this);
    // Comes last because the steps before it still use this note and its position.
    RecoverSelf();
}

void NoteBehaviourBase::UpdateHintRing(engine::MeshRenderer* ring, float depth, float beatHintFar, const Curve& curve,
                                       float sizeMin, float sizeMax, bool& isPending) {
    if (!ring) return;
    if (depth <= beatHintFar) {
        // The flag belongs to the caller and is set while the note is out of range, so the ring is
        // switched on once on entering and not every frame.
        if (isPending) {
            isPending = false;
            ring->gameObject()->SetActive(true);
        }
        // Depths behind the origin clamp to 0, and a zero distance avoids the division.
        const float x = std::clamp(beatHintFar != 0.f ? depth / beatHintFar : 0.f, 0.f, 1.f);
        const float c = std::clamp(curve ? curve(x) : x, 0.f, 1.f);
        // At depth 100 of 200, without a curve and with sizes from 1.125 to 1.5, the ring is
        // 1.3125 wide; it shrinks to sizeMin as the note arrives.
        const float size = sizeMin + c * (sizeMax - sizeMin);
        ring->transform()->SetLocalScale({size, size, size});
    } else {
        isPending = true;
    }
}
