/*
 * Checks where the offset curve puts a note's view, first on a bare parent and child, then on a
 * soda note copied from its template. The first test sets the parent's depth, calls Refresh and
 * reads the view's local position. The second leaves the placing to the note's own Init.
 */
#include "game/play/NoteViewOffsetCurve.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/play/NoteBehaviour_Soda.h"

using engine::Vector3;

TEST(NoteViewOffsetCurveTest, TheViewMovesAlongTheOffsetsDirectionByTheCurveOfDepth) {
    engine::World world;
    engine::GameObject* note = world.CreateGameObject("note");
    engine::GameObject* view = world.CreateGameObject("View", note->transform());
    auto* offset = view->AddComponent<NoteViewOffsetCurve>();
    offset->far = 20.f;
    offset->offsetScale = 2.f;
    offset->curve = [](float x) { return x * x; };
    struct Case {
        const char* name;
        engine::Vector2 offset;
        float depth;
        Vector3 local;
    };
    // With far 20 and scale 2, depth 10 reads the squaring curve at 0.5, giving 0.25 and a shift
    // of 0.5. Depth -10 reads it at -0.5 and shifts as far, since Refresh does not clamp what it
    // passes to the curve.
    const Case cases[] = {
        {"up, at far", {0.f, 5.f}, 20.f, {0.f, 2.f, 0.f}},
        {"up, halfway", {0.f, 5.f}, 10.f, {0.f, 0.5f, 0.f}},
        {"diagonal: only the direction counts", {3.f, 4.f}, 20.f, {1.2f, 1.6f, 0.f}},
        {"behind the rider: the curve's own value", {1.f, 0.f}, -10.f, {0.5f, 0.f, 0.f}},
        {"too short to have a direction", {0.000001f, 0.f}, 20.f, {0.f, 0.f, 0.f}},
        {"zero", {0.f, 0.f}, 20.f, {0.f, 0.f, 0.f}},
    };
    for (const Case& c : cases) {
        offset->offset = c.offset;
        note->transform()->SetPosition({0.3f, -0.2f, c.depth});
        offset->Refresh();
        const Vector3 p = view->transform()->localPosition();
        EXPECT_NEAR(p.x, c.local.x, 1e-5f) << c.name;
        EXPECT_NEAR(p.y, c.local.y, 1e-5f) << c.name;
        EXPECT_EQ(p.z, 0.f) << c.name;
    }
    // Every frame too.
    offset->offset = {0.f, 1.f};
    // The last case left the view at zero, so a y of 2 has to come from the tick.
    note->transform()->SetPosition({0.f, 0.f, 20.f});
    engine::Time::BeginFrame(1.f / 60.f);
    world.Tick();
    EXPECT_NEAR(view->transform()->localPosition().y, 2.f, 1e-5f);
}

TEST(NoteViewOffsetCurveTest, ASodaNotePlacesItsViewWhenItIsSetUp) {
    engine::World world;
    NoteBehaviour_Soda* templateNote = NoteBehaviour_Soda::CreateTemplate(world);
    auto* soda = world.Instantiate(*templateNote);
    ASSERT_NE(soda, nullptr);
    // The copy's own view, not the template's.
    ASSERT_TRUE(soda->offsetCurve);
    EXPECT_EQ(soda->offsetCurve->transform()->parent(), soda->transform());
    soda->offsetCurve->far = 20.f;
    soda->transform()->SetPosition({0.f, 0.f, 10.f});
    // No Refresh or tick follows, so Init itself has to place the view; depth 10 over far 20 reads
    // the curve at 0.5.
    soda->Init(3.f, 2);
    EXPECT_NEAR(soda->offsetCurve->transform()->localPosition().y, 0.5f, 1e-5f);
    EXPECT_EQ(soda->destinationPos, soda->GetDestinationPosByIndex(2));
}
