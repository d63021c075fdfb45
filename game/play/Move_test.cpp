/*
 * Drives the two movers through a world ticked at a fixed 1/60 s step and checks what they leave
 * behind. Tile laying is observed in two ways: through prevRand, which holds the instance ID of
 * the template last laid, and through the active copies in the pools. The way point tests read the
 * mover's index, position and rotation after each run of frames.
 */
#include "game/play/Move.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/play/Move1.h"
#include "game/play/PoolManager.h"

using engine::Vector3;

namespace {

// Gives each test a fresh world with a pool manager already in it, so no copies carry over from
// one test to another.
class MoveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is static state shared by all tests, so it is set back before the first frame.
        engine::Time::Reset();
        pools = PoolManager::Create(world);
    }
    void Frame() {
        engine::Time::BeginFrame(1.f / 60.f);
        world.Tick();
    }
    // The copy laid at depth z (active), or null.
    engine::GameObject* CopyAt(float z) {
        // Comparing depths exactly works because the tests ask for multiples of 50, which a float
        // holds without rounding. Inactive copies are passed over, so null can also mean that a
        // copy lies there switched off.
        for (auto& [key, queue] : pools->pool)
            for (auto& copy : queue)
                if (copy && copy->activeSelf() && copy->transform()->position().z == z) return copy.get();
        return nullptr;
    }
    engine::World world;
    PoolManager* pools = nullptr;
};

}  // namespace

TEST_F(MoveTest, TwoTemplatesAlternateStrictlyAndOneIsLaidEveryTime) {
    struct Case {
        const char* name;
        int templates;
        std::uint32_t seed;
    };
    const Case cases[] = {{"two, seed 1", 2, 1}, {"two, seed 7", 2, 7}, {"one", 1, 3}, {"three", 3, 5}};
    for (const Case& c : cases) {
        std::vector<engine::GameObject*> tiles;
        auto* move = world.CreateGameObject(c.name)->AddComponent<Move>();
        move->seed = c.seed;
        for (int i = 0; i < c.templates; ++i) {
            tiles.push_back(world.CreateTemplate("Tile" + std::to_string(i)));
            move->Tiles.emplace_back(tiles.back());
        }
        move->starTiles = 0;
        Frame();
        // Read after the first frame, so the distance checked below comes from the twelve LayTile
        // calls alone.
        const float before = move->zPos;
        std::vector<int> laid;
        for (int i = 0; i < 12; ++i) {
            move->LayTile();
            laid.push_back(move->prevRand);
        }
        // Starts at 1 because each tile is compared with the one before it.
        for (std::size_t i = 1; i < laid.size(); ++i) {
            if (c.templates == 1) {
                EXPECT_EQ(laid[i], tiles[0]->GetInstanceID()) << c.name;
            } else {
                EXPECT_NE(laid[i], laid[i - 1]) << c.name << " tile " << i;
            }
            if (c.templates == 2) {
                // With two templates, no repeats means strict alternation: tile 5 must match tile
                // 1, and tile 6 must match tile 0.
                EXPECT_EQ(laid[i], laid[i % 2]) << c.name << " tile " << i;
            }
        }
        // Each tile is 50 deep, so twelve move the laying depth on by 600, whichever templates
        // were picked.
        EXPECT_EQ(move->zPos - before, 12 * 50.f) << c.name;
        world.Destroy(move->gameObject());
        Frame();
    }
}

TEST_F(MoveTest, TheSameSeedLaysTheSameRunway) {
    std::vector<engine::GameObject*> tiles;
    for (int i = 0; i < 4; ++i) tiles.push_back(world.CreateTemplate("Tile" + std::to_string(i)));
    // Both runs use the same templates, so the instance IDs they return can be compared directly.
    auto lay = [&](std::uint32_t seed) {
        auto* move = world.CreateGameObject("runway")->AddComponent<Move>();
        for (auto* t : tiles) move->Tiles.emplace_back(t);
        move->seed = seed;
        move->starTiles = 0;
        Frame();
        std::vector<int> laid;
        for (int i = 0; i < 20; ++i) {
            move->LayTile();
            laid.push_back(move->prevRand);
        }
        world.Destroy(move->gameObject());
        return laid;
    };
    EXPECT_EQ(lay(9), lay(9));
}

