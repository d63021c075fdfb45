// The renderer's frame on the null backend: which passes it makes, what each draws, what it uploads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/NullBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/ui/UiDrawData.h"
#include "engine/testing/RenderScene.h"

using namespace engine;
using namespace engine::render;
using engine::testing::RenderScene;

namespace {

// Names come out in the order the passes stand in the frame, so comparing the whole list checks
// sequence and count as well as presence: an extra pass fails a test just as a missing one does.
std::vector<std::string> PassNames(const FrameCommands& f) {
    std::vector<std::string> out;
    for (const PassCommand& p : f.passes) out.push_back(NameOf(p.name));
    return out;
}

// Passes hold no draws of their own. Each names a run of the frame's shared draws array, so
// drawFirst 3 with drawCount 2 means draws 3 and 4. Passes sharing the name have their tags joined
// in frame order, and a name no pass has gives an empty list, the same as a pass without draws.
std::vector<std::string> DrawTags(const FrameCommands& f, const std::string& pass) {
    std::vector<std::string> out;
    for (const PassCommand& p : f.passes)
        if (NameOf(p.name) == pass)
            for (std::uint32_t i = p.drawFirst; i < p.drawFirst + p.drawCount; ++i) out.push_back(NameOf(f.draws[i].tag));
    return out;
}

}  // namespace

TEST(Renderer, WithoutACameraTheFrameIsClearedAndShown) {
    NullBackend backend;
    Renderer renderer(backend);
    World world;
    // The main camera is static state rather than part of the world, so a new World alone doesn't
    // guarantee there is none; it has to be cleared here.
    Camera::SetMain(nullptr);
    renderer.Render(world, 100, 200, true);
    EXPECT_TRUE(renderer.lastErrors().empty());
    EXPECT_EQ(PassNames(backend.lastFrame()), (std::vector<std::string>{"Clear", "Present"}));
    EXPECT_FALSE(backend.lastFrame().passes.back().target.valid());  // the screen
}

TEST(Renderer, OpaqueShapesAreInstancedBySharedShapeAndCulledByLayerAndView) {
    NullBackend backend;
    Renderer renderer(backend);
    RenderScene scene;
    for (int i = 0; i < 5; ++i) scene.Add("RoadBead", {0, 0, static_cast<float>(i)});
    scene.Add("RoadBead", {0, 0, -20});  // behind the eye
    scene.Add("Nonsense", {0, 0, 3});    // an unknown shape draws as a cube
    MeshRenderer* hidden = scene.Add("Soda", {0, 0, 3});
    // Layer 3 is the one bit the camera's mask below leaves out, so the Soda is culled by layer
    // although it stands in view at z 3.
    hidden->gameObject()->SetLayer(3);
    scene.camera->cullingMask = ~(1u << 3);
    // The alpha of 0.5 is what moves this shape out of the Opaque pass and into Transparent.
    MeshRenderer* faded = scene.Add("TapRing", {0, 0, 4}, Color{1, 1, 1, 0.5f});
    (void)faded;
    renderer.Render(scene.world, 360, 640, false);
    ASSERT_TRUE(renderer.lastErrors().empty()) << renderer.lastErrors().front();
    const FrameCommands& f = backend.lastFrame();
    EXPECT_EQ(PassNames(f), (std::vector<std::string>{"Opaque", "Transparent"}));
    auto opaque = DrawTags(f, "Opaque");
    // One instanced draw for the beads, one for the cube standing in for the unknown shape, and
    // the sky. Drawn one by one, the five visible beads alone would exceed this.
    EXPECT_EQ(opaque.size(), 3u);
    EXPECT_NE(std::find(opaque.begin(), opaque.end(), "Cube"), opaque.end());
    EXPECT_EQ(std::find(opaque.begin(), opaque.end(), "Soda"), opaque.end());
    EXPECT_EQ(opaque.back(), "Sky");
    for (std::uint32_t i = 0; i < f.passes[0].drawCount; ++i) {
        if (NameOf(f.draws[i].tag) == "RoadBead") {
            // Six beads were added; the one at z -20 is culled before instancing, so it must not
            // be counted here.
            EXPECT_EQ(f.draws[i].instanceCount, 5u);
        }
    }
    EXPECT_EQ(DrawTags(f, "Transparent"), (std::vector<std::string>{"TapRing"}));
}

