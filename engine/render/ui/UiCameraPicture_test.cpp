// A raw image showing what a camera draws into a render texture: the UI's draw samples the texture the
// camera filled earlier in the same frame, without a GPU and through GL, the right way up.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/NullBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/ui/UiDrawListBuilder.h"
#include "engine/testing/GlTestContext.h"
#include "engine/testing/RenderScene.h"
#include "engine/testing/UiBox.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Screen.h"

namespace engine::render::ui {
namespace {

using engine::testing::PixelAt;

constexpr int kW = 360, kH = 640;
constexpr int kLayer = 8;
// Where the raw image sits on the screen (top-left pixels).
constexpr int kX = 80, kY = 120, kSize = 200;

class UiCameraPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ui::Screen::SetResolution(kW, kH);
        canvas = scene.world.CreateGameObject("Canvas")->AddComponent<engine::ui::Canvas>();
        // The main camera sees nothing of the filmed layer; the filming camera sees only it, far below.
        scene.camera->cullingMask = ~(1u << kLayer);
        GameObject* eye = scene.world.CreateGameObject("Eye");
        eye->transform()->SetPosition({0.f, -100.f, -6.f});
        eye->SetLayer(kLayer);
        filming = eye->AddComponent<Camera>();
        filming->fieldOfView = 60.f;
        filming->backgroundColor = filming->horizonColor = Color{0.f, 1.f, 0.f, 1.f};
        filming->cullingMask = 1u << kLayer;
        picture = std::make_shared<RenderTexture>(64, 64);
        picture->name = "Filmed";
        filming->targetTexture = picture;
        // A red block in the upper half of the filmed picture.
        MeshRenderer* block = scene.Add("Cube", {0.f, -100.f + 2.f, 0.f}, {1.f, 0.f, 0.f, 1.f}, 6.f);
        block->gameObject()->SetLayer(kLayer);
        image = engine::testing::TopLeftBox(scene.world, canvas->transform(), kX, kY, kSize, kSize)
                    ->AddComponent<engine::ui::RawImage>();
        image->SetRenderTexture(picture);
    }
    void TearDown() override {
        engine::ui::CanvasUpdateRegistry::Clear();
        engine::ui::Screen::Reset();
    }
    void Draw(Renderer& renderer) {
        renderer.SetUiSource([this](World& world, int w, int h) { return &builder.Build(world, w, h); });
        renderer.Render(scene.world, kW, kH, false);
        EXPECT_TRUE(renderer.lastErrors().empty()) << renderer.lastErrors().front();
    }

    engine::testing::RenderScene scene{{0.f, 0.f, -10.f}, Color::Black(), Color::Black()};
    engine::ui::Canvas* canvas = nullptr;
    Camera* filming = nullptr;
    std::shared_ptr<RenderTexture> picture;
    engine::ui::RawImage* image = nullptr;
    UiDrawListBuilder builder;
};

TEST_F(UiCameraPictureTest, TheUiSamplesTheTextureTheCameraDrewEarlierInTheFrame) {
    NullBackend backend;
    Renderer renderer(backend);
    // A second image of the same picture shares its texture.
    auto* again = engine::testing::TopLeftBox(scene.world, canvas->transform(), 10, 400, 100, 100)
                      ->AddComponent<engine::ui::RawImage>();
    again->SetRenderTexture(picture);
    Draw(renderer);
    const UiDrawData& data = builder.Build(scene.world, kW, kH);
    ASSERT_EQ(data.renderTextures.size(), 1u);
    EXPECT_EQ(data.renderTextures[0].texture, picture);
    EXPECT_NE(data.renderTextures[0].id, kUiAtlasTexture);
    for (const UiTextureImage& t : data.textures) EXPECT_NE(t.id, data.renderTextures[0].id);

    const TextureHandle filmed = renderer.TextureFor(picture);
    const FrameCommands& frame = backend.lastFrame();
    int filledAt = -1, sampledAt = -1, samples = 0;
    for (std::size_t p = 0; p < frame.passes.size(); ++p) {
        const PassCommand& pass = frame.passes[p];
        if (pass.target == filmed && filledAt < 0) filledAt = static_cast<int>(p);
        if (NameOf(pass.name) != "UI") continue;
        for (std::uint32_t i = pass.drawFirst; i < pass.drawFirst + pass.drawCount; ++i)
            for (std::uint8_t t = 0; t < frame.draws[i].textureCount; ++t)
                if (frame.draws[i].textures[t].texture == filmed) {
                    if (sampledAt < 0) sampledAt = static_cast<int>(p);
                    ++samples;
                }
    }
    ASSERT_GE(filledAt, 0) << "the camera drew nothing into its texture";
    ASSERT_GE(sampledAt, 0) << "the UI never sampled the camera's texture";
    EXPECT_LT(filledAt, sampledAt);
    EXPECT_EQ(samples, 1) << "both images of the picture share one draw";

    // Showing a plain texture again lets go of the picture: the UI no longer samples it.
    image->SetTexture(nullptr);
    again->SetTexture(std::make_shared<engine::ui::Texture2D>(4, 4));
    EXPECT_EQ(again->renderTexture(), nullptr);
    Draw(renderer);
    EXPECT_TRUE(builder.Build(scene.world, kW, kH).renderTextures.empty());
    for (const DrawCommand& d : backend.lastFrame().draws) {
        if (NameOf(d.tag) != "UI") continue;
        for (std::uint8_t t = 0; t < d.textureCount; ++t) EXPECT_NE(d.textures[t].texture, filmed);
    }
}

TEST_F(UiCameraPictureTest, TheCamerasPictureShowsInTheUiTheRightWayUp) {
    TUNEWAY_REQUIRE_GL(gl);
    Renderer renderer(*gl->backend);
    Draw(renderer);
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(renderer.ReadFrame(w, h, rgba));
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
    auto red = [&](int x, int y) {
        const std::uint8_t* p = PixelAt(rgba, w, x, y);
        return p[0] > 120 && p[1] < 60 && p[2] < 60;
    };
    auto green = [&](int x, int y) {
        const std::uint8_t* p = PixelAt(rgba, w, x, y);
        return p[1] > 200 && p[0] < 40 && p[2] < 40;
    };
    auto black = [&](int x, int y) {
        const std::uint8_t* p = PixelAt(rgba, w, x, y);
        return p[0] < 10 && p[1] < 10 && p[2] < 10;
    };
    const int cx = kX + kSize / 2;
    // The sky's colour at the picture's corners, the block above its centre, nothing of either outside it.
    EXPECT_TRUE(green(kX + 4, kY + 4));
    EXPECT_TRUE(green(kX + kSize - 5, kY + kSize - 5));
    EXPECT_TRUE(red(cx, kY + kSize / 4)) << "the block stands in the upper half";
    EXPECT_TRUE(green(cx, kY + kSize * 7 / 8)) << "the picture is upside down";
    EXPECT_TRUE(black(kX - 4, kY + kSize / 2));
    EXPECT_TRUE(black(cx, kY + kSize + 4));
    EXPECT_TRUE(black(cx, kY - 4));
}

}  // namespace
}  // namespace engine::render::ui
