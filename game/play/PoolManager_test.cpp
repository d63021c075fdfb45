/*
 * Runs a PoolManager in a small world with one camera and one template, and checks the turn order
 * of the copies, the switch-off behind the camera and the errors for keys without copies. The
 * fixture ticks one frame before each test body, after which the manager is expected to hold the
 * camera. Further frames run where a test calls Frame, so camera moves take effect there.
 */
#include "game/play/PoolManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/core/World.h"

using engine::Vector3;

namespace {

class PoolManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::GameObject* camObject = world.CreateGameObject("Main Camera");
        camObject->SetTag("MainCamera");
        camera = camObject->AddComponent<engine::Camera>();
        // Set before the manager exists and before the first frame, since the manager reads the
        // main camera once, in its Start.
        engine::Camera::SetMain(camera);
        pools = PoolManager::Create(world);
        tile = world.CreateTemplate("Tile");
        Frame();
    }
    // The main camera is set outside the fixture's own members, so it is cleared while the world
    // holding that camera still exists.
    void TearDown() override { engine::Camera::SetMain(nullptr); }
    void Frame() {
        engine::Time::BeginFrame(1.f / 60.f);
        world.Tick();
    }
    engine::World world;
    engine::Camera* camera = nullptr;
    PoolManager* pools = nullptr;
    engine::GameObject* tile = nullptr;
};

}  // namespace

TEST_F(PoolManagerTest, CopiesAreHandedOutInTurnWhetherOrNotTheyAreStillInView) {
    EXPECT_EQ(PoolManager::Instance.get(), pools);
    EXPECT_EQ(pools->cam.get(), camera);
    pools->CreatePool(tile, 2);
    pools->CreatePool(tile, 5);  // once per template
    const auto& queue = pools->pool.at(tile->GetInstanceID());
    ASSERT_EQ(queue.size(), 2u);
    // Both pointers are taken before the first Reuse, as each call rotates the queue and changes
    // what queue[0] means.
    engine::GameObject* first = queue[0].get();
    engine::GameObject* second = queue[1].get();
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());

    struct Case {
        float z;
        engine::GameObject* copy;
    };
    // Three placements over two copies: the order goes first, second, then first again. That
    // leaves second at the front for the call without a place.
    const Case laid[] = {{0.f, first}, {50.f, second}, {100.f, first}};
    for (const Case& c : laid) {
        engine::GameObject* got = pools->Reuse(tile->GetInstanceID(), {0.f, 0.f, c.z}, engine::Quaternion::Identity());
        EXPECT_EQ(got, c.copy) << c.z;
        EXPECT_TRUE(got->activeSelf()) << c.z;
        EXPECT_EQ(got->transform()->position(), (Vector3{0.f, 0.f, c.z})) << c.z;
    }
    // The third tile took the first copy away from its place.
    EXPECT_EQ(first->transform()->position().z, 100.f);
    // Without a place the copy stays where it was.
    engine::GameObject* got = pools->Reuse(tile->GetInstanceID());
    EXPECT_EQ(got, second);
    EXPECT_EQ(got->transform()->position().z, 50.f);
}

TEST_F(PoolManagerTest, ACopyTheCameraHasPassedIsSwitchedOffAndComesBackInItsTurn) {
    pools->CreatePool(tile, 2);
    const int key = tile->GetInstanceID();
    engine::GameObject* a = pools->Reuse(key, {0.f, 0.f, 0.f}, engine::Quaternion::Identity());
    engine::GameObject* b = pools->Reuse(key, {0.f, 0.f, 50.f}, engine::Quaternion::Identity());
    struct Case {
        float cameraZ;
        bool aOn, bOn;
    };
    // The limit is each copy's z plus 25: a at 0 stays on at 25 and is off at 26, b at 50 lasts up
    // to 75 and is off at 76.
    const Case cases[] = {{25.f, true, true}, {26.f, false, true}, {76.f, false, false}};
    for (const Case& c : cases) {
        camera->transform()->SetPosition({0.f, 0.f, c.cameraZ});
        Frame();
        EXPECT_EQ(a->activeSelf(), c.aOn) << c.cameraZ;
        EXPECT_EQ(b->activeSelf(), c.bOn) << c.cameraZ;
    }
    EXPECT_EQ(pools->pool.at(key).size(), 2u);
    // The two earlier calls brought the queue full circle, so a is in front again. At z 100 it
    // lies ahead of the camera at 76, and the next frame leaves it on.
    EXPECT_EQ(pools->Reuse(key, {0.f, 0.f, 100.f}, engine::Quaternion::Identity()), a);
    Frame();
    EXPECT_TRUE(a->activeSelf());
}

TEST_F(PoolManagerTest, AKeyWithoutCopiesFails) {
    EXPECT_THROW(pools->Reuse(12345), std::out_of_range);
    engine::GameObject* empty = world.CreateTemplate("Empty");
    // A zero count makes a pool with an empty queue, so the throw comes from the empty check and
    // not from a missing key.
    pools->CreatePool(empty, 0);
    EXPECT_THROW(pools->Reuse(empty->GetInstanceID()), std::out_of_range);
    // Copies destroyed with their scene leave the turn.
    pools->CreatePool(tile, 2);
    engine::GameObject* a = pools->Reuse(tile->GetInstanceID());
    // After one Reuse the queue is the other copy, then a, so the front is the one not yet handed
    // out. Destroying it makes the next call drop it and return a, the single copy left.
    world.DestroyImmediate(pools->pool.at(tile->GetInstanceID()).front().get());
    EXPECT_EQ(pools->Reuse(tile->GetInstanceID()), a);
    EXPECT_EQ(pools->pool.at(tile->GetInstanceID()).size(), 1u);
}
