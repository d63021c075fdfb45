// The frame in a window against the offscreen frame of the same play at the same size, on the machine's GL
// (Mesa's software renderer here; run it under Xvfb: bench/window_frame.sh). At 720 × 1280, level 1: the
// window's median frame (drawing and presenting) within 1.3 × the offscreen one; at 540 × 960 the window at
// 60 frames a second or more, update included ("fps" from the median whole frame).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/RenderedPlay.h"

namespace {

using bench_support::FrameTimes;
using bench_support::PlayAndDrawApart;
using bench_support::PlaySettings;

PlaySettings At(RenderSettings::Mode mode, int width, int height) {
    PlaySettings s;
    s.mode = mode;
    s.width = width;
    s.height = height;
    s.level = 1;
    s.frames = 400;
    return s;
}

void Report(benchmark::State& state, const FrameTimes& t) {
    state.counters["frames"] = static_cast<double>(t.frames);
    state.counters["median_ms"] = t.drawMedian * 1000.0;
    state.counters["p99_ms"] = t.drawP99 * 1000.0;
    state.counters["whole_median_ms"] = t.wholeMedian * 1000.0;
    state.counters["fps"] = t.wholeMedian > 0.0 ? 1.0 / t.wholeMedian : 0.0;
}

void BM_WindowAgainstOffscreen720x1280(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under Xvfb (bench/window_frame.sh)");
        return;
    }
    FrameTimes window, offscreen;
    for (auto _ : state) {
        offscreen = PlayAndDrawApart(At(RenderSettings::Mode::Offscreen, 720, 1280));
        window = PlayAndDrawApart(At(RenderSettings::Mode::Window, 720, 1280));
    }
    if (window.frames == 0 || offscreen.frames == 0) {
        state.SkipWithError("no GL window or offscreen context, or the play drew no frame");
        return;
    }
    Report(state, window);
    state.counters["offscreen_median_ms"] = offscreen.drawMedian * 1000.0;
    state.counters["window_to_offscreen"] = window.drawMedian / offscreen.drawMedian;
}
BENCHMARK(BM_WindowAgainstOffscreen720x1280)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Window540x960(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under Xvfb (bench/window_frame.sh)");
        return;
    }
    FrameTimes window;
    for (auto _ : state) window = PlayAndDrawApart(At(RenderSettings::Mode::Window, 540, 960));
    if (window.frames == 0) {
        state.SkipWithError("no GL window, or the play drew no frame");
        return;
    }
    Report(state, window);
}
BENCHMARK(BM_Window540x960)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
