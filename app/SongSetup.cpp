/*
 * Sets up a run's songs in two independent steps: loading the catalogue asset, and picking the
 * store that audio is fetched from. Both catch standard exceptions and log them, so a bad file
 * doesn't end the run here.
 */
#include "app/SongSetup.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"
#include "game/songs/AssetManager.h"
#include "game/songs/SongSaveDataManager.h"
#include "platform/cloud/HttpCloudStorage.h"

std::unique_ptr<SongSaveDataManager> LoadSongCatalogue() {
    engine::AssetDatabase::RegisterType<SongSaveDataManager>("SongSaveDataManager");
    try {
        // The type is registered first so the load by name can build it. A null result and a throw
        // are logged differently, but the caller gets null for both.
        auto catalogue = engine::AssetDatabase::LoadResource<SongSaveDataManager>("SongSaveDataManager");
        if (!catalogue) engine::Log::Error("The song catalogue asset is missing");
        return catalogue;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The song catalogue asset is unreadable: ") + e.what());
        return nullptr;
    }
}

void ChooseSongStore(const std::string& dataDir) {
    const std::string path = dataDir + "/cloud_storage.json";
    if (!std::filesystem::exists(path)) return;
    try {
        nlohmann::json doc = engine::AssetDatabase::ReadJson(path);
        platform::cloud::CloudStorageSettings settings;
        // An absent key keeps the default, while one of the wrong type throws: "timeoutSeconds":
        // "8" as a string rejects the whole file, address included.
        settings.serviceAddress = doc.value("serviceAddress", settings.serviceAddress);
        settings.bucket = doc.value("bucket", settings.bucket);
        auto store = std::make_shared<platform::cloud::HttpCloudStorage>(settings);
        // The transfers' real-time limits may be set here too (a slow link, or a test's short waits).
        engine::WebTransferLimits limits;
        limits.totalSeconds = doc.value("timeoutSeconds", limits.totalSeconds);
        limits.connectSeconds = doc.value("connectTimeoutSeconds", limits.connectSeconds);
        limits.lowSpeedBytesPerSecond = doc.value("lowSpeedBytesPerSecond", limits.lowSpeedBytesPerSecond);
        limits.lowSpeedSeconds = doc.value("lowSpeedSeconds", limits.lowSpeedSeconds);
        store->SetTransferLimits(limits);
        engine::Log::Info("Song store: " + store->baseUrl());
        // Handed over last, so a throw above leaves the previous store in place.
        AssetManager::SetStorage(std::move(store));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The song store setting is unreadable, using the built-in store: ") + e.what());
    }
}
