// The loads of a song's sheet, cover and audio: from the package for built-in songs, else from the cache
// folders of the data folder, else from the store. Downloads go into the cache only when they arrived
// whole (and, where the store's MD5 is known, match it); a failed download never reaches the cache.
#include <filesystem>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "framework/Utility/CoroutineManager.h"
#include "game/songs/AssetManager.h"
#include "game/songs/SongFiles.h"
#include "game/songs/SongSaveDataManager.h"
#include "game/songs/SongServices.h"
#include "platform/cloud/Md5Hash.h"

using engine::Log;
using ZelkorGames::CoroutineManager;

namespace {

// Where one store path is kept locally. Both paths are only worked out, so neither file has to
// exist.
struct SongPlaces {
    std::string name;
    std::string cacheFile;
    std::string builtInFile;
};

// None (logged) for a path that would not stay inside the folders.
std::optional<SongPlaces> PlacesOf(const std::string& path, const char* cacheFolder) {
    auto name = SongFiles::SafeFileName(path);
    if (!name) return std::nullopt;
    // Folders in the store path are dropped: "x/a.csv" with the cache folder "Sheets" becomes
    // "Sheets/a.csv" in the data folder. File names therefore have to be unique within a cache
    // folder.
    return SongPlaces{*name, engine::Paths::DataDir() + "/" + cacheFolder + "/" + *name,
                      SongSaveDataManager::GetStreammingAssetsPath() + "/BuiltInFiles/" + *name};
}

// The lambda holds its own shared_ptr, so the request lives as long as the wait that polls it.
engine::WaitUntil Done(const std::shared_ptr<engine::WebRequest>& request) {
    return engine::WaitUntil{[request] { return request->isDone(); }};
}

// The routine belongs to the CoroutineManager, not to the song record, so a load can go on after
// its record is gone. Null means there is no manager to run it.
std::shared_ptr<engine::RoutineHandle> Host(engine::Routine routine) {
    CoroutineManager* host = CoroutineManager::Instance();
    return host ? host->StartRoutine(std::move(routine)) : nullptr;
}

}  // namespace

// The life token is taken here, while the record surely exists, and goes along with the raw
// pointer. loadingTime and overrideIfExsit have no effect on sheets.
std::shared_ptr<engine::RoutineHandle> SongSaveDataManager::LoadSheet(RuntimeSongData& record, const std::string& path,
                                                                      float /*loadingTime*/, bool isBuiltIn,
                                                                      bool /*overrideIfExsit*/,
                                                                      std::function<void()> onComplete) {
    return Host(LoadSheetRunner(&record, record.LifeToken(), path, isBuiltIn, std::move(onComplete)));
}

std::shared_ptr<engine::RoutineHandle> SongSaveDataManager::LoadImage(const std::string& path, float loadingTime,
                                                                      bool isBuiltIn, bool overrideIfExsit,
                                                                      std::function<void()> onComplete) {
    return Host(LoadImageRunner(path, loadingTime, isBuiltIn, overrideIfExsit, std::move(onComplete)));
}

std::shared_ptr<engine::RoutineHandle> SongSaveDataManager::LoadAudio(const std::string& path, float /*loadingTime*/,
                                                                      bool isBuiltIn, bool overrideIfExsit,
                                                                      std::function<void(float)> onProgress,
                                                                      std::function<void()> onStart,
                                                                      std::function<void()> onComplete) {
    return Host(LoadAudioRunner(path, isBuiltIn, overrideIfExsit, std::move(onProgress), std::move(onStart),
                                std::move(onComplete)));
}

// A null handle or a missing CoroutineManager makes this a no-op, so callers need not test for
// either.
void SongSaveDataManager::StopLoad(const std::shared_ptr<engine::RoutineHandle>& handle) {
    if (!handle) return;
    if (CoroutineManager* host = CoroutineManager::Instance()) host->StopRoutine(handle);
}

