#pragma once
// One offscreen GL context and backend for the GL tests of this program. Tests call Get() and skip with the
// reason when the machine has no EGL.
#include <memory>
#include <string>

#include "engine/render/GlBackend.h"
#include "engine/render/GlContext.h"

namespace engine::testing {

struct GlTestContext {
    std::unique_ptr<render::EglOffscreenContext> context;
    std::unique_ptr<render::GlBackend> backend;
    std::string error;

    // Null (with `error` of the shared instance set) when no context can be made.
    static GlTestContext* Get();
    static const std::string& Error();
};

#define TUNEWAY_REQUIRE_GL(ctx)                                                                      \
    auto* ctx = ::engine::testing::GlTestContext::Get();                                     \
    if (!ctx) GTEST_SKIP() << "offscreen GL unavailable: " << ::engine::testing::GlTestContext::Error()

}  // namespace engine::testing
