/*
 * Exercises the object pool through ObjectPoolManager, with a small component that counts its
 * reuse and recovery callbacks. Each test starts from a reset clock and a template made in its own
 * world, takes instances through Get, and then looks at the pool's free count, the log or the
 * active flags. Frame drives what depends on time: it moves the clock first and then ticks the
 * world.
 */
#include "framework/Utility/ObjectPool.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace ZelkorGames;

namespace {

class Note : public engine::Cloneable<Note, PoolableObject> {
public:
    int reused = 0, recovered = 0;
    void OnReUse() override { ++reused; }
    void OnRecovery() override { ++recovered; }
};

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        tpl = world.CreateTemplate("Note")->AddComponent<Note>();
    }
    PoolableObject* Get() { return ObjectPoolManager::GetObject(tpl, {}, engine::Quaternion::Identity(), nullptr); }
    void Frame(float dt) {
        engine::Time::BeginFrame(dt);
        world.Tick();
    }
    engine::World world;
    Note* tpl = nullptr;
};

}  // namespace

TEST_F(ObjectPoolTest, FirstRequestMakesAWarmPoolAndHandsOutTheOldest) {
    engine::LogCapture capture;
    PoolableObject* first = Get();
    nObjectPool* pool = ObjectPoolManager::GetObjectPool(tpl, 3);
    EXPECT_EQ(pool->poolRoot->name(), "Pool_Note_" + std::to_string(tpl->GetInstanceID()));
    // Two objects still wait after one was handed out. The child count below agrees, because the
    // one handed out no longer sits under the pool root.
    EXPECT_EQ(pool->Count(), 2);
    EXPECT_EQ(capture.Count(engine::LogLevel::Info), 1);  // the new pool, once
    EXPECT_TRUE(capture.Contains("[PoolManager][CreateNewPool] 創建新池: " + std::to_string(tpl->GetInstanceID())));
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_EQ(first->poolKey, tpl->GetInstanceID());
    EXPECT_EQ(static_cast<Note*>(first)->reused, 1);
    EXPECT_EQ(pool->poolRoot->transform()->childCount(), 2u);
}

TEST_F(ObjectPoolTest, GrowsOnDemandAndReusesFirstInFirstOut) {
    std::vector<PoolableObject*> out;
    for (int i = 0; i < 5; ++i) out.push_back(Get());
    nObjectPool* pool = ObjectPoolManager::GetObjectPool(tpl, 3);
    EXPECT_EQ(pool->Count(), 0);
    EXPECT_TRUE(pool->isReachPoolMax());
    for (auto* o : out) o->RecoverSelf();  // the pool that made it, not a new one
    EXPECT_EQ(pool->Count(), 5);
    EXPECT_EQ(ObjectPoolManager::PoolCount(), 1u);
    out[2]->RecoverSelf();  // twice: no effect
    EXPECT_EQ(pool->Count(), 5);
    // A count of 1 shows that the second RecoverSelf never reached OnRecovery.
    EXPECT_EQ(static_cast<Note*>(out[0])->recovered, 1);
    // The objects went back in the order out[0] to out[4], so a queue gives out[0] first, where a
    // stack would give out[4].
    EXPECT_EQ(Get(), out[0]);
    EXPECT_EQ(Get(), out[1]);
}

TEST_F(ObjectPoolTest, RecoveryAllWarnsForDestroyedObjectsAndDelayedRecoveryWaits) {
    engine::LogCapture capture;
    PoolableObject* a = Get();
    PoolableObject* b = Get();
    nObjectPool* pool = ObjectPoolManager::GetObjectPool(tpl, 3);
    // Destroyed while still handed out, so RecoveryAll meets an object that is gone.
    world.DestroyImmediate(a->gameObject());
    pool->RecoveryAll();
    auto warnings = capture.Texts(engine::LogLevel::Warning);
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), pool->poolRoot->name() + " 池內物件發生未回收就被刪除的情況"), 1);
    EXPECT_FALSE(b->gameObject()->activeSelf());

    PoolableObject* c = Get();
    c->RecoverSelf(0.5f);
    Frame(0.3f);
    EXPECT_TRUE(c->gameObject()->activeSelf());
    // The two frames add up to 0.6, past the delay of 0.5; the first alone reached only 0.3.
    Frame(0.3f);
    EXPECT_FALSE(c->gameObject()->activeSelf());
}