// Picks the source, gets the text, parses it into the record and finally caches a download. A
// cached sheet is first compared with the store's MD5 and fetched again when they differ.
// onComplete also runs after a failure, so callers learn the outcome from the record's sheet or
// from lastLoadFailure.
engine::Routine SongSaveDataManager::LoadSheetRunner(RuntimeSongData* record, std::weak_ptr<void> alive,
                                                     std::string path, bool isBuiltIn,
                                                     std::function<void()> onComplete) {
    const auto places = PlacesOf(path, "Sheets");
    if (!places) {
        if (onComplete) onComplete();
        co_return;
    }
    // This address alone answers with the description of the file; with firebaseUrlPostFix added
    // it answers with the content.
    const std::string storeUrl = AssetManager::GetSheetFileUrl(path);
    const bool cached = !isBuiltIn && SongFiles::Exists(places->cacheFile);
    bool forced = false;
    std::optional<std::string> expectedHash;
    // A folder standing at the cache path would make the rename at the end of the download fail.
    if (!isBuiltIn) SongFiles::SetAsideIfNotAFile(places->cacheFile);
    if (cached) {
        auto metaRequest = AssetManager::Storage().Get(storeUrl, 0.f, SongFiles::kMaxDescriptionBytes);
        auto metaRequestDone = Done(metaRequest);
        co_await metaRequestDone;
        auto meta = metaRequest->succeeded() ? StorageMetadataWrapper::Parse(metaRequest->text()) : std::nullopt;
        // When the description cannot be fetched or parsed, forced stays false and the cached
        // sheet is used, so a cached song still loads without a network.
        if (meta) {
            const std::string localHash = AssetManager::GetMD5HashFromFile(places->cacheFile);
            Log::Info("File hash: " + places->name + " remote : " + meta->md5Hash);
            Log::Info("File hash: " + places->name + " local : " + localHash);
            forced = meta->md5Hash != localHash;
            if (forced) Log::Info("File hash doesn't match re-download " + places->name);
            // An empty MD5 is not kept, as no download could ever match it.
            if (!meta->md5Hash.empty()) expectedHash = meta->md5Hash;
        }
    }

    std::optional<std::string> text;
    bool downloaded = false;
    if (isBuiltIn) {
        text = SongFiles::ReadAll(places->builtInFile);
    } else if (cached && !forced) {
        text = SongFiles::ReadAll(places->cacheFile);
    } else {
        auto request =
            AssetManager::Storage().Get(storeUrl + AssetManager::firebaseUrlPostFix, 0.f, SongFiles::kMaxSheetBytes);
        auto requestDone = Done(request);
        co_await requestDone;
        if (!request->succeeded()) {
            lastLoadFailure = "the download of the sheet " + places->name + " failed: " + request->error();
            Log::Warning("Download of the sheet " + places->name + " failed: " + request->error());
        } else if (expectedHash && platform::cloud::Md5Base64(request->text()) != *expectedHash) {
            lastLoadFailure = "the downloaded sheet " + places->name + " does not match the store's MD5";
            Log::Error("Download of the sheet " + places->name + " does not match the store's MD5");
        } else {
            text = request->text();
            downloaded = true;
        }
        // The cached copy is still better than nothing.
        if (!text && cached) text = SongFiles::ReadAll(places->cacheFile);
    }

    if (!text) {
        if (lastLoadFailure.empty()) lastLoadFailure = "the sheet " + places->name + " could not be loaded";
        Log::Error("The sheet " + places->name + " could not be loaded");
    } else if (!alive.expired()) {
        // Parsing fills a new sheet that replaces the old one only on success; when ParseCsv
        // throws, the record keeps the sheet it had.
        auto sheet = std::make_shared<GameSheet>();
        try {
            generator.ParseCsv(*sheet, GetAlgorithmPathDataByDifficulty(record->difficulty), *text, places->name,
                               IsIndicateNextNote);
            record->sheet = std::move(sheet);
        } catch (const std::exception& e) {
            lastLoadFailure = "the sheet " + places->name + " is unreadable: " + e.what();
            Log::Error("The sheet " + places->name + " is unreadable: " + e.what());
        }
    }
    // downloaded is set only together with text from the store, so the cached fallback is never
    // written back over itself.
    if (downloaded) SongFiles::WriteAtomically(places->cacheFile, *text);
    if (onComplete) onComplete();
}

