// Threaded texture scaling: a 1024 x 1024 picture to 512 x 512 and to 2048 x 2048, nearest and bilinear, and a
// small cover (256 x 256 to 128 x 128) where starting the bands weighs most.
//
// Beside it, stb_image_resize's triangle filter (which is bilinear when enlarging) on one core and on the same
// float pictures, in two forms: writing into one output buffer made before (its compute alone), and writing
// into a new buffer each time, as a texture that changes size needs new storage (the buffer is taken without
// clearing, so its pages are faulted in by the filter's own writes). Our scaling is timed with all it does for
// a caller: copying the source out, giving the texture its new storage, filling and uploading it. Copying the
// texture before and freeing the results after are left out of every form.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image_resize.h>
#pragma GCC diagnostic pop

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
    std::unique_ptr<engine::ui::Texture2D> t;
    for (auto _ : state) {
        state.PauseTiming();
        t.reset();
        t = std::make_unique<engine::ui::Texture2D>(source);
        state.ResumeTiming();
        ZelkorGames::TextureScale::ThreadedScale(*t, to, to, bilinear);
        benchmark::DoNotOptimize(t->GetPixels().data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(to) * to);
}

void BM_StbTriangleOneCore(benchmark::State& state) {
    const int from = static_cast<int>(state.range(0)), to = static_cast<int>(state.range(1));
    const bool newBuffer = state.range(2) != 0;
    const engine::ui::Texture2D source = Picture(from);
    const auto* in = reinterpret_cast<const float*>(source.GetPixels().data());
    const std::size_t floats = static_cast<std::size_t>(to) * to * 4;
    std::unique_ptr<float[]> out(new float[floats]);
    for (auto _ : state) {
        if (newBuffer) {
            state.PauseTiming();
            out.reset();
            state.ResumeTiming();
            out.reset(new float[floats]);
        }
        stbir_resize_float_generic(in, from, from, 0, out.get(), to, to, 0, 4, STBIR_ALPHA_CHANNEL_NONE, 0,
                                   STBIR_EDGE_CLAMP, STBIR_FILTER_TRIANGLE, STBIR_COLORSPACE_LINEAR, nullptr);
        benchmark::DoNotOptimize(out.get());
        benchmark::ClobberMemory();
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

BENCHMARK(BM_StbTriangleOneCore)
    ->ArgNames({"from", "to", "newBuffer"})
    ->Args({1024, 512, 0})
    ->Args({1024, 2048, 0})
    ->Args({1024, 2048, 1})
    ->Args({256, 128, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
