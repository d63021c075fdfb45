#include "meta/tutorial/TutorialAutoplay.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/Utility/CoroutineManager.h"
#include "game/play/Autoplay.h"
#include "game/play/MainGamePlayData.h"
#include "game/play/NoteBehaviour.h"
#include "game/play/NoteBehaviour_Path.h"
#include "game/play/NoteBehaviour_Tap.h"
#include "game/play/Player.h"
#include "meta/tutorial/TutorialManager.h"
#include "viewsystem/ViewController.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using ZelkorGames::ViewSystem::ViewController;

constexpr const char* kLessonPages[] = {"Tutorial_NoteHit", "Tutorial_NoteTap", "Tutorial_NotePath"};
const Vector2 kTapPlace{0.85f, 0.15f};
// How far from the axis the rider waits for a road (the road notes sit near the tube's wall).
constexpr float kRoadReach = 1.f;

bool Live(const engine::Ref<NoteBehaviourBase>& note) { return note && note->gameObject()->activeSelf(); }

}  // namespace

TutorialAutoplay::TutorialAutoplay(TutorialManager& tutorial, engine::IInputSource* inner) : tutorial_(tutorial), inner_(inner) {
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        if (t.fingerId != kSteerFinger) continue;
        innerFinger_ = engine::Input::ToViewport(t.position);
        innerDown_ = true;
    }
    finger_ = innerFinger_;
    steerDown_ = innerDown_;
}

TutorialAutoplay::~TutorialAutoplay() {
    if (engine::Input::source() != this) return;
    // At the application's end the run's source may already be gone.
    if (ZelkorGames::CoroutineManager::applicationIsQuitting()) {
        engine::Input::SetSource(nullptr);
        return;
    }
    engine::Input::SetSource(inner_);
    // The finger goes back where the run's source left it, so its next drag starts from its own place.
    const Vector2 size = engine::Input::screenSize();
    const Vector2 at{innerFinger_.x * size.x, innerFinger_.y * size.y};
    if (tapDown_) engine::Input::FeedPointer(kTapFinger, engine::PointerPhase::Up, {kTapPlace.x * size.x, kTapPlace.y * size.y});
    if (pagePressDown_) engine::Input::FeedMouseButton(0, false, {kTapPlace.x * size.x, kTapPlace.y * size.y});
    if (innerDown_) engine::Input::FeedPointer(kSteerFinger, steerDown_ ? engine::PointerPhase::Move : engine::PointerPhase::Down, at);
    else if (steerDown_) engine::Input::FeedPointer(kSteerFinger, engine::PointerPhase::Up, at);
}

std::unique_ptr<TutorialAutoplay> TutorialAutoplay::TakeOver(TutorialManager& tutorial) {
    engine::IInputSource* inner = engine::Input::source();
    if (!inner || dynamic_cast<TutorialAutoplay*>(inner)) return nullptr;
    auto player = std::make_unique<TutorialAutoplay>(tutorial, inner);
    engine::Input::SetSource(player.get());
    return player;
}

void TutorialAutoplay::Emit(std::vector<engine::PointerEvent>& out, int id, engine::PointerPhase phase, Vector2 viewport) const {
    const Vector2 size = engine::Input::screenSize();
    out.push_back({id, phase, {viewport.x * size.x, viewport.y * size.y}});
}

void TutorialAutoplay::Poll(std::int64_t, std::vector<engine::PointerEvent>& out, std::vector<engine::KeyEvent>&) {
    if (tapDown_) {
        Emit(out, kTapFinger, engine::PointerPhase::Up, kTapPlace);
        tapDown_ = false;
    }
    ClosePages(out);
    MainGamePlayData* play = tutorial_.mainGamePlayData;
    if (!play || !tutorial_.player || !MainGamePlayData::isGameReady) return;
    if (!steerDown_) {
        finger_ = {0.5f, 0.5f};
        Emit(out, kSteerFinger, engine::PointerPhase::Down, finger_);
        steerDown_ = true;
        return;
    }
    float dt = engine::Time::deltaTime();
    if (!(dt > 0.f)) dt = 1.f / 60.f;
    Steer(out, dt);
    Tap(out, play->gameTimeCounter, dt);
}

void TutorialAutoplay::ClosePages(std::vector<engine::PointerEvent>&) {
    const Vector2 size = engine::Input::screenSize();
    const Vector2 at{kTapPlace.x * size.x, kTapPlace.y * size.y};
    // A press lasts one frame: it comes up at the next poll.
    if (pagePressDown_) {
        engine::Input::FeedMouseButton(0, false, at);
        pagePressDown_ = false;
        return;
    }
    auto* views = ViewController::Instance.get();
    if (!views) return;
    for (const char* page : kLessonPages) {
        // By the page's name: live overlays are keyed by a prefixed key, not by the bare name.
        if (!views->IsViewPageExsit(page) || !views->IsOverPageLive(page, false) || views->IsOverlayTransition()) continue;
        // A press on the page, as a player's: the page's quick-leave closes it.
        engine::Input::FeedMouseButton(0, true, at);
        pagePressDown_ = true;
        return;
    }
}

void TutorialAutoplay::Steer(std::vector<engine::PointerEvent>& out, float dt) {
    Player& player = *tutorial_.player;
    if (player.hittingPathRoad) return;  // riding: the road steers
    // The earliest practice note to touch (a normal note or a road's note) that is still coming or in its window.
    const NoteBehaviourBase* next = nullptr;
    bool road = false;
    for (const auto& ref : tutorial_.lessonNotes()) {
        if (!Live(ref)) continue;
        const NoteBehaviourBase* note = ref.get();
        const bool isRoad = dynamic_cast<const NoteBehaviour_Path*>(note) != nullptr;
        if (!isRoad && !dynamic_cast<const NoteBehaviour*>(note)) continue;
        if (!next || note->beatTime < next->beatTime) {
            next = note;
            road = isRoad;
        }
    }
    if (!next) return;
    Vector3 desired = next->destinationPos;
    if (road) {
        const float len = std::sqrt(desired.x * desired.x + desired.y * desired.y);
        desired = len > 1e-5f ? Vector3{desired.x / len * kRoadReach, desired.y / len * kRoadReach, 0.f} : Vector3{};
    }
    desired = {std::clamp(desired.x, -player.gameSize.x, player.gameSize.x),
               std::clamp(desired.y, -player.gameSize.y, player.gameSize.y), 0.f};
    const Vector3 at = player.transform()->position();
    const Vector2 want = finger_ + Autoplay::DragFor(player, at, desired, dt);
    if (want.x < 0.02f || want.x > 0.98f || want.y < 0.02f || want.y > 0.98f) {
        // Out of room on the screen: lift here, put it down at the centre next frame.
        Emit(out, kSteerFinger, engine::PointerPhase::Up, finger_);
        steerDown_ = false;
        return;
    }
    if (!(want == finger_)) {
        finger_ = want;
        Emit(out, kSteerFinger, engine::PointerPhase::Move, finger_);
    }
}

void TutorialAutoplay::Tap(std::vector<engine::PointerEvent>& out, float clock, float dt) {
    for (const auto& ref : tutorial_.lessonNotes()) {
        if (!Live(ref) || !dynamic_cast<const NoteBehaviour_Tap*>(ref.get())) continue;
        const float beat = ref->beatTime;
        // In the frame whose clock is nearest the beat, once per note.
        if (beat != lastTappedBeat_ && clock + dt * 0.5f >= beat && !tapDown_) {
            lastTappedBeat_ = beat;
            Emit(out, kTapFinger, engine::PointerPhase::Down, kTapPlace);
            tapDown_ = true;
        }
    }
}
