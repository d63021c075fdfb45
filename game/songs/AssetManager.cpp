/*
 * Fills the static song lists at start-up from two JSON texts. Awake takes the built-in texts and
 * starts LoadAll, which asks LoadJson for both files, parses the results and puts the built-in
 * text in place of one that yields no songs. The requests go through one static store, which
 * Update polls while the coroutines wait. Init turns true once both lists are set, so readers of
 * the lists wait for it.
 */
#include "game/songs/AssetManager.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "game/songs/SongFiles.h"
#include "game/songs/SongServices.h"
#include "platform/cloud/DirectoryCloudStorage.h"
#include "platform/cloud/Md5Hash.h"

namespace {

using engine::Log;

// An empty preset counts as not set. A missing asset is logged and becomes an empty text, so
// start-up goes on and the fallback list may end up empty.
std::string BuiltInCopy(const std::string& preset, const char* fileName) {
    if (!preset.empty()) return preset;
    const std::string path =
        engine::Paths::InAssets(std::string("songs/SongData/Android_Datas/") + AssetManager::version + "/" + fileName);
    auto text = SongFiles::ReadAll(path);
    if (!text) Log::Error(std::string("The built-in copy of ") + fileName + " is missing: " + path);
    return text.value_or("");
}

// The lambda holds its own shared_ptr, so the request lives at least as long as the wait on it.
engine::WaitUntil Done(const std::shared_ptr<engine::WebRequest>& request) {
    return engine::WaitUntil{[request] { return request->isDone(); }};
}

}  // namespace

std::optional<StorageMetadataWrapper> StorageMetadataWrapper::Parse(std::string_view text) {
    // With the last argument false a syntax error gives a discarded value instead of an exception.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    StorageMetadataWrapper meta;
    bool any = false;
    // A key that is absent or null leaves its field empty, while a value that is not a string
    // refuses the whole text: {"size":"12"} gives an empty md5Hash, {"md5Hash":5} gives none.
    for (auto [key, field] : {std::pair{"size", &meta.size}, std::pair{"md5Hash", &meta.md5Hash}}) {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) continue;
        if (!it->is_string()) return std::nullopt;
        *field = it->get<std::string>();
        any = true;
    }
    if (!any) return std::nullopt;
    return meta;
}

// Made on first use. The reference holds until SetStorage or the quit lets go of the store, so
// fetch it anew rather than keep it.
platform::cloud::CloudStorage& AssetManager::Storage() {
    if (!storage_) {
        storage_ = std::make_shared<platform::cloud::DirectoryCloudStorage>(platform::cloud::CloudStorageSettings{},
                                                                           engine::Paths::InAssets("songs"));
    }
    return *storage_;
}

std::shared_ptr<platform::cloud::CloudStorage> AssetManager::SharedStorage() {
    // Called for its effect: it makes the default store, so the pointer returned below is not
    // null.
    Storage();
    return storage_;
}

void AssetManager::SetStorage(std::shared_ptr<platform::cloud::CloudStorage> storage) { storage_ = std::move(storage); }

void AssetManager::SetBuiltInCopies(std::string meta, std::string songList) {
    // The texts are static and stay until they are set again, so later managers use them too.
    builtInMeta_ = std::move(meta);
    builtInSongList_ = std::move(songList);
}

std::string AssetManager::GetJsonFileUrl(const std::string& fileName) {
    return platform::cloud::CloudStorageUrls(Storage().baseUrl()).GetJsonFileUrl(fileName);
}
std::string AssetManager::GetSheetFileUrl(const std::string& relativePath) {
    return platform::cloud::CloudStorageUrls(Storage().baseUrl()).GetSheetFileUrl(relativePath);
}
std::string AssetManager::GetAudioOrImageFileUrl(const std::string& relativePath) {
    return platform::cloud::CloudStorageUrls(Storage().baseUrl()).GetAudioOrImageFileUrl(relativePath);
}

std::string AssetManager::GetMD5HashFromFile(const std::string& path) {
    return platform::cloud::Md5Base64OfFile(path).value_or("");
}

std::string AssetManager::GetStreammingAssetsPath() { return engine::Paths::AssetsDir(); }

void AssetManager::Awake() {
    // The lists outlive the manager. Without this a restart would show the former songs until its
    // own load ends.
    songMetaDatas.clear();
    storageSongs.clear();
    metaJson = BuiltInCopy(builtInMeta_, songMetaDataFile);
    songListJson = BuiltInCopy(builtInSongList_, songListFile);
    loading_ = LoadAll();
}

void AssetManager::Update() { Storage().Poll(engine::Time::deltaTime()); }

void AssetManager::OnDestroy() {}

// This drops one owner. A holder of SharedStorage's pointer still keeps the store alive.
void AssetManager::OnApplicationQuit() { storage_.reset(); }

void AssetManager::ShowProgress() const {
    char text[32];
    // With one file complete (0.5) and the other half way (0.25) the text is "75.00%".
    std::snprintf(text, sizeof text, "%.2f%%", static_cast<double>(Progress()) * 100.0);
    SongServices::Current().SetInitLoadingText(text);
}