TEST(Renderer, NoteMarksAndCountDownDigitsAreShapesOfTheirOwn) {
    NullBackend backend;
    Renderer renderer(backend);
    RenderScene scene;
    MeshRenderer* note = scene.Add("NoteDisc", {0, 0, 5});
    note->shapeParam0 = 90.f;
    // The 12 is drawn as its decimal digits, each a shape of its own, hence the Digit1 and Digit2
    // tags expected below.
    note->shapeParam1 = 12.f;
    renderer.Render(scene.world, 360, 640, false);
    auto tags = DrawTags(backend.lastFrame(), "Opaque");
    // Sorted because the test is about which shapes are drawn, not their order; the expected list
    // is alphabetical for the same reason.
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<std::string>{"Digit1", "Digit2", "NoteDisc", "NoteMark", "Sky"}));
}

TEST(Renderer, ParticleBurstsOfAPlayLiveOnAfterTheirEmitter) {
    NullBackend backend;
    Renderer renderer(backend);
    RenderScene scene;
    GameObject* fx = scene.world.CreateGameObject("hit");
    fx->transform()->SetPosition({0, 0, 5});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->startColor = Color{1, 0.5f, 0, 1};
    // The order matters: the time step is set before the tick that reads it, and rendering comes
    // last so that particleCount() answers for the world as just updated.
    auto frame = [&](float dt) {
        Time::BeginFrame(dt);
        scene.world.Tick();
        renderer.Render(scene.world, 360, 640, false);
    };
    frame(0.016f);
    // A particle system that has not been played emits nothing, so the count after Play() is the
    // burst alone.
    EXPECT_EQ(renderer.particleCount(), 0u);
    ps->Play();
    frame(0.016f);
    const std::size_t burst = renderer.particleCount();
    EXPECT_GT(burst, 0u);
    EXPECT_LE(burst, 16u);
    EXPECT_EQ(DrawTags(backend.lastFrame(), "Transparent"), (std::vector<std::string>{"Particles"}));
    // From here the component is gone, so particles already emitted can't depend on it: the count
    // must stay the same in the next frame.
    scene.world.Destroy(fx);
    frame(0.016f);
    EXPECT_EQ(renderer.particleCount(), burst);
    // 60 steps of 0.016 are 0.96 seconds, by which time the whole burst must have died out.
    for (int i = 0; i < 60; ++i) frame(0.016f);
    EXPECT_EQ(renderer.particleCount(), 0u);
}

TEST(Renderer, CustomMeshesUploadWhenTheirVersionChanges) {
    NullBackend backend;
    Renderer renderer(backend);
    RenderScene scene;
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-1, 0, 5}, {1, 0, 5}, {0, 1, 5}, {0, 5, 5}};
    mesh->indices = {0, 1, 2, 7, 1, 2};  // the second triangle names a vertex that isn't there
    MeshRenderer* r = scene.Add("ignored", {0, 0, 0});
    // A custom mesh takes precedence over the shape name, which is why the draw is tagged
    // CustomMesh and no cube appears for "ignored".
    r->customMesh = mesh;
    renderer.Render(scene.world, 360, 640, false);
    ASSERT_TRUE(renderer.lastErrors().empty()) << renderer.lastErrors().front();
    const FrameCommands& f = backend.lastFrame();
    ASSERT_EQ(DrawTags(f, "Opaque"), (std::vector<std::string>{"CustomMesh", "Sky"}));
    const DrawCommand& d = f.draws[f.passes[0].drawFirst];
    // Index 7 is out of range for four vertices, so its whole triangle is dropped and 3 of the 6
    // indices remain. The vertices are not trimmed: all four are uploaded, even the last, which no
    // triangle uses.
    EXPECT_EQ(d.count, 3u);
    EXPECT_EQ(backend.bufferBytes(d.vertexBuffer), 4 * sizeof(MeshVertex));
    mesh->vertices.push_back({2, 2, 5});
    mesh->indices = {0, 1, 2, 2, 1, 4};
    // Called after both vectors are edited, so the next Render picks up the new vertices together
    // with the indices that refer to them.
    mesh->MarkChanged();
    renderer.Render(scene.world, 360, 640, false);
    const FrameCommands& g = backend.lastFrame();
    // With five vertices index 4 is valid, so both triangles survive. The draw is looked up again
    // because d belongs to the frame before.
    EXPECT_EQ(g.draws[g.passes[0].drawFirst].count, 6u);
    EXPECT_EQ(backend.bufferBytes(g.draws[g.passes[0].drawFirst].vertexBuffer), 5 * sizeof(MeshVertex));
}

