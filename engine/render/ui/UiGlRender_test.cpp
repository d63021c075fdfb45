// The UI's draw lists through the GL backend offscreen: glyph pixels where the text is, nothing from a
// group at alpha 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/render/Renderer.h"
#include "engine/render/ui/UiDrawListBuilder.h"
#include "engine/testing/GlTestContext.h"
#include "engine/testing/RenderScene.h"
#include "engine/testing/UiPreviewScreen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/testing/UiBox.h"

namespace engine::render::ui {
namespace {

using engine::testing::PixelAt;

constexpr int kW = 360, kH = 640;

// The screen size and the update registry are reached through static calls and so outlast a test.
// SetUp sizes the screen before the canvas is made, and TearDown clears both before the fixture's
// members are destroyed.
class UiGlRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ui::Screen::SetResolution(kW, kH);
        canvas = scene.world.CreateGameObject("Canvas")->AddComponent<engine::ui::Canvas>();
    }
    void TearDown() override {
        engine::ui::CanvasUpdateRegistry::Clear();
        engine::ui::Screen::Reset();
    }
    engine::GameObject* Box(engine::Transform* parent, float x, float y, float w, float h) {
        return engine::testing::TopLeftBox(scene.world, parent, x, y, w, h);
    }
    std::vector<std::uint8_t> Draw(Renderer& renderer) {
        // The lambda captures this and returns the address of what Build() hands back by
        // reference, so the builder must outlive the renderer. It does, as each test keeps its
        // renderer as a local.
        renderer.SetUiSource([this](World& world, int w, int h) { return &builder.Build(world, w, h); });
        renderer.Render(scene.world, kW, kH, false);
        // The streamed message is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(renderer.lastErrors().empty()) << renderer.lastErrors().front();
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(renderer.ReadFrame(w, h, rgba));
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        return rgba;
    }

    // Both colours are black, so that the tests can take a lit pixel as drawn by the UI.
    engine::testing::RenderScene scene{{0.f, 0.f, -10.f}, Color::Black(), Color::Black()};
    engine::ui::Canvas* canvas = nullptr;
    UiDrawListBuilder builder;
};

TEST_F(UiGlRenderTest, TextGlyphPixelsLandInsideItsRect) {
    TUNEWAY_REQUIRE_GL(gl);
    Renderer renderer(*gl->backend);
    auto* text = Box(canvas->transform(), 40, 200, 280, 100)->AddComponent<engine::ui::Text>();
    text->SetText("Tuneway 日本語 Ёж");
    text->SetFontSize(32);
    text->alignment = engine::ui::TextAnchor::MiddleCenter;
    std::vector<std::uint8_t> rgba = Draw(renderer);
    int inside = 0, outside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const std::uint8_t* p = PixelAt(rgba, kW, x, y);
            // Only red is read, and a pixel below 64 counts on neither side, so a faint fringe at
            // the border doesn't fail the test.
            if (p[0] < 64) continue;
            // The bounds repeat the box above, half open: 40 + 280 gives x from 40 to 319, and 200
            // + 100 gives y from 200 to 299.
            ++((x >= 40 && x < 320 && y >= 200 && y < 300) ? inside : outside);
        }
    // 300 is about one percent of the rect's 28000 pixels, a low bar that doesn't depend on exact
    // glyph shapes.
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);
}

TEST_F(UiGlRenderTest, ACanvasGroupAtAlphaZeroDrawsNothing) {
    TUNEWAY_REQUIRE_GL(gl);
    Renderer renderer(*gl->backend);
    engine::GameObject* page = Box(canvas->transform(), 0, 0, kW, kH);
    auto* group = page->AddComponent<engine::ui::CanvasGroup>();
    auto* panel = Box(page->transform(), 20, 20, 320, 600)->AddComponent<engine::ui::Image>();
    panel->SetColor({1.f, 1.f, 1.f, 1.f});
    auto* label = Box(page->transform(), 20, 20, 320, 100)->AddComponent<engine::ui::Text>();
    label->SetText("Hidden");
    label->SetFontSize(48);
    // Shown first, so that the draw path is known to work.
    std::vector<std::uint8_t> shown = Draw(renderer);
    // The panel covers this point, while the label ends at y = 120, so plain panel white is
    // expected.
    EXPECT_EQ(PixelAt(shown, kW, 180, 320)[0], 255);
    group->alpha = 0.f;
    std::vector<std::uint8_t> hidden = Draw(renderer);
    int lit = 0;
    // Alpha is left out of the test for light; a pixel adds one if red, green or blue is above
    // zero.
    for (std::size_t i = 0; i < hidden.size(); i += 4) lit += (hidden[i] | hidden[i + 1] | hidden[i + 2]) != 0;
    EXPECT_EQ(lit, 0);
}

// With TUNEWAY_UI_PREVIEW_GL set to a file name, the preview screen drawn by the GL backend goes there as a PNG.
TEST_F(UiGlRenderTest, PreviewScreen) {
    const char* path = std::getenv("TUNEWAY_UI_PREVIEW_GL");
    // Checked before GL is asked for, so a run without the variable skips for this reason.
    if (!path) GTEST_SKIP() << "TUNEWAY_UI_PREVIEW_GL names no file";
    TUNEWAY_REQUIRE_GL(gl);
    Renderer renderer(*gl->backend);
    // The fixture's canvas goes at once, so that only the preview's own UI is drawn. The canvas
    // member must not be used after this.
    scene.world.DestroyImmediate(canvas->gameObject());
    engine::ui::Screen::SetResolution(540, 960);
    engine::testing::BuildUiPreviewScreen(scene.world, builder.sprites());
    renderer.SetUiSource([this](World& world, int w, int h) { return &builder.Build(world, w, h); });
    renderer.Render(scene.world, 540, 960, false);
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(renderer.ReadFrame(w, h, rgba));
    engine::ui::Texture2D picture(w, h);
    std::vector<Color> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The rows are turned over: with h = 960, row 0 of px takes frame row 959, the bottom
            // one. Alpha is written as 1, whatever the frame holds.
            const std::uint8_t* p = PixelAt(rgba, w, x, h - 1 - y);
            px[static_cast<std::size_t>(y) * w + x] = {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1.f};
        }
    picture.SetPixels(std::move(px));
    std::vector<unsigned char> png = picture.EncodeToPNG();
    FILE* f = std::fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
}

}  // namespace
}  // namespace engine::render::ui