engine::Task<> AssetManager::LoadAll() {
    // Tells the callbacks and the code after the awaits whether the manager still exists; "this"
    // may not be touched once it has expired.
    const std::weak_ptr<void> alive = LifeToken();
    // Each file fills half of the bar, so two reports of 1 add up to 1.
    auto metaLoad = LoadJson(songMetaDataFile, [this, alive](float p) {
        if (alive.expired()) return;
        loadAllSongProgress = p * 0.5f;
        ShowProgress();
    });
    auto listLoad = LoadJson(songListFile, [this, alive](float p) {
        if (alive.expired()) return;
        loadSongListProgress = p * 0.5f;
        ShowProgress();
    });
    const std::string metaText = co_await metaLoad;
    const std::string listText = co_await listLoad;
    // Besides guarding "this", it keeps a load that outlived its manager from overwriting the
    // static lists of the next one.
    if (alive.expired()) co_return;

    auto metas = ParseSongMetaDataList(metaText);
    // An empty list counts as a failure too. The texts "not", "Timeout" and "" that LoadJson
    // returns without a usable source are not JSON, so they end here.
    if (!metas || metas->empty()) {
        Log::Error("Song meta fallback to reference json asset");
        metas = ParseSongMetaDataList(metaJson);
    }
    songMetaDatas = metas.value_or(std::vector<SongMetaData>{});
    auto list = ParseStorageSongList(listText);
    if (!list || list->empty()) {
        Log::Error("Song list fallback to reference json asset");
        list = ParseStorageSongList(songListJson);
    }
    storageSongs = list.value_or(std::vector<StorageSongList>{});
    // Set last, and also when both fallbacks failed and the lists are empty.
    Init = true;
}

// Sources in order: without network the cached file (else "not", the built-in copy); a cached file whose MD5
// matches the store's, or whose check cannot be made; a download that arrived whole, which then replaces
// the cached file. A failed download falls back to the cached file, else to the built-in copy.
engine::Task<std::string> AssetManager::LoadJson(std::string fileName, std::function<void(float)> onProgressUpdate) {
    const auto report = [&onProgressUpdate](float p) {
        if (onProgressUpdate) onProgressUpdate(p);
    };
    const SongServices& services = SongServices::Current();
    const bool hasNetwork = services.InternetReachable();
    const std::string localPath = engine::Paths::DataDir() + "/" + fileName;
    std::optional<std::string> cached;
    SongFiles::SetAsideIfNotAFile(localPath);
    if (SongFiles::Exists(localPath)) cached = SongFiles::ReadAll(localPath);
    // A file that exists but cannot be read counts as no cache and is downloaded like a first one.
    const bool isLocal = cached.has_value();
    std::string remoteUrl = GetJsonFileUrl(fileName);
    Log::Info(remoteUrl);

    if (!hasNetwork) {
        Log::Error("No internet connection return");
        if (services.showToastMessage) services.showToastMessage(SongTerm("PleaseConnectInternet"));
        report(1.f);
        co_return isLocal ? *cached : std::string("not");
    }

    std::optional<std::string> expectedHash;
    if (isLocal) {
        report(0.1f);
        // The plain URL asks for the object's metadata; with firebaseUrlPostFix added, the same
        // URL asks for its content.
        auto metaRequest = Storage().Get(remoteUrl, requestTimeout, SongFiles::kMaxDescriptionBytes);
        auto metaRequestDone = Done(metaRequest);
        co_await metaRequestDone;
        // The early ends report 0.99 or 0.98, so the bar stops short of full: two files at 0.99
        // give 0.495 + 0.495.
        if (metaRequest->result() == engine::WebResult::TimedOut) {
            Log::Info("Meta Timeout");
            report(0.99f);
            co_return *cached;
        }
        if (!metaRequest->succeeded()) {
            Log::Info("Connect error");
            report(0.98f);
            co_return *cached;
        }
        auto meta = StorageMetadataWrapper::Parse(metaRequest->text());
        if (!meta) {
            report(1.f);
            Log::Info("Local file found and remote file no changed, read using File API directly");
            co_return *cached;
        }
        const std::string localHash = GetMD5HashFromFile(localPath);
        Log::Info("File hash: " + fileName + " remote : " + meta->md5Hash);
        Log::Info("File hash: " + fileName + " local : " + localHash);
        const bool forced = meta->md5Hash != localHash;
        remoteUrl += firebaseUrlPostFix;
        if (!forced) {
            report(1.f);
            Log::Info("Local file found and remote file no changed, read using File API directly");
            co_return *cached;
        }
        // Metadata that holds just a size has no hash to check the download against.
        if (!meta->md5Hash.empty()) expectedHash = meta->md5Hash;
    } else {
        remoteUrl += firebaseUrlPostFix;
    }

    Log::Warning("hash value doesn't match the file on server re-download :" + remoteUrl);
    // The two events count first downloads; replacing a cached file sends neither.
    if (!isLocal) services.LogCustomEvent("List_download_request");
    auto download = Storage().Get(remoteUrl, requestTimeout, SongFiles::kMaxCatalogueBytes);
    report(0.5f);
    auto downloadDone = Done(download);
    co_await downloadDone;
    if (download->result() == engine::WebResult::TimedOut) {
        Log::Info("Timeout");
        co_return isLocal ? *cached : std::string("Timeout");
    }
    if (!download->succeeded()) {
        Log::Warning("Download of " + fileName + " failed: " + download->error());
        co_return isLocal ? *cached : std::string();
    }
    // Checked before the write, so a damaged body cannot replace the cached file. A hash is set
    // just where a cached text exists, which makes the dereference below valid.
    if (expectedHash && platform::cloud::Md5Base64(download->text()) != *expectedHash) {
        Log::Error("Download of " + fileName + " does not match the store's MD5; the cached file stays");
        co_return *cached;
    }
    report(1.f);
    SongFiles::WriteAtomically(localPath, download->text());
    if (!isLocal) services.LogCustomEvent("List_download_success");
    co_return download->text();
}