// Takes the cover from the package, the cache or the store and falls back to the packaged
// placeholder, except for built-in songs. The decoded image goes into cachedTexture under the
// store path, which is where cover() looks for it. onComplete runs whether or not there is an
// image.
engine::Routine SongSaveDataManager::LoadImageRunner(std::string path, float loadingTime, bool isBuiltIn,
                                                     bool overrideIfExsit, std::function<void()> onComplete) {
    const auto places = PlacesOf(path, "Cover");
    if (!places) {
        if (onComplete) onComplete();
        co_return;
    }
    const bool reachable = SongServices::Current().InternetReachable();
    const std::string offlineCover = GetStreammingAssetsPath() + "/Cover/" + places->name;
    if (!isBuiltIn) SongFiles::SetAsideIfNotAFile(places->cacheFile);
    // This does not look at isBuiltIn, so the damage check below has to exclude built-in songs
    // itself.
    const bool isLocal = SongFiles::Exists(places->cacheFile);

    const double start = engine::Time::time();
    std::optional<std::string> bytes;
    bool downloaded = false;
    if (isBuiltIn) {
        bytes = SongFiles::ReadAll(places->builtInFile);
    } else if (isLocal) {
        bytes = SongFiles::ReadAll(places->cacheFile);
    } else if (reachable) {
        auto request = AssetManager::Storage().Get(AssetManager::GetAudioOrImageFileUrl(path), 0.f,
                                                   SongFiles::kMaxCoverBytes);
        auto requestDone = Done(request);
        co_await requestDone;
        if (request->succeeded()) {
            bytes = request->text();
            downloaded = true;
        } else {
            Log::Warning("Download of the cover " + places->name + " failed: " + request->error());
        }
    }
    // Offline or after a failed download: the packaged placeholder, shown but never cached.
    if (!bytes && !isBuiltIn) bytes = SongFiles::ReadAll(offlineCover);

    auto image = bytes ? CoverImage::Decode(*bytes) : nullptr;
    if (!image && isLocal && !isBuiltIn) {
        // A damaged cached cover would be used for good: the next load fetches it again.
        SongFiles::SetAside(places->cacheFile, "the cached cover is not an image");
        if (auto placeholder = SongFiles::ReadAll(offlineCover)) image = CoverImage::Decode(*placeholder);
    }
    if (image) {
        // try_emplace leaves an existing entry alone, so without overrideIfExsit a second load of
        // the same path keeps the first image and drops the new one.
        auto [it, inserted] = cachedTexture.try_emplace(path, image);
        if (!inserted && overrideIfExsit) it->second = image;
        // Writing only after decoding keeps an answer that is not an image out of the cache. The
        // placeholder is not written either, as downloaded is false or image is null whenever it
        // is used.
        if (downloaded) SongFiles::WriteAtomically(places->cacheFile, *bytes);
    } else {
        Log::Warning("The cover " + places->name + " could not be loaded");
    }

    // A quick load waits the full loadingTime on top of what it took: done after 0.1 s with a
    // loadingTime of 0.5, it completes after about 0.6 s. A load that already took 0.5 s or longer
    // completes at once.
    if (engine::Time::time() - start < static_cast<double>(loadingTime))
        co_await engine::WaitForSeconds{loadingTime};
    if (onComplete) onComplete();
}

