#include "game/play/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "framework/GameSystem/ApplicationController.h"
#include "framework/GameSystem/GamePlayController.h"
#include "game/play/MainGamePlayData.h"
#include "game/play/NoteAgent.h"
#include "game/play/Player.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// A tap judges the nearest tap note within this many seconds of its beat.
constexpr float kTapWindow = 0.4f;
// A touching note can still be hit this long after its beat.
constexpr float kHitWindow = 0.4f;
// How far from the axis the rider waits for a road: well past the road note's 0.33, inside the range.
constexpr float kRoadReach = 1.f;
// The steering finger stays inside this part of the screen; past the inner band it is put back at the centre
// when there is time.
constexpr float kFingerMin = 0.02f, kFingerMax = 0.98f;
constexpr float kRecentreMin = 0.1f, kRecentreMax = 0.9f;

ZelkorGames::GameSystem::GamePlayController* ControllerOf(MainGamePlayData& play, Player& player) {
    if (auto* c = play.gamePlayController()) return c;
    if (player.gamePlayController) return player.gamePlayController;
    auto* app = ZelkorGames::GameSystem::ApplicationController::Instance;
    return app ? app->gamePlayController() : nullptr;
}

}  // namespace

Autoplay::Autoplay(MainGamePlayData& play, Player& player, Settings settings)
    : play_(play), player_(player), settings_(settings) {
    settings_.accuracy = std::clamp(settings_.accuracy, 0.f, 1.f);
    if (!(settings_.frameStep > 0.f)) settings_.frameStep = 1.f / 60.f;
    targets_.reserve(2048);
}

Vector2 Autoplay::DragFor(Player& player, Vector3 from, Vector3 desired, float dt) {
    const float f = Player::LerpShare(player.inputLerp, dt);
    const float kx = player.screenRatio() * player.moveSensitivity();
    const float ky = player.moveSensitivity();
    if (f <= 0.f || std::fabs(kx) < 1e-6f || std::fabs(ky) < 1e-6f) return {};
    // The rider closes the share f of the gap to the steering target each frame: aim past the place so that
    // it lands there in one frame, within the steering range.
    const float tx = std::clamp(from.x + (desired.x - from.x) / f, -player.gameSize.x, player.gameSize.x);
    const float ty = std::clamp(from.y + (desired.y - from.y) / f, -player.gameSize.y, player.gameSize.y);
    return {(tx - from.x) / kx, (ty - from.y) / ky};
}

bool Autoplay::InPlay() const {
    auto* c = ControllerOf(play_, player_);
    return c && c->isGaming() && player_.isInputRunning();
}

bool Autoplay::Paused() const {
    auto* c = ControllerOf(play_, player_);
    return c && (c->isPause() || c->isContinueing());
}

void Autoplay::Plan() {
    const auto& agents = play_.allLevelNoteAgent;
    plannedFirst_ = agents.empty() ? nullptr : agents.front().get();
    plannedSize_ = agents.size();
    targets_.clear();
    for (const auto& a : agents) {
        if (!a || a->isTutorialUse) continue;
        Target t;
        t.beat = a->beatTime;
        t.place = a->destinationPos;
        if (const auto* path = dynamic_cast<const NoteAgent_Path*>(a.get())) {
            t.kind = Kind::Path;
            t.road = path->parentPathRoad.get();
        } else if (a->noteObject.get() == play_.noteObjectTemplate_tap) {
            t.kind = Kind::Tap;
        }
        targets_.push_back(t);
    }
    std::stable_sort(targets_.begin(), targets_.end(), [](const Target& a, const Target& b) { return a.beat < b.beat; });

    // One draw per note in time order. A road can't be left once ridden, and its notes come so close that
    // joining it late still catches the few whose windows are open: a road with m notes drawn to miss is
    // joined kRoadOverlap notes after its m-th (or not at all), which misses about m of them.
    std::mt19937 rng(settings_.seed);
    const double missShare = 1.0 - static_cast<double>(settings_.accuracy);
    plannedMisses_ = draws_ = missedDraws_ = 0;
    auto draw = [&] {
        const bool miss = static_cast<double>(rng()) / 4294967296.0 < missShare;
        ++draws_;
        if (miss) ++missedDraws_;
        return miss;
    };
    std::map<const PathRoad*, std::vector<std::size_t>> roads;
    std::vector<const PathRoad*> roadOrder;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        Target& t = targets_[i];
        const bool miss = draw();
        if (t.kind == Kind::Path && t.road) {
            auto& notes = roads[t.road];
            if (notes.empty()) roadOrder.push_back(t.road);
            notes.push_back(i);
            t.miss = miss;  // counted per road below
        } else {
            t.miss = miss;
            if (miss) ++plannedMisses_;
        }
    }
    constexpr std::size_t kRoadOverlap = 3;
    for (const PathRoad* road : roadOrder) {
        const auto& notes = roads[road];
        std::size_t missed = 0;
        for (std::size_t i : notes) missed += targets_[i].miss ? 1 : 0;
        const std::size_t join = missed == 0 ? 0 : missed + kRoadOverlap;
        for (std::size_t k = 0; k < notes.size(); ++k) targets_[notes[k]].miss = k < join;
        plannedMisses_ += static_cast<int>(join >= notes.size() ? notes.size() : missed);
    }
    nextSteer_ = 0;
    nextTap_ = 0;
}

