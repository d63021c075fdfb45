/*
 * Builders turn small descriptions into the bytes of catalogue lists, sheets, pictures and tones,
 * and SongsTest runs the song code against them. A test puts bytes into the store folder, starts
 * loading, and lets frames run until the work is done. The fake hooks write what the game asked
 * for into `services`, where the test reads it. Paths, settings, storage and hooks belong to the
 * whole process, so the constructor sets them before the world exists, and two fixtures must not
 * be alive at once.
 */
#pragma once
// A fresh install for song tests: temporary data and asset folders, empty in-memory stored settings, a world
// with its frame loop, recording fakes of the services above the game, and a cloud store over a folder
// (or any store a test sets).
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/testing/ToneFiles.h"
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
#include "game/songs/SongServices.h"
#include "platform/cloud/DirectoryCloudStorage.h"

namespace songs_testing {

namespace fs = std::filesystem;

// The store's object names of the catalogue.
inline std::string DataObject(const std::string& name) { return "SongData/Android_Datas/1.0.24/" + name; }
inline std::string SongObject(const std::string& name) { return "SongData/Android_Songs/" + name; }

// Written through the types' own JSON conversions, so a renamed field changes the test data along
// with the game.
inline std::string MetaJson(const std::vector<SongMetaData>& metas) { return nlohmann::json(metas).dump(); }
inline std::string ListJson(const std::vector<StorageSongList>& list) { return nlohmann::json(list).dump(); }

inline SongMetaData Meta(const std::string& id) {
    return SongMetaData{id, "Title " + id, "Author", 10.f, 120.f, id + ".png", id + ".ogg", false};
}
inline StorageSongList Entry(const std::string& songId, const std::string& metaId, SongDifficulty d = SongDifficulty::Easy,
                             bool unlocked = true) {
    return StorageSongList{songId, metaId, "Song_" + metaId + "_Easy@120.csv", unlocked, d};
}

// A small sheet the reader accepts; `extra` changes its bytes without changing its meaning much.
inline std::string SheetCsv(int notes = 4, int start = 1000) {
    std::string csv = "time,type,path_stat,change\n";
    // Rows stand 500 apart, so the defaults give the times 1000, 1500, 2000 and 2500; the last two
    // columns stay empty.
    for (int i = 0; i < notes; ++i) csv += std::to_string(start + 500 * i) + ",1,,\n";
    return csv;
}

// A w × h PNG of one colour.
inline std::string PngBytes(int w = 4, int h = 2, unsigned char red = 200) {
    // Four bytes a pixel, the last one opaque alpha: the default 4 × 2 picture takes 32 bytes, in
    // rows of 16.
    std::vector<unsigned char> pixels(static_cast<size_t>(w * h * 4));
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = red;
        pixels[i + 1] = 10;
        pixels[i + 2] = 20;
        pixels[i + 3] = 255;
    }
    std::string bytes;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            // The writer takes a plain C function pointer, so the lambda cannot capture; the
            // target string travels as the context pointer instead.
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
        },
        &bytes, w, h, 4, pixels.data(), w * 4);
    return bytes;
}


// Bytes of a short WAV tone (the clip reader tells formats by content).
inline std::string ToneBytes(double seconds = 0.2) {
    // The tone writer needs a path, so the bytes go through a file in a temporary folder. A failed
    // write or read gives an empty string.
    engine::audio::testing::TempDir dir;
    const std::string path = dir.File("tone.wav");
    if (!engine::audio::testing::WriteTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, seconds, 1, 8000)) return {};
    return SongFiles::ReadAll(path).value_or("");
}


// Both sides of the fake services: a test sets `coins` and `online` to steer the answers, and the
// hooks fill in the rest. An advert finishes only when the test calls its entry in pendingAds with
// a result.
struct RecordedServices {
    std::vector<std::string> events;
    std::vector<std::string> toasts;
    std::vector<std::string> loadingTexts;
    int levelCalculations = 0;
    int bubbles = 0;
    int notifyRefreshes = 0;
    int coins = 0;
    bool online = true;
    std::vector<std::function<void(SongAdResult)>> pendingAds;
    std::vector<std::string> adAnalytics;
    std::string rewardScene;

