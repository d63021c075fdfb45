/*
 * Checks the cover controller on a world stepped frame by frame, with one cover picture built in
 * code in place of a template. The cases take in the choice of colour, the timing of a whole
 * transition, tweens that overlap on one picture, and the property id through which the wipe
 * material is reached.
 */
#include "ui/navigation/TrainsitionCoverController.h"

#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "game/play/ShaderPropertiesController.h"
#include "meta/testing/ServicesFixture.h"
#include "ui/navigation/UI_WipeCover.h"

namespace {

class TransitionCoverTest : public meta_testing::ServicesFixture {
protected:
    TrainsitionCoverController* Make(std::vector<engine::Color> colours) {
        auto* controller = world.CreateGameObject("covers")->AddComponent<TrainsitionCoverController>();
        cover = world.CreateGameObject("wipe", controller->transform())->AddComponent<engine::ui::Image>();
        controller->covers = {engine::Ref<engine::ui::Image>(cover)};
        controller->RandomColor = std::move(colours);
        controller->Init();
        return controller;
    }
    engine::ui::Image* cover = nullptr;
};

TEST_F(TransitionCoverTest, CoverInNeverDrawsTheLastColour) {
    const engine::Color cyan{0.f, 1.f, 1.f, 1.f}, pink{1.f, 0.f, 1.f, 1.f};
    // Two colours leave only the first to draw, and a single one is used although it is also the
    // last.
    const std::vector<std::vector<engine::Color>> cases = {{cyan, pink}, {pink}};
    for (const auto& colours : cases) {
        auto* controller = Make(colours);
        EXPECT_FALSE(cover->enabled());
        EXPECT_EQ(cover->color(), controller->ZeroA);
        for (int i = 0; i < 20; ++i) {
            controller->PlayTrainsitionIn(0, 0.2f);
            engine::Color c = cover->color();
            // A cover-in sets alpha to 0 at first; it is put back to 1 so that only red, green and
            // blue are compared.
            c.a = 1.f;
            EXPECT_EQ(c, colours.front());
        }
        EXPECT_TRUE(cover->enabled());
        EXPECT_EQ(controller->InvertOf(0), 0.f);
    }
}

TEST_F(TransitionCoverTest, OnceCoversAtOnceThenUncoversAndHidesTheCover) {
    auto* controller = Make({{1.f, 1.f, 1.f, 1.f}});
    bool called = false;
    controller->PlayTrainsitionOnce(0, 0.3f, 0.3f, 0.5f, [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(cover->enabled());
    Frames(4);  // 0.4 s: covered, still in the interval
    EXPECT_FLOAT_EQ(cover->color().a, 1.f);
    EXPECT_EQ(controller->InvertOf(0), 0.f);
    // 0.6 s: the interval of 0.5 s is over and the uncovering has begun; the 0.4 s after that are
    // longer than its 0.3 s.
    Frames(2);
    EXPECT_EQ(controller->InvertOf(0), 1.f);
    Frames(4);
    EXPECT_FALSE(cover->enabled());
}

// An interval shorter than the cover-in: only the uncovering writes the picture from then on, and a cover-in
// during an uncovering is not switched off by the uncovering's end.
TEST_F(TransitionCoverTest, TweensOfOnePictureNeverFight) {
    auto* controller = Make({{1.f, 1.f, 1.f, 1.f}});
    controller->PlayTrainsitionOnce(0, 1.f, 0.5f, 0.2f);
    // 0.3 s: the interval of 0.2 s has ended while the cover-in of 1 s would still be running.
    Frames(3, 0.1f);
    ASSERT_EQ(controller->InvertOf(0), 1.f);
    float last = -1.f;
    for (int guard = 0; cover->enabled(); ++guard) {
        ASSERT_LT(guard, 100);
        // With a single writer alpha can only rise; values of the killed cover-in mixed in could
        // make it fall back.
        EXPECT_GE(cover->color().a, last);
        last = cover->color().a;
        Frame(0.05f);
    }
    Frames(10, 0.1f);  // the killed cover-in never comes back
    EXPECT_FALSE(cover->enabled());

    controller->PlayTrainsitionOut(0, 0.5f);
    Frames(2, 0.1f);
    controller->PlayTrainsitionIn(0, 0.5f);
    Frames(10, 0.1f);
    EXPECT_TRUE(cover->enabled());
    EXPECT_FLOAT_EQ(cover->color().a, 1.f);
}

// The wipe material gets its "_Invert" under the id the shader-properties controller hands out.
TEST_F(TransitionCoverTest, TheWipeMaterialTakesInvertUnderTheSharedPropertyId) {
    using Property = ShaderPropertiesController::ShaderProperty;
    auto* controller = Make({{1.f, 1.f, 1.f, 1.f}});
    auto* wipe = cover->gameObject()->AddComponent<UI_WipeCover>();
    // The id table is shared static state: emptied first so that the call has to fill it, and
    // again at the end so that the wrong id set below does not reach other tests.
    ShaderPropertiesController::query.clear();
    controller->PlayTrainsitionOut(0, 0.2f);
    EXPECT_EQ(wipe->invert(), 1.f);
    EXPECT_EQ(ShaderPropertiesController::query.at(Property::_Invert), engine::Shader::PropertyToID("_Invert"));
    controller->PlayTrainsitionIn(0, 0.2f);
    EXPECT_EQ(wipe->invert(), 0.f);

    // An id of another property leaves the wipe as it was.
    ShaderPropertiesController::query[Property::_Invert] = engine::Shader::PropertyToID("_Black");
    controller->PlayTrainsitionOut(0, 0.2f);
    EXPECT_EQ(wipe->invert(), 0.f);
    // InvertOf gives the controller's own record, which changes even when the material is not
    // reached.
    EXPECT_EQ(controller->InvertOf(0), 1.f);
    ShaderPropertiesController::query.clear();
}

}  // namespace
