// Threaded texture scaling: a 1024 x 1024 picture to 512 x 512 and to 2048 x 2048, nearest and bilinear, and a
// small cover (256 x 256 to 128 x 128) where starting the bands weighs most.
#include <benchmark/benchmark.h>

#include "framework/Utility/TextureScale.h"

namespace {

engine::ui::Texture2D Picture(int size) {
    engine::ui::Texture2D t(size, size);
    std::vector<engine::Color> px(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            px[static_cast<std::size_t>(y) * size + x] = {x / float(size), y / float(size), 0.5f, 1.f};
    t.SetPixels(std::move(px));
    return t;
}

void BM_Scale(benchmark::State& state) {
    const int from = static_cast<int>(state.range(0)), to = static_cast<int>(state.range(1));
    const bool bilinear = state.range(2) != 0;
    const engine::ui::Texture2D source = Picture(from);
    for (auto _ : state) {
        state.PauseTiming();
        engine::ui::Texture2D t = source;
        state.ResumeTiming();
        ZelkorGames::TextureScale::ThreadedScale(t, to, to, bilinear);
        benchmark::DoNotOptimize(t.GetPixels().data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(to) * to);
}

}  // namespace

BENCHMARK(BM_Scale)
    ->ArgNames({"from", "to", "bilinear"})
    ->Args({1024, 512, 0})
    ->Args({1024, 512, 1})
    ->Args({1024, 2048, 0})
    ->Args({1024, 2048, 1})
    ->Args({256, 128, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