TEST(Renderer, SpritesBlendAfterTheOpaqueScene) {
    NullBackend backend;
    Renderer renderer(backend);
    RenderScene scene;
    for (int i = 0; i < 3; ++i) {
        GameObject* go = scene.world.CreateGameObject("mask");
        go->transform()->SetPosition({0, 0, 10.f + i});
        go->AddComponent<SpriteRenderer>()->sprite = "SoftCircle";
    }
    renderer.Render(scene.world, 360, 640, false);
    const FrameCommands& f = backend.lastFrame();
    ASSERT_EQ(DrawTags(f, "Transparent"), (std::vector<std::string>{"Sprites"}));
    // Sprites with the same picture share one instanced draw, though they stand at different
    // depths.
    EXPECT_EQ(f.draws[f.passes[1].drawFirst].instanceCount, 3u);
}

// An overlay sprite draws after the others and without the depth test, so nothing of the scene hides it.
TEST(Renderer, OverlaySpritesDrawLastAndIgnoreDepth) {
    NullBackend backend;
    Renderer renderer(backend);
    RenderScene scene;
    for (int i = 0; i < 3; ++i) {
        GameObject* go = scene.world.CreateGameObject("mark");
        go->transform()->SetPosition({0, 0, 10.f + i});
        auto* sprite = go->AddComponent<SpriteRenderer>();
        sprite->sprite = "SoftCircle";
        // The middle sprite, both in depth and in creation order, is the overlay, so its coming
        // last can't be a result of either order.
        sprite->overlay = i == 1;
    }
    renderer.Render(scene.world, 360, 640, false);
    const FrameCommands& f = backend.lastFrame();
    ASSERT_EQ(DrawTags(f, "Transparent"), (std::vector<std::string>{"Sprites", "OverlaySprites"}));
    const DrawCommand& plain = f.draws[f.passes[1].drawFirst];
    const DrawCommand& overlay = f.draws[f.passes[1].drawFirst + 1];
    EXPECT_EQ(plain.instanceCount, 2u);
    EXPECT_EQ(overlay.instanceCount, 1u);
    ASSERT_NE(backend.DescribePipeline(plain.pipeline), nullptr);
    ASSERT_NE(backend.DescribePipeline(overlay.pipeline), nullptr);
    EXPECT_TRUE(backend.DescribePipeline(plain.pipeline)->depthTest);
    EXPECT_FALSE(backend.DescribePipeline(overlay.pipeline)->depthTest);
}

