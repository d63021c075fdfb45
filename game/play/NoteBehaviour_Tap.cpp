/*
 * Keeps the tap notes in play in one static list and judges each screen tap against that list, not
 * against the rider's place. Init enters a note; recovery, disabling and destruction each take it
 * out, because the list holds plain pointers. Between those, the frame step moves the note, sizes
 * its hint ring and then turns or shakes it, depending on its depth.
 */
#include "game/play/NoteBehaviour_Tap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "framework/GameSystem/ApplicationController.h"
#include "game/play/MainGamePlayData.h"
#include "game/play/ScaleByBeat.h"

using engine::Vector3;
using ZelkorGames::GameSystem::ApplicationController;

namespace {
float SineIn(float t) { return ZelkorGames::EaseImplement::SineEaseIn(t, 0.f, 1.f, 1.f); }
}  // namespace

// Only data found through the controller is cached. The fallback to the first listed note is asked
// again on each call, so a controller that appears later still takes over.
MainGamePlayData* NoteBehaviour_Tap::SharedPlayData() {
    if (_mainGamePlayData) return _mainGamePlayData;
    if (auto* app = ApplicationController::Instance)
        if (auto* controller = app->gamePlayController())
            if (auto* data = controller->GetGamePlayData<MainGamePlayData>()) return _mainGamePlayData = data;
    return allTapBehaviours.empty() ? nullptr : allTapBehaviours.front()->mainGamePlayData;
}

bool NoteBehaviour_Tap::Tap() {
    // A paused play, or one offering a continue, takes no taps.
    if (!PlayAdvances()) return false;
    MainGamePlayData* data = SharedPlayData();
    const float now = data ? data->gameTimeCounter : 0.f;
    NoteBehaviour_Tap* nearest = nullptr;
    float best = 0.f;
    for (NoteBehaviour_Tap* note : allTapBehaviours) {
        const float distance = std::fabs(note->beatTime - now);
        // The strict comparison keeps the note listed first when two are equally near.
        if (!nearest || distance < best) {
            nearest = note;
            best = distance;
        }
    }
    // Only the nearest note is tried; when it is out of its window the tap hits nothing.
    if (!nearest || !nearest->IsInTime()) return false;
    // Read before the hit, which may send the note back to its pool.
    MainGamePlayData* play = data ? data : nearest->mainGamePlayData;
    nearest->OnHitPlayer();
    if (play) play->OnTapHit();
    return true;
}

void NoteBehaviour_Tap::ClearList() {
    allTapBehaviours.clear();
    // Dropped with the list, so the next play looks its data up afresh.
    _mainGamePlayData = nullptr;
}

void NoteBehaviour_Tap::ResolveParts() {
    NoteBehaviourBase::ResolveParts();
    if (engine::Transform* ring = transform()->Find("View/BeatHint"))
        beatHintRenderer = engine::Ref<engine::MeshRenderer>(ring->gameObject()->GetComponent<engine::MeshRenderer>());
}

void NoteBehaviour_Tap::Init(float beatTime_, Vector3 destinationPos_) {
    NoteBehaviourBase::Init(beatTime_, destinationPos_);
    // Init can run again on a listed note, which must not enter it twice.
    if (std::find(allTapBehaviours.begin(), allTapBehaviours.end(), this) == allTapBehaviours.end()) {
        if (allTapBehaviours.capacity() == 0) allTapBehaviours.reserve(16);
        allTapBehaviours.push_back(this);
    }
}

float NoteBehaviour_Tap::GetMinShowTime() { return 1.5f * NoteBehaviourBase::GetMinShowTime(); }

// The window is open on both sides of the beat: with a range of 0.4 and a beat at 10, taps from
// 9.6 to 10.4 count.
bool NoteBehaviour_Tap::IsInTime() { return std::fabs(clock() - beatTime) <= hit_time_range; }

void NoteBehaviour_Tap::NoteUpdate() {
    if (!BaseStep()) return;
    UpdateHintRing(beatHintRenderer.get(), transformCache()->position().z, beatHintFar, sizeCurve, sizeMin, sizeMax,
                   isPending);
    ShakeOrTurn();
}

void NoteBehaviour_Tap::ShakeOrTurn() {
    engine::Transform* t = transformCache();
    const float depth = t->position().z;
    if (depth <= 0.f) {
        // Shake strength: none on the beat, growing to full 0.4 s away from it.
        const float u = SineIn(std::clamp(std::fabs(beatTime - clock()) / 0.4f, 0.f, 1.f));
        // A uniform point in the unit disc.
        std::uniform_real_distribution<float> unit(0.f, 1.f);
        const float angle = unit(random_) * 6.2831853f;
        // The square root spreads the points evenly over the disc's area; a plain uniform radius
        // would crowd them at the centre.
        const float radius = std::sqrt(unit(random_));
        const float rx = radius * std::cos(angle), ry = radius * std::sin(angle);
        t->SetPosition({destinationPos.x + shakeOffset * u * rx, destinationPos.y + shakeOffset * u * ry, 0.f});
        t->SetRotation(engine::Quaternion::Identity());
    } else {
        // The turn is rotateAmount at depth 20 and unwinds to none as the note reaches the rider.
        // It is not clamped, so deeper notes are turned further.
        t->SetRotation(engine::Quaternion::Euler(0.f, 0.f, rotateAmount * SineIn(depth / 20.f)));
    }
}

// Erasing a note that is not listed does nothing, so the three callers may run in any order or
// more than once.
void NoteBehaviour_Tap::Forget() { std::erase(allTapBehaviours, this); }

void NoteBehaviour_Tap::OnRecovery() {
    Forget();
    NoteBehaviourBase::OnRecovery();
}

void NoteBehaviour_Tap::OnDisable() { Forget(); }

void NoteBehaviour_Tap::OnDestroy() { Forget(); }

NoteBehaviour_Tap* NoteBehaviour_Tap::CreateTemplate(engine::World& world) {
    auto child = [&world](engine::GameObject* parent, const char* name) {
        engine::GameObject* go = world.CreateTemplate(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    };
    engine::GameObject* root = world.CreateTemplate("TapNoteObject");
    root->SetTag("Note");
    engine::GameObject* view = child(root, "View");
    // The ring pulses with the beat; the hint ring beside it keeps its own size, which tells the timing.
    engine::GameObject* ringObject = child(view, "Ring");
    ringObject->AddComponent<ScaleByBeat>();
    auto* ring = ringObject->AddComponent<engine::MeshRenderer>();
    ring->mesh = "TapRing";
    ring->color = {1.f, 0.62f, 0.2f, 1.f};
    ring->emission = {0.45f, 0.22f, 0.05f, 1.f};
    auto* hint = child(view, "BeatHint")->AddComponent<engine::MeshRenderer>();
    hint->mesh = "TapRing";
    hint->color = {1.f, 0.8f, 0.5f, 0.45f};

    auto* note = root->AddComponent<NoteBehaviour_Tap>();
    // The hint ring closes in over the note's flight (the first eighth of the hint distance).
    note->sizeCurve = [](float x) { return std::clamp(x * 8.f, 0.f, 1.f); };
    note->ResolveParts();
    return note;
}
