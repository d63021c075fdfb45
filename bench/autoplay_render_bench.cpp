// 600 frames of a real play, NeonRush on Hard played by the autoplay, drawn offscreen at 1280 × 720 on the
// machine's GL (Mesa's software renderer here), for each visual-effects level. Reports the median and the
// 99th-percentile time of drawing one frame. Goal: median under 16.7 ms at level 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Boot.h"
#include "app/RenderSetup.h"
#include "engine/render/VisualEffects.h"
#include "framework/GameSystem/ApplicationController.h"
#include "game/play/MainGamePlayData.h"

namespace {

constexpr int kFrames = 600;
constexpr float kFromPlayTime = 5.f;  // the notes are on the road and the shaders have compiled

void BM_AutoplayRenderedOffscreen(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "8", 0);
    const int level = static_cast<int>(state.range(0));
    std::vector<double> frames;
    for (auto _ : state) {
        RenderSettings render;
        render.mode = RenderSettings::Mode::Offscreen;
        render.width = 1280;
        render.height = 720;
        std::string error;
        auto setup = RenderSetup::Open(render, error);
        if (!setup) {
            state.SkipWithError(("no offscreen GL: " + error).c_str());
            return;
        }
        const auto data = std::filesystem::temp_directory_path() / ("tuneway-render-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        BootOptions options;
        options.headless = true;
        options.fixedDt = 1.f / 60.f;
        options.dataDir = data.string();
        options.assetsDir = TUNEWAY_SOURCE_ASSETS;
        options.play.autoplay = true;
        options.play.quitAfterResult = true;
        options.play.songName = "NeonRush";
        options.play.difficulty = SongDifficulty::Hard;
        frames.clear();
        RunGame(options, [&setup] { return setup->PumpEvents(); }, [&](engine::World& world) {
            engine::render::VisualEffects::SetLevelSource([level] { return level; });
            auto* app = ZelkorGames::GameSystem::ApplicationController::Instance;
            auto* play = app ? app->GetGameplayData<MainGamePlayData>() : nullptr;
            const bool timed = play && MainGamePlayData::isGameReady && play->gameTimeCounter >= kFromPlayTime;
            const auto start = std::chrono::steady_clock::now();
            const bool go = setup->RenderFrame(world);
            if (timed) frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            return go && frames.size() < static_cast<std::size_t>(kFrames);
        });
        std::filesystem::remove_all(data);
    }
    std::sort(frames.begin(), frames.end());
    auto at = [&frames](double q) {
        return frames.empty() ? 0.0 : frames[static_cast<std::size_t>(q * static_cast<double>(frames.size() - 1))];
    };
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["median_ms"] = at(0.5) * 1000.0;
    state.counters["p99_ms"] = at(0.99) * 1000.0;
}
BENCHMARK(BM_AutoplayRenderedOffscreen)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
