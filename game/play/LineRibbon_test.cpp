#include "game/play/LineRibbon.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/World.h"

using engine::Vector3;

// The mesh is written when read, as the line stood when its points were set: a run that draws nothing never
// builds it, and a drawn one sees what an at-once build would have made.
TEST(LineRibbonTest, TheMeshIsBuiltWhenReadFromThePointsAndPlacementOfTheirSetting) {
    engine::World world;
    engine::GameObject* object = world.CreateGameObject("Line");
    object->transform()->SetPosition({3.f, 0.f, 0.f});
    auto* line = object->AddComponent<LineRibbon>();
    line->width = 0.2f;
    const std::shared_ptr<engine::Mesh> mesh = line->meshRenderer()->customMesh;
    ASSERT_NE(mesh, nullptr);

    const auto before = mesh->version;
    line->SetPositions({{3.f, 0.f, 0.f}, {3.f, 1.f, 0.f}});
    EXPECT_GT(mesh->version, before) << "the renderer still sees the change at once";
    EXPECT_TRUE(mesh->vertices.empty()) << "nothing is built until someone reads it";

    // Moved and widened after the points were set: the mesh keeps to the setting.
    object->transform()->SetPosition({10.f, 0.f, 0.f});
    line->width = 2.f;
    mesh->Ready();
    ASSERT_EQ(mesh->vertices.size(), 4u);
    EXPECT_EQ(mesh->indices.size(), 6u);
    EXPECT_NEAR(mesh->vertices[0].x, -0.1f, 1e-6f);
    EXPECT_NEAR(mesh->vertices[1].x, 0.1f, 1e-6f);
    EXPECT_NEAR(mesh->vertices[3].y, 1.f, 1e-6f);
    EXPECT_EQ(mesh->pending, nullptr);

    // Read once, it is not built again.
    const auto version = mesh->version;
    mesh->vertices[0] = {7.f, 7.f, 7.f};
    EXPECT_EQ(line->mesh()->vertices[0], (Vector3{7.f, 7.f, 7.f}));
    EXPECT_EQ(mesh->version, version);

    // A line that goes away leaves the last points built for whoever still holds the mesh.
    line->SetPositions({{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {2.f, 0.f, 0.f}});
    world.DestroyImmediate(object);
    EXPECT_EQ(mesh->pending, nullptr);
    EXPECT_EQ(mesh->vertices.size(), 6u);
}

// In a run no renderer draws, setting points leaves the mesh alone.
TEST(LineRibbonTest, ARunThatDrawsNothingLeavesTheMeshAlone) {
    engine::World world;
    auto* line = world.CreateGameObject("Line")->AddComponent<LineRibbon>();
    const std::shared_ptr<engine::Mesh> mesh = line->meshRenderer()->customMesh;
    engine::Mesh::SetPicturesDrawn(false);
    line->SetPositions({{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}});
    engine::Mesh::SetPicturesDrawn(true);
    EXPECT_EQ(mesh->pending, nullptr);
    EXPECT_TRUE(line->mesh()->vertices.empty());
    EXPECT_EQ(line->positionCount(), 2);
    line->SetPositions({{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}});
    EXPECT_EQ(line->mesh()->vertices.size(), 4u);
}
