/*
 * Flies an object to a point or to a moving transform, as a coroutine on the shared routine host.
 * A flight starts with a random burst, then each frame adds homing acceleration, applies damping
 * and moves the object until it is near enough or has passed the target closely. It then snaps to
 * the target, waits one frame and calls the end callback. The routines hold Refs and test them
 * after each wait, because the object or its target can be destroyed between frames.
 */
#include "framework/Utility/TraceBehaviour.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/ui/Screen.h"
#include "framework/Utility/CoroutineManager.h"
#include "framework/Utility/RandomUtility.h"

namespace ZelkorGames {

namespace {

constexpr float kTwoPi = 6.28318530717959f;
constexpr float kTiny = 0.00001f;

engine::Vector3 Flat(engine::Vector3 v) { return {v.x, v.y, 0.f}; }

// Vectors that are too short give zero instead of a division by almost nothing, so a tracer
// sitting on its target gets no homing push.
engine::Vector3 Direction(engine::Vector3 v) {
    const float m = v.Magnitude();
    return m > kTiny ? v / m : engine::Vector3{};
}

engine::Vector3 OnUnitSphere() {
    // A uniform height and a uniform angle spread points evenly over a sphere; z = 0.6 gives a
    // circle of radius 0.8. The max keeps rounding from passing a negative number to the square
    // root.
    const float z = RandomUtility::Range(-1.f, 1.f);
    const float a = RandomUtility::Range(0.f, kTwoPi);
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

engine::Vector2 InsideUnitCircle() {
    const float a = RandomUtility::Range(0.f, kTwoPi);
    // The square root evens out the area: a quarter of the draws fall within radius 0.5, which
    // holds a quarter of the disc.
    const float r = std::sqrt(RandomUtility::Range(0.f, 1.f));
    return {r * std::cos(a), r * std::sin(a)};
}

bool RightOf(engine::Vector3 delta) { return delta.x >= 0.f; }

}  // namespace

engine::Vector3 TraceBehaviour::Burst(float l, bool planar) {
    auto speed = [this] { return RandomUtility::Range(explodeForceRandomRange.x, explodeForceRandomRange.y); };
    engine::Vector3 v = OnUnitSphere() * speed() * l;
    // The spherical burst has already been drawn and is replaced here, so a planar burst takes six
    // random numbers instead of three. Skipping the first draw would change seeded sequences.
    if (planar) {
        const engine::Vector2 p = InsideUnitCircle();
        const float m = p.Magnitude();
        const engine::Vector3 dir = m <= kTiny ? engine::Vector3{} : engine::Vector3(p.x / m, p.y / m, 0.f);
        v = dir * speed() * l;
        v.z = 0.f;
    }
    return v;
}

std::shared_ptr<engine::RoutineHandle> TraceBehaviour::StartTrace(engine::Vector3 target, OnEnd onEnd,
                                                                  bool isRelitiveSpeed) {
    // Without a host no flight starts: the caller gets null and onEnd is not called.
    CoroutineManager* host = CoroutineManager::Instance();
    if (!host) return nullptr;
    // Read once, so a resolution change during the flight does not alter its speed.
    const float l = isRelitiveSpeed ? static_cast<float>(engine::ui::Screen::height()) : 1.f;
    return host->StartRoutine(FlyToPoint(engine::Ref<TraceBehaviour>(this), target, std::move(onEnd), l));
}

std::shared_ptr<engine::RoutineHandle> TraceBehaviour::StartTrace(engine::Transform* target, OnEnd onEnd) {
    CoroutineManager* host = CoroutineManager::Instance();
    if (!host) return nullptr;
    return host->StartRoutine(
        FlyToTransform(engine::Ref<TraceBehaviour>(this), engine::Ref<engine::Transform>(target), std::move(onEnd)));
}

engine::Routine TraceBehaviour::FlyToPoint(engine::Ref<TraceBehaviour> self, engine::Vector3 target, OnEnd onEnd,
                                           float l) {
    Side face = Side::None;
    engine::Vector3 v = self->Burst(l, self->is2D);
    self->currentAcc = self->acc * l;
    engine::Vector3 delta;
    for (bool first = true;; first = false) {
        // delta was measured before the previous step, so this asks whether that step could
        // already cover the distance. The first pass has no delta yet and must move. The negated
        // comparisons also end the flight if a length becomes NaN. destroyRange is not multiplied
        // by l here, unlike in the side-pass check.
        if (!first && (!(delta.Magnitude() > v.Magnitude()) || !(delta.Magnitude() > self->destroyRange))) break;
        engine::Transform* t = self->transform();
        const float dt = engine::Time::deltaTime();
        // Distance and homing ignore z; a target at another depth is only matched by the final
        // snap.
        delta = Flat(target - t->position());
        self->currentAcc += dt * self->acc_ad * l;
        v += Direction(delta) * dt * self->currentAcc;
        // Raising to dt * 60 makes the damping follow time: a factor of 0.1 leaves 0.9 after 1/60
        // s and 0.81 after 1/30 s.
        v *= std::pow(1.f - self->smoothFactor, dt * 60.f);
        if (self->is2D) v.z = 0.f;
        // v is a displacement per frame, so it is added without dt.
        t->SetPosition(t->position() + v);
        const Side side = RightOf(delta) ? Side::Right : Side::Left;
        if (face == Side::None) {
            face = side;
        } else if (side != face) {
            // Passed the target sideways: close enough counts as there, else turn back.
            if (delta.Magnitude() < self->destroyRange * l) break;
            face = side;
        }
        co_await engine::NextFrame{};
        if (!self) co_return;  // destroyed mid-flight
    }
    self->transform()->SetPosition(target);
    co_await engine::NextFrame{};
    // The callback may hand the object back to its pool, so nothing touches self after it.
    if (self && onEnd) onEnd(self->gameObject(), target);
}

engine::Routine TraceBehaviour::FlyToTransform(engine::Ref<TraceBehaviour> self, engine::Ref<engine::Transform> target,
                                               OnEnd onEnd) {
    Side face = Side::None;
    // The burst is spherical even for 2-D flights and then loses its z, so the speed left in the
    // plane can be lower than the one drawn.
    engine::Vector3 v = self->Burst(1.f, false);
    v.z = 0.f;
    self->currentAcc = self->acc;
    engine::Vector3 delta;
    // A target that is already gone ends the flight at once, at the tracer's own position.
    engine::Vector3 goal = target ? target->position() : self->transform()->position();
    for (bool first = true;; first = false) {
        if (!target) break;
        goal = target->position();
        if (!first && (!(delta.Magnitude() > v.Magnitude()) || !(delta.Magnitude() > self->destroyRange))) break;
        engine::Transform* t = self->transform();
        const float dt = engine::Time::deltaTime();
        delta = Flat(goal - t->position());
        self->currentAcc += dt * self->acc_ad;
        v += Direction(delta) * dt * self->currentAcc;
        v *= std::pow(1.f - self->smoothFactor, dt * 60.f);
        if (self->is2D) v.z = 0.f;
        t->SetPosition(t->position() + v);
        const Side side = RightOf(delta) ? Side::Right : Side::Left;
        if (face == Side::None) {
            face = side;
        } else if (side != face) {
            if (delta.Magnitude() < self->destroyRange) break;
            face = side;
        }
        co_await engine::NextFrame{};
        if (!self) co_return;
    }
    if (target) goal = target->position();
    self->transform()->SetPosition(goal);
    co_await engine::NextFrame{};
    // Reports the position snapped to, not where the target has moved in the frame since.
    if (self && onEnd) onEnd(self->gameObject(), goal);
}

void TraceBehaviour::Configure(const nlohmann::json& fields) {
    // The range as [low, high] or {"x": low, "y": high}.
    if (auto it = fields.find("explodeForceRandomRange"); it != fields.end()) {
        // An array of any other length is ignored, while an object missing x or y gets 0 for it.
        if (it->is_array() && it->size() == 2) explodeForceRandomRange = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        if (it->is_object()) explodeForceRandomRange = {it->value("x", 0.f), it->value("y", 0.f)};
    }
    // Absent or null fields keep their present value; a value of the wrong type makes get throw.
    auto read = [&fields](const char* name, auto& field) {
        if (auto it = fields.find(name); it != fields.end() && !it->is_null()) field = it->get<std::decay_t<decltype(field)>>();
    };
    read("acc_ad", acc_ad);
    read("acc", acc);
    read("is2D", is2D);
    read("destroyRange", destroyRange);
    read("smoothFactor", smoothFactor);
}

}  // namespace ZelkorGames