    int Count(const std::string& event) const {
        int n = 0;
        // The comparison adds 0 or 1, so only exact names count: "a", "ab", "a" holds "a" twice.
        for (const auto& e : events) n += e == event;
        return n;
    }
};

class SongsTest : public ::testing::Test {
protected:
    SongsTest() {
        // Process id and counter keep parallel test processes and successive tests apart: process
        // 4711 uses a folder ending in 4711-0, then one ending in 4711-1.
        root_ = fs::temp_directory_path() / ("tuneway-songs-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(counter_++));
        // An earlier process with the same id may have ended without cleaning up, and its files
        // would look like an existing install.
        fs::remove_all(root_);
        fs::create_directories(DataDir());
        fs::create_directories(AssetsDir());
        fs::create_directories(StoreDir());
        engine::Paths::SetDataDir(DataDir());
        engine::Paths::SetAssetsDir(AssetsDir());
        engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPlayerPrefsBackend>());
        Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider::ResetForTesting();
        Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsMapper::ResetForTesting();
        engine::Time::Reset();
        engine::TaskScheduler::Reset();
        ZelkorGames::CoroutineManager::ResetForNewWorld();
        InstallServices();
        UseDirectoryStore();
        // Both built-in lists are empty JSON arrays, so they add no songs of their own to what a
        // test puts in the store.
        AssetManager::SetBuiltInCopies("[]", "[]");
        // The world comes last, so objects created in it already find the folders, the storage and
        // the hooks.
        world_ = std::make_unique<engine::World>();
    }

    ~SongsTest() override {
        // The world goes first, while the scheduler, the storage and the hooks its objects may
        // still use are in place.
        world_.reset();
        engine::TaskScheduler::Reset();
        AssetManager::SetStorage(nullptr);
        AssetManager::SetBuiltInCopies("", "");
        // The hooks hold a pointer to this fixture, so they must be gone before it is.
        SongServices::Reset();
        Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsMapper::ResetForTesting();
        std::error_code ec;
        // The form with an error code does not throw, since an exception leaving a destructor
        // would end the test program.
        fs::remove_all(root_, ec);
    }

    std::string DataDir() const { return (root_ / "data").string(); }
    std::string AssetsDir() const { return (root_ / "assets").string(); }
    std::string StoreDir() const { return (root_ / "store").string(); }

    void UseDirectoryStore() {
        AssetManager::SetStorage(
            std::make_shared<platform::cloud::DirectoryCloudStorage>(platform::cloud::CloudStorageSettings{}, StoreDir()));
    }

    // A failed assertion here returns from this helper only; the calling test is marked as failed
    // but runs on.
    void PutObject(const std::string& objectName, const std::string& bytes) {
        ASSERT_TRUE(SongFiles::WriteAtomically(StoreDir() + "/" + objectName, bytes));
    }
    void PutFile(const std::string& path, const std::string& bytes) { ASSERT_TRUE(SongFiles::WriteAtomically(path, bytes)); }
    std::optional<std::string> DataFile(const std::string& relative) const {
        return SongFiles::ReadAll(DataDir() + "/" + relative);
    }
    // Every file under the data folder, relative to it.
    std::vector<std::string> DataFiles() const {
        std::vector<std::string> out;
        for (auto& e : fs::recursive_directory_iterator(DataDir()))
            if (e.is_regular_file()) out.push_back(fs::relative(e.path(), DataDir()).string());
        // Directory iteration has no fixed order, so sorting lets tests compare the result with a
        // plain list.
        std::sort(out.begin(), out.end());
        return out;
    }

