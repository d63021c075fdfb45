// The GL backend offscreen on the machine's software renderer: known scenes, checked pixel by pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shaders.h"
#include "engine/render/VisualEffects.h"
#include "engine/render/features/DefaultRenderFeatures.h"
#include "engine/render/features/PlanarReflectionSimple.h"
#include "engine/ui/Screen.h"
#include "engine/testing/GlTestContext.h"
#include "engine/testing/RenderScene.h"

using namespace engine;
using namespace engine::render;
using engine::testing::PixelAt;
using engine::testing::RenderScene;

namespace {

// The expected rows and pixel distances in the tests below are worked out for this size; changing
// it means working them out again.
constexpr int kW = 360, kH = 640;

// A picture read back, four bytes a pixel, with row 0 at the top. Luma is the plain mean of red,
// green and blue in whole numbers, without alpha: pure red gives 85.
struct Frame {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    int Luma(int x, int y) const {
        const std::uint8_t* p = PixelAt(rgba, width, x, y);
        return (p[0] + p[1] + p[2]) / 3;
    }
};

// Uses EXPECT because ASSERT can't be used in a function that returns a value. The message after
// << is evaluated only on failure, so front() is not called on an empty list.
Frame Draw(Renderer& renderer, World& world) {
    renderer.Render(world, kW, kH, false);
    Frame f;
    EXPECT_TRUE(renderer.ReadFrame(f.width, f.height, f.rgba));
    EXPECT_TRUE(renderer.lastErrors().empty()) << renderer.lastErrors().front();
    return f;
}

}  // namespace

