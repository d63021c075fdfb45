// Decoding one audio file to the end with a plain read loop (the file from TUNEWAY_DECODE_FILE, else the
// built-in NeonRush): the floor a headless play of that song is held against (bench/real_program_play.sh).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/SoundFile.h"

namespace {

void BM_DecodeFile(benchmark::State& state) {
    const char* chosen = std::getenv("TUNEWAY_DECODE_FILE");
    const std::string path =
        chosen ? chosen : std::string(TUNEWAY_SOURCE_ASSETS) + "/songs/SongData/Android_Songs/NeonRush.ogg";
    std::size_t samples = 0;
    for (auto _ : state) {
        std::string error;
        auto file = engine::audio::SoundFile::Open(path, error);
        if (!file) {
            state.SkipWithError(("cannot open " + path + ": " + error).c_str());
            return;
        }
        const int channels = file->info().channels;
        std::vector<float> block(4096 * static_cast<std::size_t>(channels));
        samples = 0;
        while (auto n = file->Read(block.data(), 4096)) samples += n;
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["frames"] = static_cast<double>(samples);
}
BENCHMARK(BM_DecodeFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
