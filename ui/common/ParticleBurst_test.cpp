/*
 * Checks that each play of a particle system sends out a burst of sparks, by stepping frames by
 * hand and reading the mesh they leave. Frame sets the time, ticks the world and rebuilds the
 * mesh, in that order, so that counts and vertices belong to the same moment. Shape reduces the
 * mesh to a mean distance and a peak alpha, which the test compares early and late in the flight.
 */
#include "ui/common/UI_ParticleBurst.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"

namespace {

class ParticleBurstTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* canvas = world.CreateGameObject("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        engine::GameObject* go = world.CreateGameObject("Burst", canvas->transform());
        engine::ui::EnsureRectTransform(*go);
        source = go->AddComponent<engine::ParticleSystem>();
        source->startColor = {1.f, 0.8f, 0.3f, 1.f};
        // A play before the burst wakes is not one it shows.
        source->Play();
        burst = go->AddComponent<UI_ParticleBurst>();
        Frame(0.f);
    }
    // The registry is static, so entries from this world would otherwise outlive it.
    void TearDown() override { engine::ui::CanvasUpdateRegistry::Clear(); }
    void Frame(float dt) {
        engine::Time::BeginFrame(dt);
        world.Tick();
        burst->Rebuild();
    }
    // Mean distance of the sparks' centres from the object's place, and the largest vertex alpha.
    std::pair<float, int> Shape() const {
        const auto& mesh = burst->mesh();
        float distance = 0.f;
        int alpha = 0;
        // Each spark is four vertices, and the midpoint of the opposite corners 0 and 2 is its
        // centre.
        for (std::size_t i = 0; i + 3 < mesh.size(); i += 4) {
            const engine::Vector3 c = (mesh[i].position + mesh[i + 2].position) * 0.5f;
            distance += std::sqrt(c.x * c.x + c.y * c.y);
            alpha = std::max<int>(alpha, mesh[i].color.a);
        }
        // An empty mesh gives distance 0 instead of a division by zero.
        return {mesh.empty() ? 0.f : distance / static_cast<float>(mesh.size() / 4), alpha};
    }

    engine::World world;
    engine::ParticleSystem* source = nullptr;
    UI_ParticleBurst* burst = nullptr;
};

TEST_F(ParticleBurstTest, EachPlayBurstsSparksThatFlyOutFadeAndAreGone) {
    EXPECT_EQ(burst->aliveCount(), 0);
    EXPECT_TRUE(burst->mesh().empty());
    source->Play();
    Frame(1.f / 60.f);
    ASSERT_EQ(burst->aliveCount(), burst->count);
    EXPECT_EQ(burst->mesh().size(), 4u * static_cast<std::size_t>(burst->count));
    EXPECT_EQ(burst->mesh().front().color.r, 255);  // the particle system's start colour
    // The start colour's green of 0.8 times 255.
    EXPECT_EQ(burst->mesh().front().color.g, 204);
    const auto [near, bright] = Shape();
    // Twelve frames are 0.2 s, long enough to fly and fade but not to die.
    for (int i = 0; i < 12; ++i) Frame(1.f / 60.f);
    const auto [far, dim] = Shape();
    EXPECT_GT(far, near + 40.f);
    EXPECT_LT(dim, bright);
    // A second play while the first flies adds its own sparks.
    source->Play();
    Frame(1.f / 60.f);
    // Exactly double also shows that no spark of the first burst has died yet.
    EXPECT_EQ(burst->aliveCount(), 2 * burst->count);
    // Gone after the longest life.
    for (int i = 0; i < 40; ++i) Frame(1.f / 60.f);
    EXPECT_EQ(burst->aliveCount(), 0);
    EXPECT_TRUE(burst->mesh().empty());
}

}  // namespace
