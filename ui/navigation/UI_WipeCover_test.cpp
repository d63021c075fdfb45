/*
 * Draws a square picture through the cover effect at chosen alphas and directions and measures the
 * resulting mesh. Draw sets both inputs and rebuilds the image; Rows and Alpha then read the
 * vertices back.
 */
#include "ui/navigation/UI_WipeCover.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Image.h"

namespace {

// A 100 × 100 picture with the cover's material, at an alpha and an "_Invert".
class WipeCoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* canvasGo = world.CreateGameObject("Canvas");
        canvasGo->AddComponent<engine::ui::Canvas>();
        engine::GameObject* go = world.CreateGameObject("Cover", canvasGo->transform());
        engine::ui::EnsureRectTransform(*go)->SetSizeDelta({100.f, 100.f});
        image = go->AddComponent<engine::ui::Image>();
        cover = go->AddComponent<UI_WipeCover>();
    }
    // Images queue themselves in a static registry, which must not keep entries from a world that
    // is about to go.
    void TearDown() override { engine::ui::CanvasUpdateRegistry::Clear(); }
    void Draw(float alpha, float invert) {
        image->SetColor({1.f, 1.f, 1.f, alpha});
        cover->SetInvert(invert);
        // Rebuilds directly, so the mesh is current without a canvas update.
        image->Rebuild();
    }
    // The drawn rows (from the picture's bottom edge at −50) and the vertices' alpha.
    std::pair<float, float> Rows() const {
        float lo = 1e9f, hi = -1e9f;
        for (const auto& v : image->mesh()) {
            lo = std::min(lo, v.position.y);
            hi = std::max(hi, v.position.y);
        }
        return {lo + 50.f, hi + 50.f};
    }
    // Gives -1 for an empty mesh, to tell it from a transparent one.
    int Alpha() const { return image->mesh().empty() ? -1 : image->mesh().front().color.a; }

    engine::World world;
    engine::ui::Image* image = nullptr;
    UI_WipeCover* cover = nullptr;
};

TEST_F(WipeCoverTest, CoveringGrowsFromTheBottomAndUncoveringLeavesFromIt) {
    struct Case {
        float alpha, invert, from, to;
    };
    // Covering at 0.25 draws rows 0 to 25, uncovering the remaining 25 to 100. A finished
    // uncovering collapses to a band of no height at the top edge.
    for (const Case& c : {Case{0.25f, 0.f, 0.f, 25.f}, Case{1.f, 0.f, 0.f, 100.f}, Case{0.25f, 1.f, 25.f, 100.f},
                          Case{1.f, 1.f, 100.f, 100.f}}) {
        Draw(c.alpha, c.invert);
        const auto [from, to] = Rows();
        EXPECT_NEAR(from, c.from, 1e-3f) << c.alpha << " " << c.invert;
        EXPECT_NEAR(to, c.to, 1e-3f) << c.alpha << " " << c.invert;
        EXPECT_EQ(Alpha(), 255);
    }
}

TEST_F(WipeCoverTest, AFadeShowsOneMinusItsAlphaWhileUncovering) {
    cover->wipe = false;
    Draw(0.25f, 0.f);
    // 0.25 × 255 = 63.75 rounds to 64; uncovering, 0.75 × 255 = 191.25 rounds to 191.
    EXPECT_EQ(Alpha(), 64);
    Draw(0.25f, 1.f);
    EXPECT_EQ(Alpha(), 191);
    // A fade leaves the positions alone, so the full height stays drawn.
    EXPECT_NEAR(Rows().second - Rows().first, 100.f, 1e-3f);
}

}  // namespace
