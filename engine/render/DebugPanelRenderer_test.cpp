// The developer panel's GL drawing offscreen: its draw data lands in the target without GL errors and leaves
// the game's renderer drawing as before.
#include "engine/render/DebugPanelRenderer.h"
#if defined(TUNEWAY_DEVELOPER)

#include <gtest/gtest.h>

#include <epoxy/gl.h>
#include <imgui.h>

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/features/DefaultRenderFeatures.h"
#include "engine/testing/GlTestContext.h"
#include "engine/testing/RenderScene.h"

using namespace engine;
using namespace engine::render;

namespace {

// ImGui's display, the target texture and the game's frame share this size, so ImGui coordinates
// match target pixels one to one.
constexpr int kW = 360, kH = 640;

// A colour target of its own, cleared to black.
struct Target {
    GLuint texture = 0, framebuffer = 0;
    Target() {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kW, kH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        // The bound framebuffer is put back afterwards, because GlBackend remembers its last
        // binding and would skip a rebind it believes unnecessary.
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    }
    ~Target() {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
    }
    // Pixel (x, y from the top).
    std::vector<std::uint8_t> Pixel(int x, int y) const {
        std::vector<std::uint8_t> p(4);
        GLint previous = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        // GL counts rows from the bottom, so the row is flipped: y 60 from the top of 640 reads
        // row 640 - 1 - 60 = 579.
        glReadPixels(x, kH - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
        return p;
    }
};

// An ImGui context of the test's own with one window of one button.
class Panel {
public:
    Panel() : context_(ImGui::CreateContext()) {
        // Without an ini file ImGui neither loads nor saves window positions, so one run can't
        // move the window of the next.
        ImGui::GetIO().IniFilename = nullptr;
        ImGui::GetIO().DisplaySize = ImVec2(kW, kH);
        ImGui::GetIO().DeltaTime = 1.f / 60.f;
    }
    // The renderer must go before the context it serves. Left to member destruction it would go
    // after this body, when the context is already destroyed.
    ~Panel() {
        renderer.reset();
        ImGui::DestroyContext(context_);
    }
    ImGuiContext* context() const { return context_; }
    // Needs the renderer to be set. The renderer's NewFrame comes before ImGui's because it makes
    // the font texture, and the returned draw data belongs to ImGui and holds only until the next
    // frame begins.
    ImDrawData* Frame() {
        ImGui::SetCurrentContext(context_);
        renderer->NewFrame();
        ImGui::NewFrame();
        // Fixing position and size puts the window over x 10 to 210 and y 10 to 130, so the tests
        // know that (100, 60) lies inside and (300, 600) outside.
        ImGui::SetNextWindowPos(ImVec2(10, 10));
        ImGui::SetNextWindowSize(ImVec2(200, 120));
        ImGui::Begin("Developer options");
        ImGui::Button("Mine", ImVec2(-1.f, 0.f));
        ImGui::End();
        ImGui::Render();
        return ImGui::GetDrawData();
    }
    std::unique_ptr<DebugPanelRenderer> renderer;

private:
    ImGuiContext* context_;
};

// Alpha is left out, since the cleared target is opaque black with alpha 255.
bool Black(const std::vector<std::uint8_t>& p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }

}  // namespace

TEST(DebugPanelRenderer, DrawsThePanelIntoItsTargetWithoutGlErrors) {
    TUNEWAY_REQUIRE_GL(gl);
    Panel panel;
    std::string error;
    panel.renderer = DebugPanelRenderer::Create(panel.context(), error);
    ASSERT_TRUE(panel.renderer) << error;
    Target target;
    // The second frame reuses the font texture and buffers of the first.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        ImDrawData* data = panel.Frame();
        ASSERT_NE(data, nullptr);
        EXPECT_GT(data->TotalVtxCount, 0);
        EXPECT_EQ(panel.renderer->Render(data, target.framebuffer), "");
        EXPECT_FALSE(Black(target.Pixel(100, 60))) << "inside the panel's window";
        // The target is cleared only when made, so a stray pixel drawn here in the first frame
        // would still show in the second.
        EXPECT_TRUE(Black(target.Pixel(300, 600))) << "outside it";
    }
    // A second renderer on the same context is refused, not stacked.
    EXPECT_EQ(DebugPanelRenderer::Create(panel.context(), error), nullptr);
    EXPECT_NE(error, "");
}

TEST(DebugPanelRenderer, LeavesTheGameRendererDrawingAsBefore) {
    TUNEWAY_REQUIRE_GL(gl);
    Renderer renderer(*gl->backend);
    AddDefaultRenderFeatures(renderer);
    // With both colours pure red, each pixel of the game's frame is expected to be 255, 0, 0.
    engine::testing::RenderScene scene({0, 0, 0}, Color{1, 0, 0, 1}, Color{1, 0, 0, 1});
    Panel panel;
    std::string error;
    panel.renderer = DebugPanelRenderer::Create(panel.context(), error);
    ASSERT_TRUE(panel.renderer) << error;
    Target target;
    // The game draws before the panel in each round, so round 0 shows the game alone, and rounds 1
    // and 2 show whether state left by the panel's previous drawing disturbs it.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        renderer.Render(scene.world, kW, kH, false);
        // The message is evaluated only when the check fails, so front() isn't called on an empty
        // list.
        EXPECT_TRUE(renderer.lastErrors().empty()) << renderer.lastErrors().front();
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
        ASSERT_TRUE(renderer.ReadFrame(w, h, rgba));
        // Wrong pixels are counted and checked once, since a check per pixel could print 360 * 640
        // = 230400 failures.
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* p = engine::testing::PixelAt(rgba, w, x, y);
                if (p[0] != 255 || p[1] != 0 || p[2] != 0) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "the game's frame after the panel was drawn";
        EXPECT_EQ(panel.renderer->Render(panel.Frame(), target.framebuffer), "");
    }
}

#endif