TEST(GlRender, SkyOfOneColourFillsTheFrame) {
    TUNEWAY_REQUIRE_GL(gl);
    Renderer renderer(*gl->backend);
    RenderScene scene({0, 0, 0}, Color{1, 0, 0, 1}, Color{1, 0, 0, 1});
    Frame f = Draw(renderer, scene.world);
    ASSERT_EQ(f.width, kW);
    ASSERT_EQ(f.height, kH);
    // Counted first and checked once, so that a wrong sky gives one failure and not up to 230400.
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const std::uint8_t* p = PixelAt(f.rgba, kW, x, y);
            if (p[0] != 255 || p[1] != 0 || p[2] != 0) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

TEST(GlRender, NotesLandOnTheRowsTheirDepthGives) {
    TUNEWAY_REQUIRE_GL(gl);
    // Eye at z = -10 looking along +z with a vertical field of view of 60°: a point at height 2 and depth d
    // (from the eye) is f * 2 / d above the centre in clip units, f = 1 / tan 30°.
    struct Case {
        float z;
        // Rows count down from the top, with the centre at 320: 320 - 320 * 1.732 * 2 / 20 = 264.6
        // for z 10, and with depth 40 it is 292.3.
        int centreRow;
    } cases[] = {{10.f, 265}, {30.f, 292}};
    for (const Case& c : cases) {
        Renderer renderer(*gl->backend);
        RenderScene scene;
        scene.Add("NoteDisc", {0.f, 2.f, c.z});
        Frame f = Draw(renderer, scene.world);
        const float depth = c.z + 10.f;
        // At depth 20 this is 13.9 rows. The checks then want light at rows 256, 265 and 274, and
        // darkness at 245 and 285; the margins leave the disc's soft or jagged edge untested.
        const float halfRows = 0.5f / depth * 1.7320508f * kH / 2.f;  // the disc's radius is 0.5
        SCOPED_TRACE("note at z " + std::to_string(c.z));
        EXPECT_GT(f.Luma(kW / 2, c.centreRow), 60);
        EXPECT_GT(f.Luma(kW / 2, c.centreRow - static_cast<int>(halfRows * 0.7f)), 60);
        EXPECT_GT(f.Luma(kW / 2, c.centreRow + static_cast<int>(halfRows * 0.7f)), 60);
        EXPECT_LT(f.Luma(kW / 2, c.centreRow - static_cast<int>(halfRows * 1.3f) - 2), 10);
        EXPECT_LT(f.Luma(kW / 2, c.centreRow + static_cast<int>(halfRows * 1.3f) + 2), 10);
        // The note is above the eye's axis, so the middle of the frame must stay dark.
        EXPECT_LT(f.Luma(kW / 2, kH / 2), 10);
    }
}

TEST(GlRender, BloomSpreadsLightBeyondABrightShapeOnlyFromItsBlurLevel) {
    TUNEWAY_REQUIRE_GL(gl);
    int level = 0;
    // The source holds a reference to the local level, so changing the variable is enough to
    // switch levels between frames of the same renderer.
    VisualEffects::SetLevelSource([&level] { return level; });
    Renderer renderer(*gl->backend);
    AddDefaultRenderFeatures(renderer);
    RenderScene scene;
    MeshRenderer* quad = scene.Add("Cube", {0, 0, 5}, Color::White(), 2.f);  // a 1 × 1 face towards the eye
    quad->emission = Color{1, 1, 1, 1};
    struct Case {
        int level;
        bool glows;
    } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
    for (const Case& c : cases) {
        level = c.level;
        Frame f = Draw(renderer, scene.world);
        SCOPED_TRACE("level " + std::to_string(c.level));
        // The face covers about 19 pixels each side of the centre.
        EXPECT_GT(f.Luma(kW / 2, kH / 2), 200);
        // 25 pixels from the centre is about 6 beyond the face's edge, so light found there can't
        // be the face itself.
        EXPECT_LT(f.Luma(kW / 2 + 25, kH / 2), 200);
        if (c.glows) {
            EXPECT_GT(f.Luma(kW / 2 + 25, kH / 2), 12);
            EXPECT_GT(f.Luma(kW / 2, kH / 2 - 25), 12);
        } else {
            // Exactly 0, not just dark: without bloom nothing at all may leak past the edge.
            EXPECT_EQ(f.Luma(kW / 2 + 25, kH / 2), 0);
            EXPECT_EQ(f.Luma(kW / 2, kH / 2 - 25), 0);
        }
        // The far corner stays black at every level, so the glow is local and not a lift of the
        // whole picture.
        EXPECT_EQ(f.Luma(5, 5), 0);
    }
    // Must happen before level goes out of scope, or the source would refer to a dead variable.
    // The checks above are EXPECT, so a failed one still gets here.
    VisualEffects::SetLevelSource(nullptr);
}

namespace {

// Sends the camera's picture to a texture of the same size and back, each time through the plain copy.
class RoundTrip : public ScriptableRendererFeature {
public:
    // source is filled in by AddRenderPasses before the pass is enqueued. The temporary texture is
    // taken in Execute and given back in OnCameraCleanup.
    class Pass : public ScriptableRenderPass {
    public:
        RenderTargetIdentifier source;
        NameId copy = InternName("_RoundTrip");
        void Execute(ScriptableRenderContext& context, const CameraData& cameraData) override {
            CommandBuffer* cmd = CommandBufferPool::Get("RoundTrip");
            // Takes the camera target's own width and height; another size would make the copies
            // resample and the comparison below meaningless.
            cmd->GetTemporaryRT(copy, {cameraData.cameraTargetDescriptor.width, cameraData.cameraTargetDescriptor.height, 0});
            cmd->Blit(source, RenderTargetIdentifier::Named(copy));
            cmd->Blit(RenderTargetIdentifier::Named(copy), source);
            context.ExecuteCommandBuffer(*cmd);
            // Returned to the pool only after the context has been given the commands; cmd must
            // not be used from here on.
            CommandBufferPool::Release(cmd);
        }
        void OnCameraCleanup(CommandBuffer& cmd) override { cmd.ReleaseTemporaryRT(copy); }
    };
    // AddRenderPasses uses pass_ without a check, so this has to run first.
    void Create() override { pass_ = std::make_unique<Pass>(); }
    void AddRenderPasses(ScriptableRenderer& renderer, const CameraData&) override {
        pass_->source = renderer.cameraColorTarget();
        // The renderer gets a plain pointer; the feature keeps ownership and must outlive the
        // pass's use.
        renderer.EnqueuePass(pass_.get());
    }

private:
    std::unique_ptr<Pass> pass_;
};

}  // namespace

// A copy into a texture of the same size keeps every pixel where it was, to the last bit.
TEST(GlRender, PlainCopiesOfTheSameSizeChangeNoPixel) {
    TUNEWAY_REQUIRE_GL(gl);
    RenderScene scene;
    scene.Add("MainRoad", {0, -1.5f, 0});
    // Twelve notes in columns at x -1, 0 and 1, going back from z 3 to 21.7, give the picture many
    // edges on which a shift would show.
    for (int i = 0; i < 12; ++i) scene.Add("NoteDisc", {static_cast<float>(i % 3) - 1.f, 0, 3.f + 1.7f * i});
    Renderer plain(*gl->backend);
    const Frame expected = Draw(plain, scene.world);
    Renderer copied(*gl->backend);
    copied.AddFeature(std::make_unique<RoundTrip>());
    const Frame got = Draw(copied, scene.world);
    int blits = 0;
    // Proves that both copies ran; a feature that did nothing would also leave the pixels equal.
    for (const auto& t : copied.lastTrace()) blits += t.kind == Renderer::TraceEntry::Kind::Blit;
    EXPECT_EQ(blits, 2);
    ASSERT_EQ(got.rgba.size(), expected.rgba.size());
    int differ = 0, lit = 0;
    for (std::size_t i = 0; i < got.rgba.size(); i += 4) {
        // Compares all four bytes, so a change in alpha alone counts too.
        differ += std::memcmp(&got.rgba[i], &expected.rgba[i], 4) != 0;
        lit += expected.rgba[i] + expected.rgba[i + 1] + expected.rgba[i + 2] > 60;
    }
    // At least 4609 of the 230400 pixels must be lit, since two black frames would match as well.
    EXPECT_GT(lit, kW * kH / 50) << "the scene drew too little to tell";
    EXPECT_EQ(differ, 0);
}

TEST(GlRender, ReflectionCameraDrawsIntoATextureOfTheScreensShape) {
    TUNEWAY_REQUIRE_GL(gl);
    engine::ui::Screen::SetResolution(kW, kH);
    Renderer renderer(*gl->backend);
    RenderScene scene({0, 1, -10});
    scene.Add("NoteDisc", {0, 2, 5}, Color{0, 1, 1, 1});
    GameObject* mirrorGo = scene.world.CreateGameObject("Reflection");
    mirrorGo->transform()->SetPosition({0, -1, 0});
    auto* mirror = mirrorGo->AddComponent<Camera>();
    auto floorMat = std::make_shared<Material>(kReflectiveFloorShader);
    MeshRenderer* floor = scene.Add("SceneryGrid", {0, 0, 0});
    // The same material goes to targetMat below, so what the component sets on it reaches the
    // floor.
    floor->material = floorMat;
    GameObject* host = scene.world.CreateGameObject("PlanarReflection");
    auto* refl = host->AddComponent<Custom::Rendering::PlanarReflectionSimple>();
    refl->mainCam = scene.camera;
    refl->reflectionCamera = mirror;
    // Only the height is given; the width follows the screen's shape: 160 * 360 / 640 = 90.
    refl->outputHeight = 160;
    refl->targetMat = floorMat;
    Time::BeginFrame(1.f / 60.f);
    // The component gets its turn in the tick, after the clock has advanced and before the frame
    // is drawn.
    scene.world.Tick();
    Frame f = Draw(renderer, scene.world);
    const TextureDesc* d = gl->backend->Describe(renderer.TextureFor(refl->reflectionTexture()));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->width, 90);
    EXPECT_EQ(d->height, 160);
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    ASSERT_TRUE(gl->backend->ReadPixels(renderer.TextureFor(refl->reflectionTexture()), w, h, pixels));
    // The cyan note shows in the mirrored picture.
    int cyan = 0;
    // Asking for low red as well as high green and blue keeps white or grey pixels from passing as
    // the note.
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        if (pixels[i + 2] > 100 && pixels[i + 1] > 100 && pixels[i] < 60) ++cyan;
    EXPECT_GT(cyan, 10);
    // The resolution is global, so it is put back for the tests that run afterwards.
    engine::ui::Screen::Reset();
}