TEST(Renderer, UiDrawListDrawsLastWithFlippedScissorsAndUploadsTexturesOnlyWhenChanged) {
    NullBackend backend;
    Renderer renderer(backend);
    RenderScene scene;
    ui::UiDrawData data;
    std::vector<std::uint8_t> image(2 * 2 * 4, 255);
    data.vertices = {{0, 0, 0, 0, 0xffffffffu}, {10, 0, 1, 0, 0xffffffffu}, {10, 10, 1, 1, 0xffffffffu}};
    data.indices = {0, 1, 2, 0, 1, 2};
    // Each command is a texture id, a clip rectangle, the first index and the index count. The
    // second starts at x 500, beyond the 360 pixel width; the third names texture 9, which the
    // list below doesn't hold.
    data.cmds = {{5, Rect{10, 20, 30, 40}, 0, 3}, {5, Rect{500, 0, 10, 10}, 3, 3}, {9, Rect{0, 0, 360, 640}, 3, 3}};
    data.textures = {{5, 2, 2, &image, 1}};
    // The source returns the same data object each frame, captured by reference, so later edits to
    // data and image reach the next Render.
    renderer.SetUiSource([&](World&, int w, int h) {
        EXPECT_EQ(w, 360);
        EXPECT_EQ(h, 640);
        return &data;
    });
    renderer.Render(scene.world, 360, 640, true);
    ASSERT_TRUE(renderer.lastErrors().empty()) << renderer.lastErrors().front();
    const FrameCommands& f = backend.lastFrame();
    EXPECT_EQ(PassNames(f), (std::vector<std::string>{"Opaque", "UI", "Present"}));
    const PassCommand& ui = f.passes[1];
    ASSERT_EQ(ui.drawCount, 2u);  // the one clipped off the screen is dropped
    const DrawCommand& first = f.draws[ui.drawFirst];
    EXPECT_TRUE(first.scissor);
    EXPECT_EQ(first.scissorRect.x, 10);
    // UI rectangles count y downwards from the top, scissors upwards from the bottom. The
    // rectangle's lower edge is at 20 + 40 = 60, so the scissor starts at 640 - 60 = 580.
    EXPECT_EQ(first.scissorRect.y, 640 - 60);
    EXPECT_EQ(first.scissorRect.width, 30);
    EXPECT_EQ(first.scissorRect.height, 40);
    const TextureHandle uploaded = first.textures[0].texture;
    EXPECT_EQ(backend.uploadCount(uploaded), 1);
    EXPECT_NE(f.draws[ui.drawFirst + 1].textures[0].texture, uploaded);  // an unknown texture draws white

    renderer.Render(scene.world, 360, 640, true);
    // Same version, so the second frame reuses the texture without uploading it again.
    EXPECT_EQ(backend.uploadCount(uploaded), 1);
    data.textures[0].version = 2;
    image[0] = 7;
    renderer.Render(scene.world, 360, 640, true);
    EXPECT_EQ(backend.uploadCount(uploaded), 2);
    EXPECT_EQ((*backend.TexturePixels(uploaded))[0], 7);
}

TEST(Renderer, ARenderScaleDrawsTheSceneSmallerAndStretchesItOverTheFullSizeFrame) {
    NullBackend backend;
    Renderer renderer(backend);
    RenderScene scene;
    scene.Add("RoadBead", {0, 0, 3});
    struct Case {
        float scale;
        int sceneW, sceneH;
        std::vector<std::string> passes;
    };
    // Sizes are the frame's times the scale: 1000 x 0.7333 gives 733 and 1500 x 0.7333 gives 1100.
    // A scale of 0 is raised to the minimum of 0.1, giving 100 x 150. At 1 the scene is drawn
    // straight at full size and no Upscale pass is made.
    for (const Case& c : {Case{1.f, 1000, 1500, {"Opaque"}},
                          Case{1100.f / 1500.f, 733, 1100, {"Opaque", "Upscale"}},
                          Case{0.f, 100, 150, {"Opaque", "Upscale"}}}) {
        renderer.SetRenderScale(c.scale);
        renderer.Render(scene.world, 1000, 1500, false);
        ASSERT_TRUE(renderer.lastErrors().empty()) << renderer.lastErrors().front();
        const FrameCommands& f = backend.lastFrame();
        EXPECT_EQ(PassNames(f), c.passes) << c.scale;
        EXPECT_EQ(f.passes[0].width, c.sceneW) << c.scale;
        EXPECT_EQ(f.passes[0].height, c.sceneH) << c.scale;
        // The frame itself keeps its size: the stretch and the UI draw at full size.
        EXPECT_EQ(f.passes.back().width, 1000) << c.scale;
        EXPECT_EQ(f.passes.back().height, 1500) << c.scale;
    }
}
