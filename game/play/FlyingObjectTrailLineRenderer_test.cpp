/*
 * Calls Step by hand, one call per frame, and checks the trail's points, its length limit, the
 * ribbon mesh built from it and the independence of a copied object. Expected heights are compared
 * exactly, while lengths and mesh positions get a small tolerance.
 */
#include "game/play/FlyingObjectTrailLineRenderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"

using engine::Vector3;

namespace {

// GoogleTest makes a new fixture for each test, so each one starts with its own world and a trail
// at its default settings.
class TrailTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        object = world.CreateGameObject("Coin");
        trail = FlyingObjectTrailLineRenderer::AddTo(*object);
    }
    float Length() const {
        float sum = 0.f;
        for (std::size_t i = 1; i < trail->points.size(); ++i) sum += (trail->points[i] - trail->points[i - 1]).Magnitude();
        return sum;
    }
    std::vector<float> Heights() const {
        std::vector<float> out;
        for (const Vector3& p : trail->points) out.push_back(p.y);
        return out;
    }
    engine::World world;
    engine::GameObject* object = nullptr;
    FlyingObjectTrailLineRenderer* trail = nullptr;
};

}  // namespace

TEST_F(TrailTest, AStillObjectsTrailRisesAndGainsAPointWheneverPointOneDriftsFarEnough) {
    // Quarters are exact in binary floating point, so the heights can be compared with EXPECT_EQ.
    // In frame 3 the drawn point 1 is at 0.5, more than 0.4 away, so a point goes in at 0 and then
    // rises with the others to 0.25, 0.75 and 0.75.
    trail->flyingDeltaSpeed = {0.f, 0.25f, 0.f};
    trail->addPointDelta = 0.4f;
    trail->lerpParam = 0.f;  // no easing towards the next point: a pure rise
    const std::vector<std::vector<float>> frames = {
        {0.f, 0.25f, 0.25f},
        {0.f, 0.5f, 0.5f},
        {0.f, 0.25f, 0.75f, 0.75f},  // point 1 was 0.5 away: a new point at the object
        {0.f, 0.5f, 1.f, 1.f},
        {0.f, 0.25f, 0.75f, 1.25f, 1.25f},
    };
    for (std::size_t f = 0; f < frames.size(); ++f) {
        trail->Step(1.f / 60.f);
        EXPECT_EQ(Heights(), frames[f]) << "frame " << f + 1;
        // The line draws exactly the trail's points.
        EXPECT_EQ(trail->lineRenderer()->positions(), trail->points) << "frame " << f + 1;
    }
}

TEST_F(TrailTest, TheTrailIsCutAtItsLengthWhetherItRisesOrFollowsAMovingObject) {
    struct Case {
        const char* name;
        Vector3 drift;
        Vector3 velocity;  // per frame
    };
    const Case cases[] = {
        {"standing, rising", {0.f, 0.25f, 0.f}, {}},
        {"flying, no drift", {}, {0.5f, 0.f, 0.f}},
        {"flying and rising", {0.f, 0.1f, 0.f}, {0.f, 0.f, 0.3f}},
    };
    for (const Case& c : cases) {
        // The cases share one trail, so the object goes back to the origin and the old points are
        // dropped before each.
        object->transform()->SetPosition({});
        trail->ClearAllPoints();
        EXPECT_TRUE(trail->points.empty());
        trail->flyingDeltaSpeed = c.drift;
        trail->cutDistance = 2.f;
        for (int f = 0; f < 120; ++f) {
            object->transform()->Translate(c.velocity);
            trail->Step(1.f / 60.f);
            ASSERT_LE(Length(), 2.f + 1e-4f) << c.name << " frame " << f;
            EXPECT_EQ(trail->points.front(), object->transform()->position()) << c.name;
        }
        // The check in the loop would also pass for a trail that stayed too short; this one proves
        // that the full length is reached.
        EXPECT_NEAR(Length(), 2.f, 1e-4f) << c.name;
    }
}

TEST_F(TrailTest, TheRibbonIsBuiltInPlaceInTheObjectsOwnSpace) {
    object->transform()->SetPosition({3.f, 0.f, 0.f});
    trail->flyingDeltaSpeed = {0.f, 0.25f, 0.f};
    trail->lerpParam = 0.f;
    LineRibbon* line = trail->lineRenderer();
    line->width = 0.2f;
    trail->Step(1.f / 60.f);
    auto* renderer = object->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->customMesh, line->mesh());
    const engine::Mesh& mesh = *line->mesh();
    // Three points with two vertices each make 6, and two segments of two triangles make 12
    // indices. Vertices 2 and 3 belong to point 1, half the 0.2 width to either side.
    ASSERT_EQ(mesh.vertices.size(), 6u);
    EXPECT_EQ(mesh.indices.size(), 12u);
    // World (3, 0.25) seen from the object at x = 3, widened across the rise.
    EXPECT_NEAR(mesh.vertices[2].x, -0.1f, 1e-5f);
    EXPECT_NEAR(mesh.vertices[3].x, 0.1f, 1e-5f);
    EXPECT_NEAR(mesh.vertices[3].y, 0.25f, 1e-5f);

    // Once the trail has its length, frames rewrite the same storage.
    trail->cutDistance = 1.f;
    // At 0.25 a frame the trail passes its length of 1 well within 30 frames, so the addresses are
    // taken after it has stopped growing.
    for (int f = 0; f < 30; ++f) trail->Step(1.f / 60.f);
    const auto* vertices = line->mesh()->vertices.data();
    const auto* points = trail->points.data();
    const auto version = mesh.version;
    for (int f = 0; f < 30; ++f) trail->Step(1.f / 60.f);
    EXPECT_EQ(line->mesh()->vertices.data(), vertices);
    EXPECT_EQ(trail->points.data(), points);
    // Equal addresses alone could mean that nothing was written; the higher version shows that the
    // mesh was updated.
    EXPECT_GT(mesh.version, version);

    trail->ClearAllPoints();
    EXPECT_TRUE(line->mesh()->indices.empty());
}

TEST_F(TrailTest, ACopyDrawsItsOwnTrail) {
    // Stepping first makes the original look up its line, so the copy starts with a reference that
    // points at the original's line and has to replace it.
    trail->Step(1.f / 60.f);
    engine::GameObject* copy = world.Instantiate(*object);
    auto* copyTrail = copy->GetComponent<FlyingObjectTrailLineRenderer>();
    copy->transform()->SetPosition({5.f, 0.f, 0.f});
    copyTrail->Step(1.f / 60.f);
    ASSERT_NE(copyTrail->lineRenderer(), trail->lineRenderer());
    EXPECT_NE(copy->GetComponent<engine::MeshRenderer>()->customMesh, object->GetComponent<engine::MeshRenderer>()->customMesh);
    // The copy stepped at x = 5, yet the original's newest point is still at the origin.
    EXPECT_EQ(trail->points.front(), Vector3{});
}