    void Frame(float dt = 0.02f) {
        // The time step is set before the tick, so everything updated in this frame sees the new
        // time.
        engine::Time::BeginFrame(dt);
        world_->Tick();
    }
    // When above 0, RunUntil lets game time run at most this many times as fast as real time, so transfers from
    // a real server, slowed down by a busy machine, still beat the requests' frame-time time-outs.
    double gameTimePerRealSecond = 0.0;
    // Runs frames until the condition holds (workers deliver between frames); false after the real-time limit.
    bool RunUntil(const std::function<bool()>& done, float dt = 0.02f, double limitSeconds = 10.0) {
        const auto start = std::chrono::steady_clock::now();
        const auto limit = start + std::chrono::duration<double>(limitSeconds);
        double simulated = 0.0;
        // The condition is asked before the limit, so one that already holds returns true without
        // running a frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            Frame(dt);
            simulated += dt;
            // The pause gives workers real time to deliver. With 0.02 s frames at least 200 µs
            // apart, game time runs at most about 100 times as fast as real time. With
            // gameTimePerRealSecond at 2, the 50th frame has simulated 1 s, so the next one waits
            // until 0.5 s after the start.
            auto next = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
            if (gameTimePerRealSecond > 0.0)
                next = std::max(next, start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                  std::chrono::duration<double>(simulated / gameTimePerRealSecond)));
            std::this_thread::sleep_until(next);
        }
        return true;
    }

    // The catalogue loaded once by a new asset manager.
    AssetManager* StartCatalogue() {
        AssetManager* manager = AssetManager::Instance();
        // An expectation rather than an assertion, because gtest's fatal assertions need a
        // function returning void. After a time-out the manager is still returned, without its
        // catalogue loaded.
        EXPECT_TRUE(RunUntil([manager] { return manager->Init; }));
        return manager;
    }
    // The song manager's catalogue, built the way start-up builds it.
    void BuildCatalogue() {
        // Init may return before the catalogue is built, so frames run until its task has
        // completed.
        manager.Init();
        ASSERT_TRUE(RunUntil([this] { return manager.initTask.IsCompleted(); }));
    }
    void DestroyAssetManager() {
        if (AssetManager::HasInstance()) world_->DestroyImmediate(AssetManager::Instance()->gameObject());
    }

    RecordedServices services;
    SongSaveDataManager manager;
    std::unique_ptr<engine::World> world_;

private:
    void InstallServices() {
        SongServices::Reset();
        SongServices& s = SongServices::Current();
        s.verifyCoinEnough = [this](int amount) { return services.coins >= amount; };
        s.consumeCoin = [this](int amount, const std::string&) {
            // Checks and pays in one step: with 100 coins a price of 60 leaves 40, and a second 60
            // is refused and still leaves 40.
            if (services.coins < amount) return false;
            services.coins -= amount;
            return true;
        };
        s.calculateLevel = [this](bool) { ++services.levelCalculations; };
        s.setRewardScene = [this](const std::string& scene) { services.rewardScene = scene; };
        s.showRewardedAds = [this](std::function<void(SongAdResult)> onFinish, const std::string&,
                                   const std::string& analytics) {
            // The completion is kept, not called, so a test can look at the state while the advert
            // is open. The same index in adAnalytics holds that advert's data.
            services.pendingAds.push_back(std::move(onFinish));
            services.adAnalytics.push_back(analytics);
        };
        s.logCustomEvent = [this](const std::string& name, const platform::AnalyticsParameters&) {
            services.events.push_back(name);
        };
        s.showCurrencyNotEnoughBubble = [this] { ++services.bubbles; };
        s.refreshNotify = [this] { ++services.notifyRefreshes; };
        s.setInitLoadingText = [this](const std::string& text) { services.loadingTexts.push_back(text); };
        s.showToastMessage = [this](const std::string& text) { services.toasts.push_back(text); };
        s.internetReachable = [this] { return services.online; };
    }

    fs::path root_;
    // Shared by all fixtures of the process; a member of each object would give every test the
    // same folder name.
    static inline int counter_ = 0;
};

}  // namespace songs_testing
