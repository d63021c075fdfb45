// Catalogue start-up from the cache with 200 songs, the store reporting both files unchanged
// (goal: under 50 ms from the asset manager's creation to the listed catalogue); and the same at 1,000,
// 10,000 and 100,000 songs, where the cost per song ("us_per_song") stays within 1.5 × from the smallest to
// the largest (loading is linear in the songs).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsMapper.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "framework/Utility/CoroutineManager.h"
#include "game/songs/AssetManager.h"
#include "game/songs/SongFiles.h"
#include "game/songs/SongSaveDataManager.h"
#include "platform/cloud/DirectoryCloudStorage.h"

namespace {

namespace fs = std::filesystem;

// Writes a cache and an identical store for the given number of songs, then times whole start-ups
// against them with its own clock. The folders, the preferences backend and the storage are global
// settings, so they are put in place before the loop.
void CatalogueStartUpFromCache(benchmark::State& state, int songs) {
    // The process id keeps two runs at the same time apart. Within one process the sizes share the
    // folder, so it is cleared before it is filled.
    const fs::path root = fs::temp_directory_path() / ("tuneway-catalogue-bench-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const std::string data = (root / "data").string();
    const std::string store = (root / "store").string();
    std::vector<SongMetaData> metas;
    std::vector<StorageSongList> list;
    for (int i = 0; i < songs; ++i) {
        // The id ties a song's metadata to its list entry. The two flags follow different cycles,
        // 7 and 3, so they mix: Song0 gets true in the metadata and false in the list, Song1 the
        // reverse.
        const std::string id = "Song" + std::to_string(i);
        metas.push_back({id, "Title " + id, "Author", 30.f, 120.f, id + ".png", id + ".ogg", i % 7 == 0});
        list.push_back({id + "_Easy", id, "Song_" + id + "_Easy@120.csv", i % 3 != 0, SongDifficulty::Easy});
    }
    const std::string metaJson = nlohmann::json(metas).dump();
    const std::string listJson = nlohmann::json(list).dump();
    // The same two texts go to the local data folder and to the store's folder, so the store has
    // nothing newer to offer.
    for (const auto& folder : {data, store + "/SongData/Android_Datas/1.0.24"}) {
        SongFiles::WriteAtomically(folder + "/SongMetaData.json", metaJson);
        SongFiles::WriteAtomically(folder + "/SongList.json", listJson);
    }
    engine::Paths::SetDataDir(data);
    engine::Paths::SetAssetsDir((root / "assets").string());
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPlayerPrefsBackend>());
    Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider::ResetForTesting();
    // The built-in copies are empty lists, so the "songs" counter shows what came from the written
    // files.
    AssetManager::SetBuiltInCopies("[]", "[]");
    engine::Log::SetConsoleEnabled(false);

    std::size_t listed = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // These hold state for the whole process. Without the resets, a later pass would start
        // with the clock, tasks and coroutines of the one before. They are part of the measured
        // time.
        engine::Time::Reset();
        engine::TaskScheduler::Reset();
        ZelkorGames::CoroutineManager::ResetForNewWorld();
        Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsMapper::ResetForTesting();
        // The world's end releases the store, as the application's quit does.
        AssetManager::SetStorage(
            std::make_shared<platform::cloud::DirectoryCloudStorage>(platform::cloud::CloudStorageSettings{}, store));
        // Declared outside the world's block, so it outlives the world and its songs can still be
        // counted after the world's end.
        SongSaveDataManager manager;
        {
            engine::World world;
            manager.Init();
            // Start-up spreads over frames, so the world is ticked until the task completes. The
            // clock moves 16 ms a frame without waiting for it, and the yield lets other threads
            // have the core.
            while (!manager.initTask.IsCompleted()) {
                engine::Time::BeginFrame(0.016f);
                world.Tick();
                std::this_thread::yield();
            }
        }
        listed = manager.songDatas.size();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["songs"] = static_cast<double>(listed);
    // The mean wall time of a pass over the songs: 0.05 s for 200 songs gives 250 µs. The max
    // keeps a count of zero from dividing by zero.
    state.counters["us_per_song"] =
        seconds * 1e6 / static_cast<double>(state.iterations()) / static_cast<double>(std::max(1, songs));
    engine::Log::SetConsoleEnabled(true);
    // The storage is let go before the folder it reads from is deleted.
    AssetManager::SetStorage(nullptr);
    fs::remove_all(root);
}
void BM_CatalogueStartUpFromCache200Songs(benchmark::State& state) { CatalogueStartUpFromCache(state, 200); }
BENCHMARK(BM_CatalogueStartUpFromCache200Songs)->Unit(benchmark::kMillisecond);

void BM_CatalogueStartUpScaling(benchmark::State& state) {
    CatalogueStartUpFromCache(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_CatalogueStartUpScaling)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
