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

#include <sys/wait.h>
#include <unistd.h>

#include "app/Boot.h"
#include "app/RenderSetup.h"
#include "engine/render/VisualEffects.h"
#include "framework/GameSystem/ApplicationController.h"
#include "game/play/MainGamePlayData.h"

namespace {

constexpr int kFrames = 600;
constexpr float kFromPlayTime = 5.f;  // the notes are on the road and the shaders have compiled

// One play, drawn at one level; returns the sorted times of the timed frames (empty when GL is missing).
std::vector<double> PlayAndDraw(int level, std::string& error) {
    std::vector<double> frames;
    RenderSettings render;
    render.mode = RenderSettings::Mode::Offscreen;
    render.width = 1280;
    render.height = 720;
    auto setup = RenderSetup::Open(render, error);
    if (!setup) return frames;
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
    std::sort(frames.begin(), frames.end());
    return frames;
}

// Each level plays in a process of its own: a run of the game owns the program's single services.
void BM_AutoplayRenderedOffscreen(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "8", 0);
    const int level = static_cast<int>(state.range(0));
    double result[3] = {0.0, 0.0, 0.0};  // frames, median, p99
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            std::string error;
            std::vector<double> frames = PlayAndDraw(level, error);
            auto at = [&frames](double q) {
                return frames.empty() ? 0.0 : frames[static_cast<std::size_t>(q * static_cast<double>(frames.size() - 1))];
            };
            const double out[3] = {static_cast<double>(frames.size()), at(0.5), at(0.99)};
            ssize_t written = write(fds[1], out, sizeof out);
            _exit(written == static_cast<ssize_t>(sizeof out) ? 0 : 1);
        }
        close(fds[1]);
        ssize_t got = read(fds[0], result, sizeof result);
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (got != static_cast<ssize_t>(sizeof result) || result[0] == 0.0) {
            state.SkipWithError("no offscreen GL, or the play drew no frame");
            return;
        }
    }
    state.counters["frames"] = result[0];
    state.counters["median_ms"] = result[1] * 1000.0;
    state.counters["p99_ms"] = result[2] * 1000.0;
}
BENCHMARK(BM_AutoplayRenderedOffscreen)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
