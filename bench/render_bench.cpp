// 600 frames of a scene like a play (road, about forty notes, the rider, scenery, particles, a mirrored
// floor) drawn offscreen at 1280 × 720 on the machine's GL (Mesa's software renderer here), for each
// visual-effects level. Reports the median and the 99th-percentile frame time; each frame ends with
// glFinish, so the time is the GPU's too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/GlBackend.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/VisualEffects.h"
#include "engine/render/features/DefaultRenderFeatures.h"
#include "engine/testing/PlayLikeScene.h"
#include "engine/ui/Screen.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kWarmUp = 30;  // shaders compile on first use
constexpr int kFrames = 600;

struct Gl {
    std::unique_ptr<engine::render::EglOffscreenContext> context;
    std::unique_ptr<engine::render::GlBackend> backend;
    std::string error;
};

Gl& TheGl() {
    static Gl* gl = [] {
        // The software renderer's thread count follows the host's cores unless pinned; pin it so runs on
        // machines of the same size compare.
        setenv("LP_NUM_THREADS", "8", 0);
        auto* g = new Gl;
        g->context = engine::render::EglOffscreenContext::Create(kWidth, kHeight, g->error);
        if (g->context) g->backend = engine::render::GlBackend::Create(g->error);
        return g;
    }();
    return *gl;
}

}  // namespace

static void BM_PlayFrameOffscreen(benchmark::State& state) {
    Gl& gl = TheGl();
    if (!gl.backend) {
        state.SkipWithError(("offscreen GL unavailable: " + gl.error).c_str());
        return;
    }
    engine::Log::SetConsoleEnabled(false);
    const int level = static_cast<int>(state.range(0));
    engine::render::VisualEffects::SetLevelSource([level] { return level; });
    engine::ui::Screen::SetResolution(kWidth, kHeight);
    engine::Time::Reset();
    std::vector<double> ms;
    ms.reserve(kFrames);
    for (auto _ : state) {
        engine::render::Renderer renderer(*gl.backend);
        engine::render::AddDefaultRenderFeatures(renderer);
        engine::testing::PlayLikeScene scene;
        ms.clear();
        for (int i = 0; i < kWarmUp + kFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            engine::Time::BeginFrame(1.f / 60.f);
            scene.world.Tick();
            scene.Step(1.f / 60.f);
            renderer.Render(scene.world, kWidth, kHeight, false);
            gl.backend->Finish();
            const auto end = std::chrono::steady_clock::now();
            if (i >= kWarmUp) ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
        if (!renderer.lastErrors().empty()) state.SkipWithError(renderer.lastErrors().front().c_str());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["max_ms"] = ms.back();
    engine::render::VisualEffects::SetLevelSource(nullptr);
    engine::ui::Screen::Reset();
}
BENCHMARK(BM_PlayFrameOffscreen)->ArgName("vfx_level")->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);
