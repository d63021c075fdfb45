// Handles, the frame validator and the null backend: the faults a frame can carry are caught before any
// backend runs it.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/FrameValidator.h"
#include "engine/render/HandlePool.h"
#include "engine/render/NullBackend.h"

using namespace engine::render;

// The slot is reused on purpose: without the generation in the handle, the old handle a would
// resolve to the value 2 that belongs to b.
TEST(HandlePool, AFreedSlotsOldHandleNoLongerResolves) {
    HandlePool<TextureHandle, int> pool;
    TextureHandle a = pool.Add(1);
    EXPECT_TRUE(pool.Remove(a));
    TextureHandle b = pool.Add(2);  // reuses the slot with a new generation
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.Get(a), nullptr);
    ASSERT_NE(pool.Get(b), nullptr);
    EXPECT_EQ(*pool.Get(b), 2);
    // A stale remove must fail, or it would take away the value now held by b.
    EXPECT_FALSE(pool.Remove(a));
    EXPECT_EQ(pool.Get(TextureHandle{}), nullptr);
}

namespace {

// Members are initialised in the order declared, so the backend has to stay first: the handles
// below are created from it. Textures a and b are render targets, while image is not.
struct Fixture {
    NullBackend backend;
    PipelineHandle pipe = backend.CreatePipeline({});
    TextureHandle a = backend.CreateTexture({8, 8, Filter::Linear, Wrap::Clamp, true, "a"});
    TextureHandle b = backend.CreateTexture({8, 8, Filter::Linear, Wrap::Clamp, true, "b"});
    TextureHandle image = backend.CreateTexture({8, 8, Filter::Linear, Wrap::Clamp, false, "image"});
    FrameCommands frame;

    // Adds one pass with one draw of three vertices that samples from. AddTexture attaches to the
    // last draw, so it has to follow AddDraw. An empty to means the screen.
    void Copy(TextureHandle from, TextureHandle to) {
        frame.BeginPass(InternName("copy"), to, 8, 8);
        DrawCommand d;
        d.pipeline = pipe;
        d.count = 3;
        frame.AddDraw(d);
        frame.AddTexture(InternName("_MainTex"), from);
    }
    // With the flag set, only a counts as frame-local, so reading a before a pass wrote it is a
    // fault while reading b or image is not.
    std::vector<std::string> Check(bool aIsFrameLocal = false) {
        return ValidateFrame(frame, backend, [&](TextureHandle t) { return aIsFrameLocal && t == a; });
    }
};

// Looks for a fragment, because the validator puts the pass, draw and sampler in front of the
// fault.
bool Mentions(const std::vector<std::string>& errors, const std::string& what) {
    for (auto& e : errors)
        if (e.find(what) != std::string::npos) return true;
    return false;
}

}  // namespace

// Texture a is frame-local here and is read by the second pass, which is sound because the first
// pass wrote it.
TEST(FrameValidator, ASoundFrameHasNoFindings) {
    Fixture f;
    f.Copy(f.image, f.a);
    f.Copy(f.a, f.b);
    f.Copy(f.b, {});
    EXPECT_TRUE(f.Check(true).empty());
}

TEST(FrameValidator, CatchesEachKindOfFault) {
    struct Case {
        const char* what;
        std::function<void(Fixture&)> make;
    } cases[] = {
        {"samples the pass's own target", [](Fixture& f) { f.Copy(f.a, f.a); }},
        {"reads a target no earlier pass wrote", [](Fixture& f) { f.Copy(f.a, f.b); }},
        {"not a render target", [](Fixture& f) { f.Copy(f.a, f.image); }},
        {"stale texture",
         [](Fixture& f) {
             // Destroyed before the copy is recorded, so the frame carries a handle that no longer
             // resolves.
             f.backend.DestroyTexture(f.b);
             f.Copy(f.b, f.a);
         }},
        {"stale pipeline",
         [](Fixture& f) {
             f.backend.DestroyPipeline(f.pipe);
             f.Copy(f.image, f.a);
         }},
        {"draws nothing",
         [](Fixture& f) {
             f.Copy(f.image, f.a);
             // Changed after recording, since Copy sets the count to 3.
             f.frame.draws.back().count = 0;
         }},
        {"draws outside every pass",
         [](Fixture& f) {
             // With no pass begun, AddDraw stores the draw but no pass counts it: the passes cover
             // 0 draws while the list holds 1.
             DrawCommand d;
             d.pipeline = f.pipe;
             d.count = 3;
             f.frame.AddDraw(d);
         }},
    };
    for (auto& c : cases) {
        // A new fixture for each case keeps destroyed handles and recorded passes from reaching
        // the next one.
        Fixture f;
        c.make(f);
        EXPECT_TRUE(Mentions(f.Check(true), c.what)) << c.what;
    }
}

TEST(NullBackend, KeepsTheLastFrameAndCopiesOfUploadedTextures) {
    NullBackend b;
    const std::uint8_t rows[2 * 2 * 4] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4};
    TextureHandle t = b.CreateTexture({2, 2, Filter::Nearest, Wrap::Clamp, false, "t"}, rows);
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(b.ReadPixels(t, w, h, px));
    EXPECT_EQ(px[0], 3);  // read back top row first: row 0 of the upload is the bottom
    const std::uint8_t patch[4] = {9, 9, 9, 9};
    EXPECT_TRUE(b.UpdateTexture(t, 1, 1, 1, 1, patch));
    // Refused because column 2 plus width 1 is 3, past the texture's width of 2.
    EXPECT_FALSE(b.UpdateTexture(t, 2, 0, 1, 1, patch));
    // Pixel (1, 1) of the two-wide upload starts at byte (1 * 2 + 1) * 4 = 12.
    EXPECT_EQ((*b.TexturePixels(t))[12], 9);
    // The creation with pixels and the accepted update count, while the refused one does not.
    EXPECT_EQ(b.uploadCount(t), 2);
    FrameCommands f;
    f.BeginPass(InternName("x"), {}, 4, 4);
    b.Execute(f);
    EXPECT_EQ(b.lastFrame().passes.size(), 1u);
}

// The frame's passes are dropped, but its screen size must be kept: the read returns 3 by 2
// pixels, 24 bytes.
TEST(NullBackend, ADeviceThatDiscardsFramesOnlyCountsThemAndStillReadsTheScreenBlank) {
    NullBackend b(NullBackend::Frames::Discard);
    FrameCommands f;
    f.screenWidth = 3;
    f.screenHeight = 2;
    f.BeginPass(InternName("x"), {}, 3, 2);
    b.Execute(f);
    EXPECT_EQ(b.framesExecuted(), 1);
    EXPECT_TRUE(b.lastFrame().passes.empty());
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(b.ReadPixels({}, w, h, px));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(px.size(), 3u * 2u * 4u);
}
