// Snapshots of a large store: take and compress 10,000 keys, and decompress and apply them. Goal: each
// under 20 ms. The same at 1,000, 10,000 and 100,000 keys, where the cost per key ("us_per_key") stays within
// 1.5 × from the smallest to the largest.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/PlayerPrefs.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"

namespace {

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;

// Keys through the front (10,000 unless told), a quarter of each kind, with key and value texts like the game's.
void FillStore(int keys = 10000) {
    // The store and the provider are global to the process, so each fill first drops what an
    // earlier benchmark left in the provider.
    PlayerPrefsProvider::ResetForTesting();
    // PlayerPrefs takes ownership of this empty in-memory backend, so no key of an earlier fill
    // stays, and a smaller fill after a larger one holds its own keys alone.
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPlayerPrefsBackend>());
    // A pass writes four keys, one of each kind, so 10,000 keys take 2,500 passes. A count that
    // four does not divide is rounded down: 1,003 would give 1,000 keys, and "us_per_key" would
    // still divide by 1,003.
    for (int i = 0; i < keys / 4; ++i) {
        const std::string id = "__entity.RuntimeSongData.song_" + std::to_string(i) + ".";
        PlayerPrefsProvider::SetInt(id + "score", i * 37);
        PlayerPrefsProvider::SetFloat(id + "accuracy", static_cast<float>(i) / 7.f);
        PlayerPrefsProvider::SetString(id + "badges", "__ls.new;hot;" + std::to_string(i));
        PlayerPrefsProvider::SetBool(id + "passed", i % 3 == 0);
    }
}