bool Autoplay::TapNear(float from, float to) const {
    auto it = std::lower_bound(targets_.begin(), targets_.end(), from,
                               [](const Target& t, float time) { return t.beat < time; });
    for (; it != targets_.end() && it->beat <= to; ++it)
        if (it->kind == Kind::Tap) return true;
    return false;
}

Vector3 Autoplay::AvoidPlace(float clock, Vector3 at) const {
    // Of a few places across the range, the nearest to the rider that lies outside the hit box (0.63 at most)
    // of every note that is to be missed and could be judged soon; the farthest when none does. Going to the
    // nearest keeps the rider from sweeping through a box on its way.
    const Vector2 range = player_.gameSize;
    static constexpr float kCandidates[][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1},
                                               {0, 1},   {1, 1},  {-1.5f, 0}, {1.5f, 0}, {0, -1.5f}, {0, 1.5f}};
    constexpr float kSafe = 0.7f;
    auto it = std::lower_bound(targets_.begin(), targets_.end(), clock - kHitWindow - 0.05f,
                               [](const Target& t, float time) { return t.beat < time; });
    Vector3 best{}, nearest{};
    float bestScore = -1.f, nearestDistance = 1e9f;
    for (const auto& c : kCandidates) {
        const Vector3 place{std::clamp(c[0], -range.x, range.x), std::clamp(c[1], -range.y, range.y), 0.f};
        float score = 100.f;
        for (auto t = it; t != targets_.end() && t->beat <= clock + 0.6f; ++t)
            if (t->kind == Kind::Touch && t->miss)
                score = std::min(score, std::max(std::fabs(place.x - t->place.x), std::fabs(place.y - t->place.y)));
        if (score > bestScore) {
            bestScore = score;
            best = place;
        }
        const float d = (place - Vector3{at.x, at.y, 0.f}).Magnitude();
        if (score >= kSafe && d < nearestDistance) {
            nearestDistance = d;
            nearest = place;
        }
    }
    return nearestDistance < 1e9f ? nearest : best;
}

Vector3 Autoplay::Desired(float clock, Vector3 at) const {
    if (nextSteer_ >= targets_.size()) return {};
    const Target& t = targets_[nextSteer_];
    const Vector2 range = player_.gameSize;
    if (t.kind == Kind::Path) {
        if (t.miss) return {};  // near the axis no road note is hit
        const float len = std::sqrt(t.place.x * t.place.x + t.place.y * t.place.y);
        if (len < 1e-5f) return {};
        return {std::clamp(t.place.x / len * kRoadReach, -range.x, range.x),
                std::clamp(t.place.y / len * kRoadReach, -range.y, range.y), 0.f};
    }
    if (t.miss) return AvoidPlace(clock, at);
    return {std::clamp(t.place.x, -range.x, range.x), std::clamp(t.place.y, -range.y, range.y), 0.f};
}

Vector2 Autoplay::Aligned(Vector3 at) const {
    const float f = Player::LerpShare(player_.inputLerp, settings_.frameStep);
    const float kx = player_.screenRatio() * player_.moveSensitivity() * f;
    const float ky = player_.moveSensitivity() * f;
    const Vector2 range = player_.gameSize;
    const float x = std::clamp(at.x, -range.x, range.x), y = std::clamp(at.y, -range.y, range.y);
    return {std::clamp(std::fabs(kx) > 1e-6f ? 0.5f + x / kx : 0.5f, 0.05f, 0.95f),
            std::clamp(std::fabs(ky) > 1e-6f ? 0.5f + y / ky : 0.5f, 0.05f, 0.95f)};
}

void Autoplay::Emit(std::vector<engine::PointerEvent>& out, int id, engine::PointerPhase phase, Vector2 viewport) const {
    const Vector2 size = engine::Input::screenSize();
    out.push_back({id, phase, {viewport.x * size.x, viewport.y * size.y}});
}

