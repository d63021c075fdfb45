// 600 frames of a real play, NeonRush on Hard played by the autoplay, drawn offscreen at 1280 × 720 on the
// machine's GL (Mesa's software renderer here), for each visual-effects level. Reports the median and the
// 99th-percentile time of drawing one frame, each frame waited for until the device has drawn it (the
// software renderer goes on drawing on its threads after the frame's calls return), and the CPU time of a
// frame on all threads, which tells the work whatever the machine's load. Goal: median under 12 ms at level 1.
#include <benchmark/benchmark.h>

#include "bench/RenderedPlay.h"

namespace {

void BM_AutoplayRenderedOffscreen(benchmark::State& state) {
    bench_support::PlaySettings settings;
    settings.level = static_cast<int>(state.range(0));
    settings.waitForDevice = true;
    bench_support::FrameTimes times;
    for (auto _ : state) times = bench_support::PlayAndDrawApart(settings);
    if (times.frames == 0) {
        state.SkipWithError("no offscreen GL, or the play drew no frame");
        return;
    }
    state.counters["frames"] = static_cast<double>(times.frames);
    state.counters["median_ms"] = times.drawMedian * 1000.0;
    state.counters["p99_ms"] = times.drawP99 * 1000.0;
    state.counters["cpu_ms_per_frame"] = times.cpuPerFrame * 1000.0;
}
BENCHMARK(BM_AutoplayRenderedOffscreen)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
