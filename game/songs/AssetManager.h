#pragma once
// Fetches the catalogue files "SongMetaData.json" and "SongList.json" when it is created: each is kept in the
// data folder and compared with the cloud file store by MD5, downloaded again when it changed, and taken from
// the cache (or, without one, the built-in copy) when the store cannot be reached. It also owns the store the
// song loads use, and polls it once per frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "framework/Utility/SceneSingleton.h"
#include "game/songs/SongRecords.h"
#include "platform/cloud/CloudStorage.h"
#include "platform/cloud/CloudStorageUrls.h"

// The part of an object's metadata in the store that the game reads.
struct StorageMetadataWrapper {
    std::string size;
    std::string md5Hash;

    // None when the text is not a JSON object or has neither key.
    static std::optional<StorageMetadataWrapper> Parse(std::string_view text);
};

class AssetManager : public ZelkorGames::SceneSingleton<AssetManager> {
public:
    static constexpr const char* firebaseUrlPostFix = "?alt=media";
    static constexpr const char* songMetaDataFile = "SongMetaData.json";
    static constexpr const char* songListFile = "SongList.json";
    static constexpr const char* version = "1.0.24";
    static constexpr float requestTimeout = 2.f;

    // The built-in copies of the two files; read from the assets when not set before creation.
    std::string metaJson;
    std::string songListJson;
    float loadSongListProgress = 0.f;
    float loadAllSongProgress = 0.f;
    static inline std::vector<SongMetaData> songMetaDatas;
    static inline std::vector<StorageSongList> storageSongs;
    bool Init = false;

    float Progress() const { return loadSongListProgress + loadAllSongProgress; }

    // The store of this run: the directory store over the assets' "songs" folder unless one was set. The
    // application's quit releases it.
    static platform::cloud::CloudStorage& Storage();
    static std::shared_ptr<platform::cloud::CloudStorage> SharedStorage();
    static void SetStorage(std::shared_ptr<platform::cloud::CloudStorage> storage);
    // Built-in copies for the next created manager (tests, tools); empty texts read the asset files.
    static void SetBuiltInCopies(std::string meta, std::string songList);

    static std::string Platform() { return "Android"; }
    static std::string GetJsonFileUrl(const std::string& fileName);
    static std::string GetSheetFileUrl(const std::string& relativePath);
    static std::string GetAudioOrImageFileUrl(const std::string& relativePath);
    // Base64 of the file's MD5; empty when it cannot be read.
    static std::string GetMD5HashFromFile(const std::string& path);
    // The packaged asset folder.
    static std::string GetStreammingAssetsPath();

    // One catalogue file; completes with its text (see the .cpp for the sources in order).
    engine::Task<std::string> LoadJson(std::string fileName, std::function<void(float)> onProgressUpdate);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // Ends the store's transfers: its workers must be gone before the process unloads what they use.
    void OnApplicationQuit() override;

private:
    engine::Task<> LoadAll();
    void ShowProgress() const;

    engine::Task<> loading_;
    static inline std::shared_ptr<platform::cloud::CloudStorage> storage_;
    static inline std::string builtInMeta_;
    static inline std::string builtInSongList_;
};