void Autoplay::ReleaseAll(std::vector<engine::PointerEvent>& out) {
    if (steerDown_) Emit(out, kSteerFinger, engine::PointerPhase::Up, finger_);
    if (tapDown_) Emit(out, kTapFinger, engine::PointerPhase::Up, {0.85f, 0.15f});
    steerDown_ = tapDown_ = false;
    finger_ = {0.5f, 0.5f};
}

void Autoplay::Poll(std::int64_t, std::vector<engine::PointerEvent>& out, std::vector<engine::KeyEvent>&) {
    if (!InPlay()) {
        ReleaseAll(out);
        return;
    }
    // Paused or offered a continue: hands still.
    if (Paused()) return;

    const auto& agents = play_.allLevelNoteAgent;
    if ((agents.empty() ? nullptr : agents.front().get()) != plannedFirst_ || agents.size() != plannedSize_) Plan();

    const Vector2 tapPlace{0.85f, 0.15f};
    if (tapDown_) {
        Emit(out, kTapFinger, engine::PointerPhase::Up, tapPlace);
        tapDown_ = false;
    }
    if (!MainGamePlayData::isGameReady) return;

    const float clock = play_.gameTimeCounter;
    const float dt = settings_.frameStep;

    const Vector3 at = player_.transform()->position();
    // The first touch of the play, or the finger put down again: that frame steers nothing.
    if (!steerDown_) {
        finger_ = Aligned(at);
        Emit(out, kSteerFinger, engine::PointerPhase::Down, finger_);
        steerDown_ = true;
        return;
    }

    // Steering: the first note not yet judged. A note is judged in the first frame whose clock is past its
    // beat, against where the rider was; holding the place until such a frame has run is enough.
    auto done = [&](std::size_t i) {
        const Target& t = targets_[i];
        if (t.kind == Kind::Tap) return true;
        if (!t.miss || t.kind == Kind::Path) return clock > t.beat;
        // Kept away until its window closes, unless the next note needs the rider sooner: at once when that
        // note lies outside this one's box, only at the last moment when it lies inside.
        if (clock > t.beat + kHitWindow) return true;
        if (clock <= t.beat) return false;
        for (std::size_t j = i + 1; j < targets_.size(); ++j) {
            const Target& n = targets_[j];
            if (n.kind == Kind::Tap) continue;
            const bool apart = std::max(std::fabs(n.place.x - t.place.x), std::fabs(n.place.y - t.place.y)) > 0.7f;
            return n.beat - clock < (apart ? 0.15f : 2.f * dt);
        }
        return false;
    };
    while (nextSteer_ < targets_.size() && done(nextSteer_)) ++nextSteer_;

    // While riding a road the rider follows the road; the finger only stays down.
    if (!player_.hittingPathRoad) {
        const Vector3 desired = Desired(clock, at);
        const Vector2 drag = DragFor(player_, at, desired, dt);
        const Vector2 want = finger_ + drag;
        const Vector2 next{std::clamp(want.x, kFingerMin, kFingerMax), std::clamp(want.y, kFingerMin, kFingerMax)};
        const bool stuck = std::fabs(next.x - want.x) > 1e-6f || std::fabs(next.y - want.y) > 1e-6f;
        const bool outOfBand =
            next.x < kRecentreMin || next.x > kRecentreMax || next.y < kRecentreMin || next.y > kRecentreMax;
        const bool slack = nextSteer_ >= targets_.size() || targets_[nextSteer_].beat - clock > 3.f * dt;
        const bool tapClear = !TapNear(clock - kTapWindow - dt, clock + kTapWindow + 3.f * dt);
        if (tapClear && (stuck || (outOfBand && slack))) {
            // Lift where the drag ends (the lifting frame still steers) and put it down again next frame
            // where the rest of the screen is free to drag.
            finger_ = next;
            Emit(out, kSteerFinger, engine::PointerPhase::Up, finger_);
            steerDown_ = false;
            return;
        }
        if (!(next == finger_)) {
            finger_ = next;
            Emit(out, kSteerFinger, engine::PointerPhase::Move, finger_);
        }
    }

    // Taps: in the frame whose judged clock is nearest the beat (the tap is judged against the clock as the
    // frame begins).
    while (nextTap_ < targets_.size() && targets_[nextTap_].kind != Kind::Tap) ++nextTap_;
    if (nextTap_ < targets_.size() && clock + dt * 0.5f >= targets_[nextTap_].beat) {
        if (!targets_[nextTap_].miss) {
            Emit(out, kTapFinger, engine::PointerPhase::Down, tapPlace);
            tapDown_ = true;
            ++tapsMade_;
        }
        ++nextTap_;
    }
}
