#include "engine/testing/GlTestContext.h"

// Mesa keeps a few allocations for the life of the process (its shader caches and the JIT); they are not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa.so\nleak:libgallium\nleak:swrast_dri.so\nleak:libLLVM\nleak:libglapi.so\n"
           "leak:libGLX_mesa.so\nleak:libdrm\nleak:libgallium\n";
}

namespace engine::testing {

namespace {
// Never destroyed: ending the context at exit would unload the driver before the leak check, which then
// can't tell the driver's own allocations from ours.
GlTestContext& Shared() {
    static GlTestContext* shared = [] {
        auto* c = new GlTestContext;
        c->context = render::EglOffscreenContext::Create(360, 640, c->error);
        if (c->context) {
            c->backend = render::GlBackend::Create(c->error);
            if (!c->backend) c->context.reset();
        }
        return c;
    }();
    return *shared;
}
}  // namespace

GlTestContext* GlTestContext::Get() {
    GlTestContext& c = Shared();
    if (!c.context) return nullptr;
    c.context->MakeCurrent();
    return &c;
}

const std::string& GlTestContext::Error() { return Shared().error; }

}  // namespace engine::testing