// The fill runs before the loop and is not timed. Taking does not alter the values, so the passes
// work on the same 10,000 keys, and the size kept from the last pass stands for them all.
void BM_TakeAndCompressSnapShot(benchmark::State& state) {
    FillStore();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto compressed = PlayerPrefsProvider::GetCompressSnapShot(PlayerPrefsProvider::GetSnapShot());
        bytes = compressed.size();
        benchmark::DoNotOptimize(compressed.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TakeAndCompressSnapShot)->Unit(benchmark::kMillisecond);

// The compressed bytes are made first, because they are the one copy of the data once the store is
// emptied. The emptying happens once, before the loop: the first pass adds the keys, later ones
// write over them. BM_ApplyToEmptyScaling empties before each pass instead.
void BM_DecompressAndApplySnapShot(benchmark::State& state) {
    FillStore();
    const auto compressed = PlayerPrefsProvider::GetCompressSnapShot(PlayerPrefsProvider::GetSnapShot());
    PlayerPrefsProvider::ResetForTesting();
    // Resetting the provider leaves the backend's keys in place, so they are deleted separately.
    engine::PlayerPrefs::DeleteAll();
    for (auto _ : state) {
        PlayerPrefsProvider::ApplySnapShot(PlayerPrefsProvider::DecompressSnapShot(compressed));
    }
}
BENCHMARK(BM_DecompressAndApplySnapShot)->Unit(benchmark::kMillisecond);

}  // namespace
// The parts of the two above, to see where time goes, and how each grows.
namespace {

// Per key.
void PerKey(benchmark::State& state) {
    // The flags make the library multiply the value by the passes, divide by the time and invert
    // the result, which gives microseconds per key. With 10,000 keys and 20 ms a pass: 0.01 / 0.02
    // s = 0.5, inverted 2 µs. It reads range(0), so a benchmark that calls it must be registered
    // with Arg.
    state.counters["us_per_key"] = benchmark::Counter(static_cast<double>(state.range(0)) * 1e-6,
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

void BM_SnapShotTakeOnly(benchmark::State& state) {
    FillStore(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefsProvider::GetSnapShot());
    PerKey(state);
}
// Two sizes a hundredfold apart are enough to show growth: if the cost is linear, "us_per_key" is
// about the same in both.
BENCHMARK(BM_SnapShotTakeOnly)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SnapShotToJsonOnly(benchmark::State& state) {
    FillStore(static_cast<int>(state.range(0)));
    // Taken before the loop, so the time holds the conversion to JSON without the reading of the
    // store.
    const auto snap = PlayerPrefsProvider::GetSnapShot();
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefsProvider::SnapShotToJson(snap));
    PerKey(state);
}
BENCHMARK(BM_SnapShotToJsonOnly)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SnapShotParseOnly(benchmark::State& state) {
    FillStore(static_cast<int>(state.range(0)));
    // The text is built once outside the loop; taking the snapshot and writing the JSON stay out
    // of the parsing time.
    const auto json = PlayerPrefsProvider::SnapShotToJson(PlayerPrefsProvider::GetSnapShot());
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefsProvider::SnapShotFromJson(json));
    PerKey(state);
}
BENCHMARK(BM_SnapShotParseOnly)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The snapshot comes from the very store it is applied to, so the keys are there already with the
// same values. This is the cost of writing over, without decompressing or parsing.
void BM_SnapShotApplyOnly(benchmark::State& state) {
    FillStore(static_cast<int>(state.range(0)));
    const auto snap = PlayerPrefsProvider::GetSnapShot();
    for (auto _ : state) PlayerPrefsProvider::ApplySnapShot(snap);
    PerKey(state);
}
BENCHMARK(BM_SnapShotApplyOnly)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A returning player: every key was written in an earlier run, none used yet in this one.
void BM_TakeReturningScaling(benchmark::State& state) {
    FillStore(static_cast<int>(state.range(0)));
    // Only the provider is reset, with no DeleteAll: the backend set by FillStore still holds the
    // keys, which is what makes them keys of an earlier run.
    PlayerPrefsProvider::ResetForTesting();
    for (auto _ : state) {
        auto compressed = PlayerPrefsProvider::GetCompressSnapShot(PlayerPrefsProvider::GetSnapShot());
        benchmark::DoNotOptimize(compressed.data());
    }
    PerKey(state);
}
BENCHMARK(BM_TakeReturningScaling)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A new device: every applied key is new to the store.
void BM_ApplyToEmptyScaling(benchmark::State& state) {
    FillStore(static_cast<int>(state.range(0)));
    // Made before the first emptying and kept outside the store, so the passes all apply the same
    // bytes.
    const auto compressed = PlayerPrefsProvider::GetCompressSnapShot(PlayerPrefsProvider::GetSnapShot());
    for (auto _ : state) {
        // Emptying the store grows with the keys as well; unpaused, it would be counted in
        // "us_per_key". Save is inside the pause for the same reason.
        state.PauseTiming();
        PlayerPrefsProvider::ResetForTesting();
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::Save();
        state.ResumeTiming();
        PlayerPrefsProvider::ApplySnapShot(PlayerPrefsProvider::DecompressSnapShot(compressed));
    }
    PerKey(state);
}
BENCHMARK(BM_ApplyToEmptyScaling)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The work of BM_TakeAndCompressSnapShot at three sizes, for the ratio of the cost per key between
// the smallest and the largest.
void BM_TakeAndCompressScaling(benchmark::State& state) {
    FillStore(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto compressed = PlayerPrefsProvider::GetCompressSnapShot(PlayerPrefsProvider::GetSnapShot());
        benchmark::DoNotOptimize(compressed.data());
    }
    PerKey(state);
}
BENCHMARK(BM_TakeAndCompressScaling)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DecompressAndApplyScaling(benchmark::State& state) {
    FillStore(static_cast<int>(state.range(0)));
    const auto compressed = PlayerPrefsProvider::GetCompressSnapShot(PlayerPrefsProvider::GetSnapShot());
    // As in BM_DecompressAndApplySnapShot, the store is emptied once, so passes after the first
    // write over existing keys.
    PlayerPrefsProvider::ResetForTesting();
    engine::PlayerPrefs::DeleteAll();
    for (auto _ : state) PlayerPrefsProvider::ApplySnapShot(PlayerPrefsProvider::DecompressSnapShot(compressed));
    PerKey(state);
}
BENCHMARK(BM_DecompressAndApplyScaling)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
