/*
 * Builds a three-by-three grid of hints around the origin, with a rider and a controller, and
 * checks how the hints answer when the rider moves. Hint i stands at (i % 3 - 1, i / 3 - 1), so
 * hint 0 is at (-1, -1), hint 4 in the centre and hint 8 at (1, 1). Tests move transforms and read
 * the hints directly. The colour written to the sprite and the end of the start animation are
 * checked after frames, each made by Time::BeginFrame followed by World::Tick.
 */
#include "game/play/GridHint.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

class GridHintTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        rider = world.CreateGameObject("rider")->transform();
        controllerObject = world.CreateGameObject("grid");
        // The controller stays inactive until its player and all nine hints are set, so whatever
        // it does on activation finds the grid complete.
        controllerObject->SetActive(false);
        controller = controllerObject->AddComponent<GridHintController>();
        controller->player = engine::Ref<engine::Component>(rider);
        for (int i = 0; i < 9; ++i) {
            auto* go = world.CreateGameObject("hint" + std::to_string(i));
            go->transform()->SetPosition({static_cast<float>(i % 3 - 1), static_cast<float>(i / 3 - 1), 0.f});
            go->AddComponent<engine::SpriteRenderer>();
            auto* hint = go->AddComponent<GridHint>();
            hint->hintPar = engine::Ref<engine::ParticleSystem>(go->AddComponent<engine::ParticleSystem>());
            hint->nearColor = {1.f, 0.f, 0.f, 1.f};
            hint->farColor = {0.f, 0.f, 1.f, 1.f};
            hint->farDistance = 2.f;
            controller->gridHints[static_cast<std::size_t>(i)] = engine::Ref<GridHint>(hint);
        }
        controllerObject->SetActive(true);
    }
    GridHint& Hint(int i) { return *controller->gridHints[static_cast<std::size_t>(i)]; }
    engine::World world;
    engine::Transform* rider = nullptr;
    engine::GameObject* controllerObject = nullptr;
    GridHintController* controller = nullptr;
};

}  // namespace

// Colours run from red at distance 0 to blue at farDistance, which is 2 here. With the rider on
// hint 8, hint 0 is about 2.83 away and fully blue; one unit away gives 1 / 2, half red and half
// blue.
TEST_F(GridHintTest, TintFollowsTheDistanceToTheRider) {
    rider->SetPosition({1.f, 1.f, 0.f});  // on hint 8
    EXPECT_EQ(Hint(8).CurrentColor(), (engine::Color{1.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(Hint(0).CurrentColor(), (engine::Color{0.f, 0.f, 1.f, 1.f}));  // beyond farDistance
    rider->SetPosition({0.f, 1.f, 0.f});  // one away from hint 8: halfway
    engine::Color half = Hint(8).CurrentColor();
    EXPECT_FLOAT_EQ(half.r, 0.5f);
    EXPECT_FLOAT_EQ(half.b, 0.5f);
    Hint(8).SetVisible(false);
    EXPECT_EQ(Hint(8).CurrentColor(), (engine::Color{0.f, 0.f, 0.f, 0.f}));
    // Without a rider there is no distance to measure, and the far colour is expected.
    Hint(3).player.reset();
    EXPECT_EQ(Hint(3).CurrentColor(), Hint(3).farColor);
    // The frame shows that the hidden hint's clear colour also reaches its sprite renderer.
    engine::Time::BeginFrame(0.016f);
    world.Tick();
    EXPECT_EQ(Hint(8).GetComponent<engine::SpriteRenderer>()->color, (engine::Color{0.f, 0.f, 0.f, 0.f}));
}

// The hint keeps world positions between frames: every change of the hint, the rider or an ancestor of
// either is still seen at once.
TEST_F(GridHintTest, TheDistanceFollowsEveryMoveOfTheHintTheRiderAndTheirParents) {
    engine::Transform* rig = world.CreateGameObject("rig")->transform();
    engine::Transform* seat = world.CreateGameObject("seat")->transform();
    engine::Transform* other = world.CreateGameObject("other")->transform();
    engine::Transform* hint = Hint(4).transform();
    hint->SetParent(rig);
    rider->SetParent(seat);
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The steps build on one another. While the hint sits at the rig's origin, turning and growing
    // the rig leave its position alone; both count once the hint gets the local offset (1, 1, 0),
    // which the doubled scale puts about 2.83 from the rig.
    const std::vector<Step> steps = {
        {"nothing", [] {}},
        {"the rider", [&] { rider->SetLocalPosition({0.5f, 0.f, 0.f}); }},
        {"the rider's parent", [&] { seat->SetLocalPosition({0.f, 2.f, 1.f}); }},
        {"the hint's parent moves", [&] { rig->SetLocalPosition({-1.f, 0.f, 3.f}); }},
        {"the hint's parent turns", [&] { rig->SetLocalRotation(engine::Quaternion::Euler({0.f, 0.f, 90.f})); }},
        {"the hint's parent grows", [&] { rig->SetLocalScale({2.f, 2.f, 2.f}); }},
        {"the hint itself", [&] { hint->SetLocalPosition({1.f, 1.f, 0.f}); }},
        {"the hint under another parent", [&] { hint->SetParent(other, false); }},
        {"the new parent", [&] { other->SetLocalPosition({4.f, 0.f, 0.f}); }},
        {"the old parent (no longer one)", [&] { rig->SetLocalPosition({9.f, 9.f, 9.f}); }},
        {"the rider out of its parent", [&] { rider->SetParent(nullptr, false); }},
    };
    // Reading the distance after each step, the first changing nothing, means the next change
    // meets positions that were already kept.
    for (const Step& step : steps) {
        step.change();
        EXPECT_FLOAT_EQ(Hint(4).DistanceToPlayer(), engine::Vector3::Distance(hint->position(), rider->position()))
            << step.name;
    }
}

TEST_F(GridHintTest, ControllerShowsTheNearestPlacesAndPlaysParticlesAndTheStartAnimation) {
    rider->SetPosition({-1.f, -1.f, 0.f});
    controller->SetHintColor({}, {});
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Hint(i).isVisible, i == 0) << i;
    controller->SetGridsVisible(true);
    EXPECT_TRUE(Hint(5).isVisible);
    controller->PlayGridHintParticle(4);
    controller->PlayGridHintParticle(42);  // outside the grid: nothing
    EXPECT_EQ(Hint(4).hintPar->playCount(), 1);
    auto anim = controller->PlayStartAnim();
    EXPECT_FLOAT_EQ(Hint(0).transform()->localScale().x, 5.f);
    // 130 frames of 1/60 s are about 2.17 s, enough for the start animation to finish and leave
    // the scale at 0.5.
    for (int i = 0; i < 130; ++i) {
        engine::Time::BeginFrame(1.f / 60.f);
        world.Tick();
    }
    EXPECT_FALSE(anim->IsRunning());
    EXPECT_FLOAT_EQ(Hint(0).transform()->localScale().x, 0.5f);
}
