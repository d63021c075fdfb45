/*
 * Shakes a transform by adding an offset drawn from two-dimensional gradient noise, faded out over
 * the shake's life. ShakePosition finds or creates the shared host object and starts a Shake
 * routine on it. Once per frame that routine takes its previous offset off, ages, moves through
 * the noise and adds a new offset. The routine keeps its state in its own locals, so several can
 * run on one transform without knowing of each other.
 */
#include "framework/Utility/PerlinShaker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/Utility/RandomUtility.h"

namespace ZelkorGames {

namespace {

constexpr float kTwoPi = 6.28318530717959f;

// Ken Perlin's permutation, doubled so that lookups never wrap.
constexpr unsigned char kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

int Perm(int i) { return kPermutation[i & 255]; }

// Blend weight with zero slope at 0 and 1, so neighbouring cells join without a visible crease.
// Half way it gives 0.125 * (0.5 * -12 + 10) = 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6.f - 15.f) + 10.f); }

// Dot product with one of eight gradients.
float Grad(int hash, float x, float y) {
    // The low three bits pick the direction: four diagonals, then the four axis directions, with 7
    // falling to the default.
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

}  // namespace

float PerlinShaker::PerlinNoise(float x, float y) {
    const float fx = std::floor(x), fy = std::floor(y);
    // The lattice repeats every 256 cells; wrapping in double keeps large coordinates exact enough.
    const int xi = static_cast<int>(std::fmod(static_cast<double>(fx), 256.0) + 256.0) & 255;
    // Adding 256 lifts the negative remainder of a negative coordinate: -20 becomes 236. For 5 the
    // sum is 261, which the mask brings back to 5.
    const int yi = static_cast<int>(std::fmod(static_cast<double>(fy), 256.0) + 256.0) & 255;
    const float xf = x - fx, yf = y - fy;
    const float u = Fade(xf), v = Fade(yf);
    // Hashes for the four corners of the cell, x first and then y. Perm masks its argument, so the
    // neighbour of cell 255 is cell 0 and the sums need no check.
    const int aa = Perm(Perm(xi) + yi), ab = Perm(Perm(xi) + yi + 1);
    const int ba = Perm(Perm(xi + 1) + yi), bb = Perm(Perm(xi + 1) + yi + 1);
    // Each corner's gradient is applied to the vector from that corner to the point, hence the -1
    // for the far sides. On a lattice point that vector is zero and both weights are 0, which
    // gives exactly 0.5 after centring.
    const float x1 = std::lerp(Grad(aa, xf, yf), Grad(ba, xf - 1.f, yf), u);
    const float x2 = std::lerp(Grad(ab, xf, yf - 1.f), Grad(bb, xf - 1.f, yf - 1.f), u);
    // The raw noise lies within about ±1; centre it on 0.5.
    return std::clamp((std::lerp(x1, x2, v) + 1.f) * 0.5f, 0.f, 1.f);
}

PerlinShaker* PerlinShaker::Instance() {
    // The reference yields null once its object is gone, so a later world gets a new shaker
    // instead of a stale pointer.
    if (PerlinShaker* live = instance.get()) return live;
    if (!engine::World::HasCurrent()) return nullptr;
    engine::World& world = engine::World::Current();
    engine::GameObject* go = world.CreateGameObject("PerlinShaker");
    world.DontDestroyOnLoad(go);
    instance = engine::Ref<PerlinShaker>(go->AddComponent<PerlinShaker>());
    return instance.get();
}

std::shared_ptr<engine::RoutineHandle> PerlinShaker::ShakePosition(engine::Transform* transform,
                                                                   engine::Vector3 magnetude, float duration,
                                                                   float motion, bool isSexy, bool isIgnoreTimeScale,
                                                                   EaseStyle easeStyle) {
    PerlinShaker* host = Instance();
    if (!host) return nullptr;
    return host->StartRoutine(Shake(engine::Ref<engine::Transform>(transform), magnetude, duration, motion, isSexy,
                                    isIgnoreTimeScale, easeStyle));
}

engine::Routine PerlinShaker::Shake(engine::Ref<engine::Transform> target, engine::Vector3 magnetude, float duration,
                                    float motion, bool isSexy, bool isIgnoreTimeScale, EaseStyle easeStyle) {
    const float lifeTime = duration;
    float age = duration;
    engine::Vector3 offset{};
    auto seed = [] {
        return engine::Vector2(10.f * RandomUtility::Range(-1.f, 1.f), 10.f * RandomUtility::Range(-1.f, 1.f));
    };
    // A random direction of length `motion`, drawn separately for x, y and z so that the axes do
    // not move in step.
    auto travel = [motion] {
        const float a = RandomUtility::Range(0.f, kTwoPi);
        return engine::Vector2(std::cos(a), std::sin(a)) * motion;
    };
    engine::Vector2 seedX = seed(), seedY = seed(), seedZ = seed();
    const engine::Vector2 motionVectX = travel(), motionVectY = travel(), motionVectZ = travel();

    while (true) {
        engine::Transform* t = target.get();
        // Tested before anything else in a step, so a duration of zero or less ends here and never
        // reaches the division by lifeTime. A destroyed target ends the shake without being
        // touched.
        if (!t || age <= 0.f) {
            if (t) t->SetPosition(t->position() - offset);
            co_return;
        }
        // Subtracting the last offset, rather than restoring a saved position, keeps whatever
        // other code or other shakes added in between.
        t->SetPosition(t->position() - offset);
        const float dt = isIgnoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
        age -= dt;
        // Strength is the remaining share of life times its eased value. With an easing that
        // returns its input, half way through gives 0.5 * 0.5 = 0.25.
        const float k = [&] {
            const float s = age / lifeTime;  // 1 down to 0 (a little below on the last frame)
            return s * EaseUtility::EasedLerp(0.f, 1.f, s, easeStyle);
        }();
        const float speed = dt * (isSexy ? k : 1.f);
        seedX += motionVectX * speed;
        seedY += motionVectY * speed;
        seedZ += motionVectZ * speed;
        const float nx = PerlinNoise(seedX.x, seedX.y);
        const float ny = PerlinNoise(seedY.x, seedY.y);
        const float nz = PerlinNoise(seedZ.x, seedZ.y);
        // Maps noise from [0, 1] to [-1, 1] before scaling by strength and by the axis magnitude.
        offset = {k * (2.f * nx - 1.f) * magnetude.x, k * (2.f * ny - 1.f) * magnetude.y,
                  k * (2.f * nz - 1.f) * magnetude.z};
        t->SetPosition(t->position() + offset);
        co_await engine::NextFrame{};
    }
}

}  // namespace ZelkorGames
