// The frame in a window against the offscreen frame of the same play at the same size, on the machine's GL
// (Mesa's software renderer here; run it under Xvfb: bench/window_frame.sh). At 720 × 1280, level 1: the
// window's median frame within 1.3 × the offscreen one; at 540 × 960 the window at 60 frames a second or
// more, update included ("fps": timed frames over the time they took, as they run in the game, not waited for).
//
// "window_to_offscreen" waits for each frame until the game's context has drawn it; in the window, the copy
// into the window and the swap then run on the presenter's thread beside the next frame.
// "mean_frame_window_to_offscreen" compares the two as the game runs them, frames not waited for: the mean
// time from one frame to the next, where the window's present, if it held the game up, would show.
//
// The machine is shared: the two sides run in turns (three rounds unless TUNEWAY_BENCH_ROUNDS says), and the
// ratio is the median of the rounds' ratios. "cpu_ms_per_frame" tells the work of a frame whatever the load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "bench/RenderedPlay.h"

namespace {

using bench_support::FrameTimes;
using bench_support::PlayAndDrawApart;
using bench_support::PlaySettings;

int FromEnv(const char* name, int otherwise, int least) {
    const char* text = std::getenv(name);
    return text ? std::max(least, std::atoi(text)) : otherwise;
}

PlaySettings At(RenderSettings::Mode mode, int width, int height, int frames) {
    PlaySettings s;
    s.mode = mode;
    s.width = width;
    s.height = height;
    s.level = 1;
    // TUNEWAY_BENCH_FRAMES=N: fewer (or more) frames, for a quick look on a busy machine.
    s.frames = FromEnv("TUNEWAY_BENCH_FRAMES", frames, 10);
    return s;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_WindowAgainstOffscreen720x1280(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under Xvfb (bench/window_frame.sh)");
        return;
    }
    std::vector<double> window, offscreen, ratio, windowCpu, offscreenCpu, throughput;
    for (auto _ : state) {
        for (int round = 0; round < FromEnv("TUNEWAY_BENCH_ROUNDS", 3, 1); ++round) {
            PlaySettings o = At(RenderSettings::Mode::Offscreen, 720, 1280, 200);
            PlaySettings w = At(RenderSettings::Mode::Window, 720, 1280, 200);
            o.waitForDevice = w.waitForDevice = true;
            const FrameTimes a = PlayAndDrawApart(o);
            const FrameTimes b = PlayAndDrawApart(w);
            if (a.frames == 0 || b.frames == 0) {
                state.SkipWithError("no GL window or offscreen context, or the play drew no frame");
                return;
            }
            offscreen.push_back(a.drawMedian);
            window.push_back(b.drawMedian);
            ratio.push_back(b.drawMedian / a.drawMedian);
            offscreenCpu.push_back(a.cpuPerFrame);
            windowCpu.push_back(b.cpuPerFrame);
            // As in the game, frames not waited for: the mean time from one frame to the next.
            const FrameTimes c = PlayAndDrawApart(At(RenderSettings::Mode::Offscreen, 720, 1280, 200));
            const FrameTimes d = PlayAndDrawApart(At(RenderSettings::Mode::Window, 720, 1280, 200));
            if (c.wholeMean > 0.0 && d.wholeMean > 0.0) throughput.push_back(d.wholeMean / c.wholeMean);
        }
    }
    state.counters["rounds"] = static_cast<double>(ratio.size());
    state.counters["median_ms"] = Median(window) * 1000.0;
    state.counters["offscreen_median_ms"] = Median(offscreen) * 1000.0;
    state.counters["window_to_offscreen"] = Median(ratio);
    state.counters["mean_frame_window_to_offscreen"] = Median(throughput);
    state.counters["cpu_ms_per_frame"] = Median(windowCpu) * 1000.0;
    state.counters["offscreen_cpu_ms_per_frame"] = Median(offscreenCpu) * 1000.0;
}
BENCHMARK(BM_WindowAgainstOffscreen720x1280)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Window540x960(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under Xvfb (bench/window_frame.sh)");
        return;
    }
    FrameTimes t;
    for (auto _ : state) t = PlayAndDrawApart(At(RenderSettings::Mode::Window, 540, 960, 400));
    if (t.frames == 0) {
        state.SkipWithError("no GL window, or the play drew no frame");
        return;
    }
    state.counters["frames"] = static_cast<double>(t.frames);
    state.counters["fps"] = t.wholeMean > 0.0 ? 1.0 / t.wholeMean : 0.0;
    state.counters["whole_median_ms"] = t.wholeMedian * 1000.0;
    state.counters["whole_p99_ms"] = t.wholeP99 * 1000.0;
    state.counters["cpu_ms_per_frame"] = t.cpuPerFrame * 1000.0;
}
BENCHMARK(BM_Window540x960)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