// Tries the packaged or cached file first and goes to the store when a song that is not built in
// has no readable clip yet. A download is checked, written to the cache and only then opened from
// there. The clip ends up in cachedAudioClip, where song() finds it.
engine::Routine SongSaveDataManager::LoadAudioRunner(std::string path, bool isBuiltIn, bool overrideIfExsit,
                                                     std::function<void(float)> onProgress,
                                                     std::function<void()> onStart,
                                                     std::function<void()> onComplete) {
    // Called before the path is checked, so that a refused path also gives onStart followed by
    // onComplete.
    if (onStart) onStart();
    const auto places = PlacesOf(path, "Music");
    if (!places) {
        lastLoadFailure = "the audio path \"" + path + "\" is refused";
        if (onComplete) onComplete();
        co_return;
    }
    if (!isBuiltIn) SongFiles::SetAsideIfNotAFile(places->cacheFile);
    const bool cached = !isBuiltIn && SongFiles::Exists(places->cacheFile);

    co_await engine::WaitForSeconds{0.1f};
    engine::audio::ClipLoadResult loaded;
    if (isBuiltIn || cached) {
        // A local file has no transfer to follow, so progress goes straight to 1. If the cached
        // file then proves unreadable, the download below reports again from its own start.
        if (onProgress) onProgress(1.f);
        const std::string& file = isBuiltIn ? places->builtInFile : places->cacheFile;
        loaded = engine::audio::AudioClip::Load(file, engine::audio::AudioClipLoadType::Streaming);
        // lastLoadFailure is not set here because the load has not failed yet: loaded is still
        // empty, which leads into the download below.
        if (!loaded && cached) {
            // A cut-short or damaged cache file would fail every start: it goes, and the store's copy comes.
            SongFiles::SetAside(places->cacheFile, "the cached audio is unreadable (" + loaded.error + ")");
        } else if (!loaded) {
            lastLoadFailure = "the audio " + places->name + " is unreadable: " + loaded.error;
            Log::Error("The audio " + places->name + " is unreadable: " + loaded.error);
        }
    }

    if (!isBuiltIn && !loaded) {
        const std::string contentUrl = AssetManager::GetAudioOrImageFileUrl(path);
        // The store's MD5 of the file, checked as the sheets' and the catalogue's are.
        std::optional<std::string> expectedHash;
        {
            // Cutting the postfix off gives the address of the description, the reverse of
            // LoadSheetRunner, which adds it to reach the content.
            std::string metaUrl = contentUrl;
            if (metaUrl.ends_with(AssetManager::firebaseUrlPostFix))
                metaUrl.resize(metaUrl.size() - std::string_view(AssetManager::firebaseUrlPostFix).size());
            auto metaRequest = AssetManager::Storage().Get(metaUrl, 0.f, SongFiles::kMaxDescriptionBytes);
            auto metaRequestDone = Done(metaRequest);
            co_await metaRequestDone;
            auto meta = metaRequest->succeeded() ? StorageMetadataWrapper::Parse(metaRequest->text()) : std::nullopt;
            if (meta && !meta->md5Hash.empty()) expectedHash = meta->md5Hash;
        }
        // Its MD5 is made on the transfer's thread, not here.
        auto request = AssetManager::Storage().Get(contentUrl, 0.f, SongFiles::kMaxAudioBytes, expectedHash.has_value());
        while (true) {
            // Reported before the test for the end, so the finished transfer's last value still
            // reaches the caller.
            if (onProgress) onProgress(request->downloadProgress());
            if (request->isDone()) break;
            co_await engine::NextFrame{};
        }
        if (!request->succeeded()) {
            lastLoadFailure = "the download of the audio " + places->name + " failed: " + request->error();
            Log::Warning("Download of the audio " + places->name + " failed: " + request->error());
        } else if (expectedHash && request->digest() != *expectedHash) {
            lastLoadFailure = "the downloaded audio " + places->name + " does not match the store's MD5";
            Log::Error("Download of the audio " + places->name + " does not match the store's MD5; it is not kept");
        } else if (!SongFiles::WriteAtomically(places->cacheFile, request->text())) {
            lastLoadFailure = "the audio " + places->name + " could not be written to " + places->cacheFile;
        } else {
            loaded = engine::audio::AudioClip::Load(places->cacheFile, engine::audio::AudioClipLoadType::Streaming);
            if (!loaded) {
                lastLoadFailure = "the downloaded audio " + places->name + " is unreadable: " + loaded.error;
                Log::Error("The audio " + places->name + " is unreadable: " + loaded.error);
                // A download that is not audio is not kept for the next start.
                std::error_code ec;
                std::filesystem::remove(places->cacheFile, ec);
            }
        }
    }

    if (loaded) {
        // Afterwards "it" points at the clip that is really in the cache, old or new. PrimeStream
        // below goes through it and so prepares the clip that song() will return, not one that was
        // just dropped.
        auto [it, inserted] = cachedAudioClip.try_emplace(path, loaded.clip);
        if (!inserted && overrideIfExsit) it->second = loaded.clip;
        // A run on the frame clock starts decoding the song now, while the play is being set up.
        if (auto* audio = engine::audio::AudioEngine::Main(); audio && !audio->device().realTime())
            it->second->PrimeStream(/*waitingReader=*/true);
    }
    // Also reached without a clip, so callers have to check HasSong before they play.
    if (onComplete) onComplete();
}
