/*
 * Steps the two turning components by hand with chosen frame times, so the expected angles can be
 * worked out exactly. The movement tests set fields, move the transform and compare the resulting
 * rotation through AngleBetween. The last test does the same for the steady spin, composing two
 * steps into one turn.
 */
#include "game/play/RotateByMovement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "game/play/RotateOverTime.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// Degrees between two rotations.
float AngleBetween(Quaternion a, Quaternion b) {
    // The turn that leads from a to b; its vector part has the length of the sine of half the
    // angle.
    const Quaternion d = a.Inverse() * b;
    const float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A quaternion and its negative are the same rotation, so the absolute w gives the shorter
    // way, from 0 to 180 degrees. For a quarter turn both arguments are about 0.707, which gives 2
    // * 45 = 90.
    return 2.f * std::atan2(s, std::abs(d.w)) * 57.2957795f;
}

}  // namespace

TEST(RotateByMovementTest, TheTiltFadesByTheDampingPerSixtiethOfASecond) {
    engine::World world;
    auto* tilt = world.CreateGameObject("board")->AddComponent<RotateByMovement>();
    struct Case {
        float dt;
        float left;
    };
    // The object stands still, so only the damping acts: 10 * 0.8 = 8, 10 * 0.8 * 0.8 = 6.4, and
    // no time keeps all 10.
    const Case cases[] = {{1.f / 60.f, 8.f}, {1.f / 30.f, 6.4f}, {0.f, 10.f}};
    for (const Case& c : cases) {
        tilt->r = {10.f, -10.f, 5.f};
        tilt->Step(c.dt, c.dt);
        EXPECT_NEAR(tilt->r.x, c.left, 1e-4f) << c.dt;
        EXPECT_NEAR(tilt->r.y, -c.left, 1e-4f) << c.dt;
        EXPECT_NEAR(tilt->r.z, c.left / 2.f, 1e-4f) << c.dt;
    }
}

TEST(RotateByMovementTest, MovementAlongXTurnsAboutYAndAlongYAboutX) {
    struct Case {
        const char* name;
        Vector3 move;
        Vector3 scale;
        Quaternion aim;
    };
    // The roll case gives (1 - 0.5) * 10 = 5 degrees.
    const Case cases[] = {
        {"x turns about y", {1.f, 0.f, 0.f}, {10.f, 0.f, 0.f}, Quaternion::Euler(0.f, 10.f, 0.f)},
        {"y turns about x", {0.f, 1.f, 0.f}, {0.f, 10.f, 0.f}, Quaternion::Euler(10.f, 0.f, 0.f)},
        {"x minus y rolls", {1.f, 0.5f, 0.f}, {0.f, 0.f, 10.f}, Quaternion::Euler(0.f, 0.f, 5.f)},
        {"depth does nothing", {0.f, 0.f, 3.f}, {10.f, 10.f, 10.f}, Quaternion::Identity()},
    };
    for (const Case& c : cases) {
        engine::World world;
        engine::GameObject* go = world.CreateGameObject(c.name);
        auto* tilt = go->AddComponent<RotateByMovement>();
        tilt->rotateScale = c.scale;
        // Without fading, the tilt of the first step is still the full aim in the second one.
        tilt->damping = 1.f;
        tilt->lerpParam = 0.f;  // turn all the way at once
        go->transform()->Translate(c.move);
        tilt->Step(1.f / 60.f, 1.f / 60.f);
        EXPECT_LT(AngleBetween(go->transform()->rotation(), c.aim), 0.01f) << c.name;
        EXPECT_EQ(tilt->lastPos, go->transform()->position()) << c.name;

        // The default share turns half the way per sixtieth of a second.
        go->transform()->SetRotation(Quaternion::Identity());
        tilt->lerpParam = 0.5f;
        // The first step caught lastPos up with the object, so this one adds no tilt and only
        // turns towards the old aim.
        tilt->Step(1.f / 60.f, 1.f / 60.f);
        EXPECT_NEAR(AngleBetween(go->transform()->rotation(), Quaternion::Identity()),
                    AngleBetween(c.aim, Quaternion::Identity()) / 2.f, 0.01f)
            << c.name;
    }
}

TEST(RotateOverTimeTest, TurnsInItsOwnSpaceByTheFrameTime) {
    engine::World world;
    engine::GameObject* go = world.CreateGameObject("ring");
    go->transform()->SetLocalRotation(Quaternion::Euler(90.f, 0.f, 0.f));
    auto* spin = go->AddComponent<RotateOverTime>();
    spin->localRotateSpeedAxis = {0.f, 90.f, 0.f};
    spin->Step(0.25f);
    spin->Step(0.25f);
    // Two steps of 90 * 0.25 = 22.5 degrees about the same local axis add up to 45. The order of
    // the product matters: the spin goes on the right, after the pitch.
    const Quaternion expected = Quaternion::Euler(90.f, 0.f, 0.f) * Quaternion::Euler(0.f, 45.f, 0.f);
    EXPECT_LT(AngleBetween(go->transform()->localRotation(), expected), 0.01f);
    spin->Step(0.f);
    EXPECT_LT(AngleBetween(go->transform()->localRotation(), expected), 0.01f);
}