TEST_F(MoveTest, TheMoverLaysTilesAheadAsItDrivesForward) {
    engine::GameObject* tile = world.CreateTemplate("Tile");
    auto* move = world.CreateGameObject("rig")->AddComponent<Move>();
    move->Tiles.emplace_back(tile);
    move->speed = 60.f;  // one unit a frame
    Frame();
    // Two tiles at start, at 0 and 50.
    EXPECT_NE(CopyAt(0.f), nullptr);
    EXPECT_NE(CopyAt(50.f), nullptr);
    EXPECT_EQ(move->zPos, 100.f);
    EXPECT_NEAR(move->transform()->position().z, 1.f, 1e-4f);
    // With the first frame this makes 61 frames at one unit each. The mover passes 0 and 50, so
    // two more tiles are laid and zPos goes from 100 to 200.
    for (int f = 0; f < 60; ++f) Frame();
    // Past depth 0 the next tile lay at 100 (the pool's first copy again), past 50 the next at 150.
    EXPECT_NE(CopyAt(100.f), nullptr);
    EXPECT_NE(CopyAt(150.f), nullptr);
    EXPECT_EQ(CopyAt(0.f), nullptr);
    EXPECT_EQ(move->zPos, 200.f);
    EXPECT_NEAR(move->transform()->position().z, 61.f, 1e-3f);
}

TEST_F(MoveTest, WithoutTemplatesNothingIsLaidAndTheMoverStillDrives) {
    engine::LogCapture log;
    auto* move = world.CreateGameObject("rig")->AddComponent<Move>();
    move->speed = 60.f;
    Frame();
    Frame();
    EXPECT_EQ(move->zPos, 0.f);
    EXPECT_NEAR(move->transform()->position().z, 2.f, 1e-4f);
    // Two frames ran but one warning is expected: the lack of templates must not be reported every
    // frame.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(MoveTest, WayPointsAreVisitedInALoop) {
    auto* mover = world.CreateGameObject("drone")->AddComponent<Move1>();
    mover->points = {{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {1.f, 1.f, 0.f}};
    mover->orients = {{0.f, 0.f, 0.f}, {0.f, 90.f, 0.f}, {0.f, 180.f, 0.f}};
    // A squared 0.25 means a way point is reached within 0.5 units. At one percent a frame, a leg
    // of length 1 takes about 69 frames (0.99^69 is just under 0.5), so 2000 frames leave ample
    // room for seven changes.
    mover->accuracy = 0.25f;
    std::vector<int> visited;
    int last = -1;
    for (int f = 0; f < 2000; ++f) {
        Frame();
        if (mover->indexp != last) visited.push_back(last = mover->indexp);
    }
    // After the last way point the loop starts again at the first, and goes on.
    ASSERT_GE(visited.size(), 7u);
    // The mover starts on way point 0, so the first frame already moves on and the expected run is
    // 1, 2, 0, 1, 2, 0, 1.
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(visited[i], static_cast<int>((i + 1) % 3)) << i;
    EXPECT_EQ(mover->indexo, mover->indexp);
    EXPECT_EQ(mover->targetOr, mover->orients[static_cast<std::size_t>(mover->indexo)]);
    EXPECT_TRUE(mover->V3Equal({0.f, 0.f, 0.f}, {0.4f, 0.f, 0.f}));
    // The comparison is strict: 0.4 squared is 0.16 and passes, while 0.5 squared equals the
    // threshold of 0.25 and fails.
    EXPECT_FALSE(mover->V3Equal({0.f, 0.f, 0.f}, {0.5f, 0.f, 0.f}));
}

TEST_F(MoveTest, EachFrameCoversOnePercentOfTheWay) {
    auto* mover = world.CreateGameObject("drone")->AddComponent<Move1>();
    mover->points = {{10.f, 0.f, 0.f}};
    mover->orients = {{0.f, 90.f, 0.f}};
    Frame();
    EXPECT_NEAR(mover->transform()->position().x, 0.1f, 1e-5f);
    Frame();
    // The second step is one percent of the remaining 9.9, not of the full 10.
    EXPECT_NEAR(mover->transform()->position().x, 0.1f + 0.099f, 1e-5f);
    EXPECT_GT(mover->transform()->rotation().y, 0.f);
}

TEST_F(MoveTest, WayPointsWithoutAnAngleEachAreRefused) {
    engine::LogCapture log;
    auto* mover = world.CreateGameObject("drone")->AddComponent<Move1>();
    mover->points = {{1.f, 0.f, 0.f}, {2.f, 0.f, 0.f}};
    mover->orients = {{0.f, 0.f, 0.f}};
    Frame();
    Frame();
    // Update returns before touching the transform, so the object stays at the origin although way
    // points exist.
    EXPECT_EQ(mover->transform()->position(), Vector3{});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "needs a way point and an angle for each way point"));
}
