// The game's page controller made from the assets folder: reading, parsing and building every UI template the
// page configuration names (the main thread's largest share of start-up), and apart from that its first
// frame, which makes the unique elements' copies.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "ui/ScreenReflection.h"
#include "viewsystem/ViewController.h"
#include "viewsystem/ViewElementPools.h"
#include "viewsystem/ViewSystemLoader.h"
#include "viewsystem/ViewSystemUtilitys.h"

using namespace ZelkorGames::ViewSystem;

// Runs at the start of both benchmarks, and the library may call a benchmark several times to
// settle its number of passes, so each step here has to bear being repeated.
static void Prepare() {
    engine::Log::SetConsoleEnabled(false);
    RegisterScreenReflection();
    engine::Paths::SetAssetsDir(TUNEWAY_SOURCE_ASSETS);
    engine::Time::Reset();
}

static void BM_CreateController(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        state.PauseTiming();
        // The cache outlives a world. Clearing it before each pass makes every controller pay the
        // full price of a first one.
        ViewSystemUtilitys::ClearRectTransformCache();
        auto world = std::make_unique<engine::World>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ViewSystemLoader::CreateController(*world, TUNEWAY_SOURCE_ASSETS));
        state.PauseTiming();
        // The controller lives in the world, so its teardown happens here, untimed. The timer must
        // run again before the pass ends, as the library stops it itself after the last one.
        world.reset();
        state.ResumeTiming();
    }
    state.SetLabel("all templates of pages/Pages.json, read, parsed and built");
}
// Paused time does not count towards the one second, so the run lasts longer than that.
BENCHMARK(BM_CreateController)->Unit(benchmark::kMillisecond)->MinTime(1.0);

static void BM_FirstFrame(benchmark::State& state) {
    Prepare();
    std::size_t prewarmed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ViewSystemUtilitys::ClearRectTransformCache();
        auto world = std::make_unique<engine::World>();
        // Loading belongs to BM_CreateController; here it is done while paused, and the tick alone
        // is timed.
        ViewController* vc = ViewSystemLoader::CreateController(*world, TUNEWAY_SOURCE_ASSETS);
        engine::Time::BeginFrame(1.f / 60.f);
        state.ResumeTiming();
        world->Tick();
        state.PauseTiming();
        // Read before the world goes, since vc points into it. Without a pool the count is 0.
        prewarmed = vc->viewElementPool ? vc->viewElementPool->transform()->children().size() : 0;
        world.reset();
        state.ResumeTiming();
    }
    state.counters["parked_copies"] = static_cast<double>(prewarmed);
    state.SetLabel("the controller's first frame: the unique elements' copies and the first layout");
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
