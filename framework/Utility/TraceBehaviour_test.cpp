/*
 * Steps flights frame by frame and checks where the tracer is, when it arrives and what the end
 * callback receives. Most tests replace the random burst with a given one and switch off homing
 * and damping, so each position can be worked out by hand. StartTrace runs the first step at once,
 * and each Frame() after it runs one more pass. Arrival therefore shows as a snap in one frame and
 * a callback in the next.
 */
#include "framework/Utility/TraceBehaviour.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Screen.h"
#include "framework/Utility/CoroutineManager.h"
#include "framework/Utility/RandomUtility.h"

namespace ZelkorGames {
namespace {

// A tracer whose burst is given, so flights can be worked out by hand.
class FixedBurstTracer : public engine::Cloneable<FixedBurstTracer, TraceBehaviour> {
public:
    engine::Vector3 burst;

protected:
    // Ignores the planar flag but keeps the factor l, which the relative speed test depends on.
    engine::Vector3 Burst(float l, bool) override { return burst * l; }
};

class TraceBehaviourTest : public ::testing::Test {
protected:
    // Time, screen, routine host and random numbers are global, so each test sets them back to a
    // known state.
    void SetUp() override {
        engine::Time::Reset();
        engine::ui::Screen::Reset();
        CoroutineManager::ResetForNewWorld();
        RandomUtility::Seed(5);
    }
    void TearDown() override {
        engine::Time::Reset();
        engine::ui::Screen::Reset();
    }
    void Frame() {
        // The time step has to be set before the tick, as the routines read it while they run.
        engine::Time::BeginFrame(1.f / 60.f);
        world.Tick();
    }
    // No homing and no damping: the tracer moves by its burst every frame.
    FixedBurstTracer* Drifter(engine::Vector3 from, engine::Vector3 burst, float destroyRange) {
        auto* t = world.CreateGameObject("coin")->AddComponent<FixedBurstTracer>();
        t->transform()->SetPosition(from);
        t->burst = burst;
        // Zero acceleration adds nothing to the speed, and zero smoothing multiplies it by 1
        // whatever the time step.
        t->acc = t->acc_ad = 0.f;
        t->smoothFactor = 0.f;
        t->destroyRange = destroyRange;
        return t;
    }
    TraceBehaviour::OnEnd Record() {
        return [this](engine::GameObject* go, engine::Vector3 at) {
            ++ends;
            endedObject = go;
            endedAt = at;
        };
    }
    static void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps = 1e-4f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }

    engine::World world;
    int ends = 0;
    engine::GameObject* endedObject = nullptr;
    engine::Vector3 endedAt;
};

TEST_F(TraceBehaviourTest, FirstStepWithinItsOwnSpeedArrivesOnTheSecondAndReportsAFrameLater) {
    auto* t = Drifter({0, 0, 0}, {2, 0, 0}, 0.5f);
    ASSERT_NE(t->StartTrace(engine::Vector3(1, 0, 0), Record(), false), nullptr);
    ExpectNear(t->transform()->position(), {2, 0, 0});  // the first step ran at once
    // The first step started at distance 1 with a speed of 2, so this pass counts as arrival and
    // snaps back from x = 2 to x = 1.
    Frame();
    EXPECT_EQ(t->transform()->position(), engine::Vector3(1, 0, 0));
    EXPECT_EQ(ends, 0);
    Frame();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(endedObject, t->gameObject());
    EXPECT_EQ(endedAt, engine::Vector3(1, 0, 0));
    // One more frame shows that the callback does not fire again.
    Frame();
    EXPECT_EQ(ends, 1);
}

TEST_F(TraceBehaviourTest, PassingTheTargetSidewaysSnapsOnlyWhenClose) {
    // From (-0.5, 3) by (0.6, -1) a frame: (0.1, 2) at once, then (0.7, 1) with the target passed in x at a
    // distance of 2.0025.
    auto* near = Drifter({-0.5f, 3, 0}, {0.6f, -1, 0}, 2.5f);
    near->StartTrace(engine::Vector3(0, 0, 0), Record(), false);
    ExpectNear(near->transform()->position(), {0.1f, 2, 0});
    // The tracer started right-facing with delta x 0.5 and now has -0.1. The distance 2.0025 is
    // within 2.5, so it snaps in this same frame.
    Frame();
    EXPECT_EQ(near->transform()->position(), engine::Vector3(0, 0, 0));
    Frame();
    EXPECT_EQ(ends, 1);

    auto* far = Drifter({-0.5f, 3, 0}, {0.6f, -1, 0}, 1.9f);
    far->StartTrace(engine::Vector3(0, 0, 0), Record(), false);
    Frame();
    ExpectNear(far->transform()->position(), {0.7f, 1, 0});  // turned its side, flies on
    // The arrival check still sees the 2.0025 measured before the last step, which is above 1.9,
    // so the tracer moves once more. The distance measured in this pass is about 1.22, which ends
    // the flight in the next one.
    Frame();
    ExpectNear(far->transform()->position(), {1.3f, 0, 0});
    Frame();  // now nearer than destroyRange
    EXPECT_EQ(far->transform()->position(), engine::Vector3(0, 0, 0));
    Frame();
    EXPECT_EQ(ends, 2);
}

TEST_F(TraceBehaviourTest, RelativeSpeedScalesWithTheScreenHeight) {
    // The height, 100, is the factor; the width of 50 must not matter.
    engine::ui::Screen::SetResolution(50, 100);
    auto* t = Drifter({0, 0, 0}, {0.01f, 0, 0}, 0.005f);
    t->acc = 0.02f;
    t->StartTrace(engine::Vector3(5, 0, 0), Record(), true);
    EXPECT_FLOAT_EQ(t->currentAcc, 2.f);
    // The burst is 0.01 * 100 a frame; the first step runs in the starting frame, whose time step is 0 here.
    ExpectNear(t->transform()->position(), {1.f, 0, 0});
    Frame();  // homing adds 2 * (1/60) now
    ExpectNear(t->transform()->position(), {2.f + 2.f / 60.f, 0, 0});
}

TEST_F(TraceBehaviourTest, HomesInFromARandomBurstAndStaysInItsPlane) {
    auto* t = world.CreateGameObject("coin")->AddComponent<TraceBehaviour>();
    t->transform()->SetPosition({0, 0, 2});
    t->explodeForceRandomRange = {0.05f, 0.1f};
    t->acc = 0.5f;
    t->acc_ad = 2.f;
    t->is2D = true;
    t->StartTrace(engine::Vector3(3, 4, 2), Record(), false);
    int frames = 0;
    // The frame limit makes a flight that never arrives fail the test instead of hanging it.
    while (ends == 0 && frames < 600) {
        Frame();
        ++frames;
        // The target lies at z = 2 as well, so neither the flight nor the final snap may change
        // the depth.
        EXPECT_FLOAT_EQ(t->transform()->position().z, 2.f);
    }
    EXPECT_EQ(ends, 1);
    EXPECT_LT(frames, 600);
    EXPECT_EQ(t->transform()->position(), engine::Vector3(3, 4, 2));
    EXPECT_EQ(endedAt, engine::Vector3(3, 4, 2));
}

TEST_F(TraceBehaviourTest, FollowsAMovingTransformAndStopsWhenItIsGone) {
    auto* goal = world.CreateGameObject("bar")->transform();
    goal->SetPosition({5, 0, 0});
    auto* t = Drifter({0, 0, 0}, {0, 0, 0}, 0.5f);
    t->acc = 30.f;
    t->StartTrace(goal, Record());
    for (int i = 0; i < 300 && ends == 0; ++i) {
        // The goal moves before the frame runs, so the tracer chases a new position on each pass.
        goal->Translate({0, 0.01f, 0});
        Frame();
    }
    ASSERT_EQ(ends, 1);
    // The goal only moves in y, so x must match exactly after the snap.
    EXPECT_EQ(endedAt.x, 5.f);
    EXPECT_GT(endedAt.y, 0.f);

    auto* lost = world.CreateGameObject("lost")->transform();
    lost->SetPosition({100, 0, 0});
    auto* u = Drifter({0, 0, 0}, {0, 0, 0}, 0.5f);
    u->acc = 1.f;
    u->StartTrace(lost, Record());
    Frame();
    // At 100 units away the tracer is nowhere near arriving, so the flight can only end through
    // the loss of its target.
    world.Destroy(lost->gameObject());
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(endedAt, engine::Vector3(100, 0, 0));  // where it last saw the target
}

TEST_F(TraceBehaviourTest, APooledCoinGoesBackFromItsEndCallbackAndADestroyedOneJustStops) {
    auto* tpl = world.CreateTemplate("Coin")->AddComponent<FixedBurstTracer>();
    tpl->burst = {1, 0, 0};
    auto* coin = ObjectPoolManager::GetObject<FixedBurstTracer>(tpl, {0, 0, 0}, engine::Quaternion::Identity(), nullptr);
    ASSERT_NE(coin, nullptr);
    // The callback finds the component by its base type and returns the object to the pool, which
    // is the job the flight leaves to it.
    coin->StartTrace(engine::Vector3(0.5f, 0, 0), [](engine::GameObject* go, engine::Vector3) {
        go->GetComponent<PoolableObject>()->RecoverSelf();
    }, false);
    // The first step of 1 exceeds the distance of 0.5, so the snap comes in the first frame and
    // the callback in the second; the others are spare.
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    EXPECT_EQ(ObjectPoolManager::GetObjectPool(tpl, 3)->UsingCount(), 0u);

    auto* doomed = Drifter({0, 0, 0}, {0.1f, 0, 0}, 0.5f);
    doomed->StartTrace(engine::Vector3(50, 0, 0), Record(), false);
    Frame();
    world.Destroy(doomed->gameObject());
    for (int i = 0; i < 3; ++i) Frame();
    // The coin above used its own callback, so ends counts the destroyed tracer alone, whose
    // routine stops without reporting.
    EXPECT_EQ(ends, 0);
}

}  // namespace
}  // namespace ZelkorGames
