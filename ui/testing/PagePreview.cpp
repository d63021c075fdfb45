/*
 * Renders one frame of a world offscreen and saves it as a PNG. The GL context and backend are
 * made on first use and shared by later calls, while the renderer is made anew each time. The
 * frame is read back, turned upside down, made opaque and encoded. A false return comes with its
 * reason in the error string.
 */
#include "ui/testing/PagePreview.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/render/GlBackend.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/ui/SpriteLibrary.h"
#include "engine/render/ui/UiDrawListBuilder.h"
#include "engine/ui/Texture2D.h"

// Mesa keeps a few allocations for the life of the process (its shader caches and the JIT); they are not ours.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer calls this hook by its C name and ignores leaks whose stack matches one of
    // these patterns, one per line.
    return "leak:libEGL_mesa.so\nleak:libgallium\nleak:swrast_dri.so\nleak:libLLVM\nleak:libglapi.so\n"
           "leak:libGLX_mesa.so\nleak:libdrm\n";
}

namespace ui_testing {

namespace {
struct Gl {
    std::unique_ptr<engine::render::EglOffscreenContext> context;
    std::unique_ptr<engine::render::GlBackend> backend;
    std::string error;
};
// Never destroyed: the driver stays loaded until the process ends.
Gl& Shared() {
    // The initializer runs once, so a failed start is remembered too: later calls find no context
    // and report the same error.
    static Gl* gl = [] {
        auto* g = new Gl;
        g->context = engine::render::EglOffscreenContext::Create(540, 960, g->error);
        if (g->context) {
            g->backend = engine::render::GlBackend::Create(g->error);
            // Without a backend the context is dropped as well, so callers need to test only the
            // context.
            if (!g->backend) g->context.reset();
        }
        return g;
    }();
    return *gl;
}
}  // namespace

bool WritePagePng(engine::World& world, int width, int height, const std::string& path, std::string& error,
                  engine::render::ui::UiDrawListBuilder* useBuilder) {
    Gl& gl = Shared();
    if (!gl.context) {
        error = gl.error;
        return false;
    }
    gl.context->MakeCurrent();
    engine::render::Renderer renderer(*gl.backend);
    std::unique_ptr<engine::render::ui::UiDrawListBuilder> own;
    // A caller's builder outlives the call, so what it drew can be inspected afterwards; otherwise
    // a temporary one draws from the shared sprite library.
    if (!useBuilder) own = std::make_unique<engine::render::ui::UiDrawListBuilder>(engine::render::ui::UiDrawListBuilder::Options{},
                                                                                     &engine::render::ui::SpriteLibrary::Shared());
    engine::render::ui::UiDrawListBuilder& builder = useBuilder ? *useBuilder : *own;
    renderer.SetUiSource([&builder](engine::World& w, int sw, int sh) { return &builder.Build(w, sw, sh); });
    renderer.Render(world, width, height, false);
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    if (!renderer.ReadFrame(w, h, rgba)) {
        error = "the frame could not be read";
        return false;
    }
    engine::ui::Texture2D picture(w, h);
    std::vector<engine::Color> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are taken in reverse: with h = 960, y = 0 reads row 959 and y = 959 reads row
            // 0. The cast comes first so the index is computed in size_t rather than int.
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
            // Alpha is fixed at 1, so whatever alpha blending left in the frame cannot make the
            // PNG see-through.
            px[static_cast<std::size_t>(y) * w + x] = {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1.f};
        }
    picture.SetPixels(std::move(px));
    std::vector<unsigned char> png = picture.EncodeToPNG();
    // fopen creates the file but not its folder, so a missing folder ends in the error below.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
    return true;
}

}  // namespace ui_testing
