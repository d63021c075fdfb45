#pragma once
// A real play (NeonRush on Hard by the autoplay) drawn by the program's own render setup, in a process of its
// own (a run of the game owns the program's single services): the times of drawing and presenting each frame
// once the notes are on the road and the shaders have compiled, sorted. Shared by the rendering benchmarks.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "app/Boot.h"
#include "app/RenderSetup.h"
#include "engine/render/VisualEffects.h"
#include "framework/GameSystem/ApplicationController.h"
#include "game/play/MainGamePlayData.h"

namespace bench_support {

struct FrameTimes {
    std::size_t frames = 0;
    double drawMedian = 0.0, drawP99 = 0.0;    // one RenderFrame: drawing and presenting
    double wholeMedian = 0.0, wholeP99 = 0.0;  // from one frame's start to the next (update included)
    double wholeMean = 0.0;  // the same over all timed frames: 1 / frames a second
    // The process's CPU time (every thread, the software renderer's included) per timed frame: on a loaded
    // machine this tells the work of a frame where the wall-clock times tell the machine's share.
    double cpuPerFrame = 0.0;
};

inline double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct PlaySettings {
    RenderSettings::Mode mode = RenderSettings::Mode::Offscreen;
    int width = 1280, height = 720;
    int level = 1;
    int frames = 600;
    float fromPlayTime = 5.f;
    // Each timed frame waits for the device to finish it. Without, the software renderer draws on its own
    // threads after the frame's calls return, and most frames look free while a few wait for the others.
    bool waitForDevice = false;
};

inline double At(const std::vector<double>& sorted, double q) {
    return sorted.empty() ? 0.0 : sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))];
}

inline FrameTimes PlayAndDraw(const PlaySettings& settings) {
    FrameTimes result;
    RenderSettings render;
    render.mode = settings.mode;
    render.width = settings.width;
    render.height = settings.height;
    render.paceFrames = false;  // time the frames themselves, not the wait for the next 60th of a second
    std::string error;
    auto setup = RenderSetup::Open(render, error);
    if (!setup) return result;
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
    std::vector<double> draw, whole;
    auto last = std::chrono::steady_clock::now();
    bool lastTimed = false;
    double cpuStart = 0.0, cpuEnd = 0.0;
    const int level = settings.level;
    RunGame(options, [&setup] { return setup->PumpEvents(); }, [&](engine::World& world) {
        engine::render::VisualEffects::SetLevelSource([level] { return level; });
        auto* app = ZelkorGames::GameSystem::ApplicationController::Instance;
        auto* play = app ? app->GetGameplayData<MainGamePlayData>() : nullptr;
        const bool timed = play && MainGamePlayData::isGameReady && play->gameTimeCounter >= settings.fromPlayTime;
        const auto start = std::chrono::steady_clock::now();
        const bool go = setup->RenderFrame(world);
        if (timed && settings.waitForDevice) setup->WaitForDevice();
        const auto end = std::chrono::steady_clock::now();
        if (timed) {
            if (draw.empty()) cpuStart = ProcessCpuSeconds();
            draw.push_back(std::chrono::duration<double>(end - start).count());
            cpuEnd = ProcessCpuSeconds();
        }
        if (timed && lastTimed) whole.push_back(std::chrono::duration<double>(end - last).count());
        last = end;
        lastTimed = timed;
        return go && draw.size() < static_cast<std::size_t>(settings.frames);
    });
    setup.reset();
    std::filesystem::remove_all(data);
    for (double t : whole) result.wholeMean += t;
    if (!whole.empty()) result.wholeMean /= static_cast<double>(whole.size());
    std::sort(draw.begin(), draw.end());
    std::sort(whole.begin(), whole.end());
    result.frames = draw.size();
    result.drawMedian = At(draw, 0.5);
    result.drawP99 = At(draw, 0.99);
    result.wholeMedian = At(whole, 0.5);
    result.wholeP99 = At(whole, 0.99);
    if (draw.size() > 1) result.cpuPerFrame = (cpuEnd - cpuStart) / static_cast<double>(draw.size() - 1);
    return result;
}

// PlayAndDraw in a child process; frames = 0 when GL (or the display) is missing or the play drew nothing.
inline FrameTimes PlayAndDrawApart(const PlaySettings& settings) {
    setenv("LP_NUM_THREADS", "8", 0);
    FrameTimes result;
    int fds[2];
    if (pipe(fds) != 0) return result;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const FrameTimes times = PlayAndDraw(settings);
        const ssize_t written = write(fds[1], &times, sizeof times);
        _exit(written == static_cast<ssize_t>(sizeof times) ? 0 : 1);
    }
    close(fds[1]);
    const ssize_t got = read(fds[0], &result, sizeof result);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != static_cast<ssize_t>(sizeof result)) result = {};
    return result;
}

}  // namespace bench_support
