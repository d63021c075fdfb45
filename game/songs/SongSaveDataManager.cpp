/*
 * Builds the list of playable songs in memory and answers questions about it. Init runs
 * LoadSongData, which lists the built-in songs first, then waits for the AssetManager and adds the
 * songs from the store, and finally reads the badges. The order matters: the first entry with an
 * id wins, so a built-in song takes precedence over one from the store. Lookups by id go through
 * indexes that catch up with their lists when asked. Records keep a plain pointer to this manager,
 * so it must outlive their use of it.
 */
#include "game/songs/SongSaveDataManager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Log.h"
#include "engine/reflect/Value.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsMapper.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "framework/GameSystem/ApplicationController.h"
#include "game/songs/AssetManager.h"
#include "game/songs/SongServices.h"

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsMapper;
using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;
using engine::Log;
using ZelkorGames::GameSystem::ApplicationController;

namespace {

// Gives null for a negative difficulty or one past the end, so each getter can supply its own
// default. With three configured items, Hard (2) finds the last and Last (3) finds nothing. The
// pointer is valid only until the list changes.
template <class T>
const T* At(const std::vector<T>& items, SongDifficulty difficulty) {
    const auto i = static_cast<std::size_t>(static_cast<std::int32_t>(difficulty));
    return static_cast<std::int32_t>(difficulty) >= 0 && i < items.size() ? &items[i] : nullptr;
}

// Seeded once, on first use, and then shared by all picks. There is no lock around it, so the
// picks belong on one thread.
std::mt19937& Random() {
    static std::mt19937 random{std::random_device{}()};
    return random;
}

}  // namespace

// Copies the configured fields only. Records, indexes, loaded files and badges start empty, since
// the records of the other manager point back to that one; the copy needs its own Init. A newly
// added configured field must be listed here too, or copies will silently have its default.
SongSaveDataManager::SongSaveDataManager(const SongSaveDataManager& other)
    : CloneableAsset(other),
      generator(other.generator),
      algorithmPathDataEasy(other.algorithmPathDataEasy),
      algorithmPathDataNormal(other.algorithmPathDataNormal),
      algorithmPathDataHard(other.algorithmPathDataHard),
      builtSongMetaData(other.builtSongMetaData),
      builtSongData(other.builtSongData),
      hardTypeBGSprite(other.hardTypeBGSprite),
      hardTypeTextColor(other.hardTypeTextColor),
      hardTypeGradientColor(other.hardTypeGradientColor),
      songListPackTypeGradientColor(other.songListPackTypeGradientColor),
      songListPackTypeGradientColorPreviewSong(other.songListPackTypeGradientColorPreviewSong),
      tapeColorView(other.tapeColorView),
      tapeRollColorView(other.tapeRollColorView),
      customSongPathBPMRange(other.customSongPathBPMRange),
      customSongSetting(other.customSongSetting) {}

// Changes only the fields whose keys are present. Errors of the JSON library in the fields read
// inside the try leave as AssetError, so a caller has one type to expect there.
void SongSaveDataManager::FromJson(const nlohmann::json& fields) {
    auto pattern = [&](const char* key, AlgorithmPathData& out) {
        if (auto it = fields.find(key); it != fields.end()) out.FromJson(*it);
    };
    pattern("algorithmPathDataEasy", algorithmPathDataEasy);
    pattern("algorithmPathDataNormal", algorithmPathDataNormal);
    pattern("algorithmPathDataHard", algorithmPathDataHard);
    try {
        if (auto it = fields.find("builtSongMetaData"); it != fields.end()) it->get_to(builtSongMetaData);
        if (auto it = fields.find("builtSongData"); it != fields.end()) it->get_to(builtSongData);
        for (const char* key : {"hardTypeBGSprite", "tapeColorView", "tapeRollColorView"}) {
            auto it = fields.find(key);
            if (it == fields.end()) continue;
            // The last branch takes any other key, so a key added to the loop needs its own branch
            // here or it will overwrite tapeRollColorView.
            auto& target = std::string(key) == "hardTypeBGSprite" ? hardTypeBGSprite
                           : std::string(key) == "tapeColorView"  ? tapeColorView
                                                                  : tapeRollColorView;
            target = it->get<std::vector<std::string>>();
        }
        if (auto it = fields.find("hardTypeTextColor"); it != fields.end()) {
            // Colours are appended one at a time, so the old ones have to go first.
            hardTypeTextColor.clear();
            for (const auto& text : *it) {
                auto color = engine::reflect::ParseHtmlColor(text.get<std::string>());
                if (!color) throw engine::AssetError("hardTypeTextColor: not a colour: " + text.dump());
                hardTypeTextColor.push_back(*color);
            }
        }
        for (auto [key, target] : {std::pair{"hardTypeGradientColor", &hardTypeGradientColor},
                                   std::pair{"songListPackTypeGradientColor", &songListPackTypeGradientColor},
                                   std::pair{"songListPackTypeGradientColorPreviewSong",
                                             &songListPackTypeGradientColorPreviewSong}}) {
            if (auto it = fields.find(key); it != fields.end()) {
                // This inner catch adds the key's name to the message and also takes exceptions
                // that are not from the JSON library. The AssetError it throws passes the outer
                // catch, which handles JSON exceptions only.
                try {
                    *target = it->get<std::vector<ZelkorGames::ColorPair>>();
                } catch (const std::exception& e) {
                    throw engine::AssetError(std::string("SongSaveDataManager: ") + key + ": " + e.what());
                }
            }
        }
        if (auto it = fields.find("customSongPathBPMRange"); it != fields.end()) it->get_to(customSongPathBPMRange);
        if (auto it = fields.find("customSongSetting"); it != fields.end())
            customSongSetting = CustomSongSetting::ListFromJson(*it);
    } catch (const nlohmann::json::exception& e) {
        throw engine::AssetError(std::string("SongSaveDataManager: ") + e.what());
    }
}

void SongSaveDataManager::Init() {
    // The manager is passed as a parameter and not captured. A coroutine keeps its parameters in
    // its own frame, but captures live in the lambda object, which is gone at the end of this
    // statement while the task may still be waiting. The manager itself must stay alive until the
    // task ends.
    initTask = [](SongSaveDataManager* self) -> engine::Task<> {
        self->assetManager = AssetManager::Instance();
        auto load = self->LoadSongData(false, nullptr);
        co_await load;
        self->LoadSongBadge();
    }(this);
}

// Returns the place of id in list, or -1. The index covers the first `indexed` elements and is
// extended only when a lookup misses. If 5 elements are indexed and a sixth is appended, the next
// search for its id misses, indexes place 5 alone and then finds it.
template <class List, class IdOf>
std::ptrdiff_t SongSaveDataManager::IdIndex::Find(const List& list, const std::string& id, IdOf idOf) {
    // A remembered place counts only if it still lies within the list and the element there still
    // has this id; the list may have been changed without the index being told.
    auto hit = [&]() -> std::ptrdiff_t {
        auto it = at.find(id);
        return it != at.end() && it->second < list.size() && idOf(list[it->second]) == id
                   ? static_cast<std::ptrdiff_t>(it->second)
                   : -1;
    };
    if (auto i = hit(); i >= 0) return i;
    // A stale place or a shorter list: the list changed under the index, which starts again.
    if (at.count(id) || indexed > list.size()) {
        at.clear();
        indexed = 0;
    }
    // emplace keeps an existing entry, so of two elements with the same id the first is found, as
    // in a search from the front.
    for (; indexed < list.size(); ++indexed) at.emplace(idOf(list[indexed]), indexed);
    return hit();
}

// The pointer leads into allSongMetadata and is invalid once that list grows or is cleared;
// MakeRecord copies the metadata for this reason.
const SongMetaData* SongSaveDataManager::FindMetadata(const std::string& id) const {
    const std::ptrdiff_t i = metadataIndex_.Find(allSongMetadata, id, [](const SongMetaData& m) -> const std::string& { return m.id; });
    return i < 0 ? nullptr : &allSongMetadata[static_cast<std::size_t>(i)];
}

// Fills the fields from the catalogue before loading the stored state and injecting, so both steps
// see a record with its id. A failure in either is logged and the record is still returned:
// unreadable player data must not remove a song from the list.
std::shared_ptr<RuntimeSongData> SongSaveDataManager::MakeRecord(const StorageSongList& entry,
                                                                 const SongMetaData& metadata, bool isBuiltIn) {
    auto record = std::make_shared<RuntimeSongData>();
    record->metadata = metadata;
    record->id = entry.songId;
    record->difficulty = entry.difficulty;
    record->sheetPath = entry.sheetPath;
    record->isUnlockByDefault = entry.isUnlockByDefault;
    record->IsBuiltIn = isBuiltIn;
    record->songSaveDataManager = this;
    try {
        PlayerPrefsMapper::Load(record);
    } catch (const std::exception& e) {
        Log::Error("Stored state of " + entry.songId + " is unreadable: " + e.what());
    }
    try {
        if (ApplicationController::Instance) ApplicationController::Instance->ResolveInjection(*record);
    } catch (const std::exception& e) {
        Log::Error("Injection into " + entry.songId + " failed: " + e.what());
    }
    return record;
}

// Skips an entry whose id is already listed or whose metadata is unknown, logs it and goes on with
// the rest. One faulty entry therefore costs only itself.
void SongSaveDataManager::AddRecords(const std::vector<StorageSongList>& entries, bool builtIn) {
    for (const auto& entry : entries) {
        // Looks at the records made so far, including those from earlier in this same loop, so a
        // duplicate within one list is caught as well as one between the two lists.
        if (GetSongData(entry.songId)) {
            Log::Error(entry.songId + " already contain in the songlist");
            continue;
        }
        const SongMetaData* metadata = FindMetadata(entry.metaDataId);
        if (!metadata) {
            Log::Error(entry.songId + " doesn't found the metadata file, please check");
            continue;
        }
        songDatas.push_back(MakeRecord(entry, *metadata, builtIn));
    }
}

// Rebuilds the catalogue from the start. Records from an earlier run leave the list, but anyone
// who still holds one keeps it alive. The callback is taken by value because it has to survive the
// wait below.
engine::Task<> SongSaveDataManager::LoadSongData(bool /*forceLoadRemoteSong*/, std::function<void()> onComplete) {
    allSongMetadata.clear();
    songDatas.clear();
    // Put in before the store's metadata, which LoadRemoteSong adds only for ids not found here.
    allSongMetadata = builtSongMetaData;
    AddRecords(builtSongData, true);
    auto remote = LoadRemoteSong();
    co_await remote;
    IsInit = true;
    Log::Info("Song catalogue: " + std::to_string(songDatas.size()) + " songs listed");
    // The callback runs only if the application exists and is initialised at this moment;
    // otherwise it is dropped. Code that must know when the catalogue is ready should await the
    // task.
    if (ApplicationController::Instance && ApplicationController::Instance->IsInit() && onComplete) onComplete();
}

engine::Task<> SongSaveDataManager::LoadRemoteSong() {
    const SongServices& services = SongServices::Current();
    // Init sets this beforehand; the check serves a load that was started without it.
    if (!assetManager) assetManager = AssetManager::Instance();
    const engine::Ref<AssetManager> manager(assetManager);
    services.SetInitLoadingText("Loading...");
    // A manager that is gone counts as done: the catalogue then lists the built-in songs only.
    const engine::WaitUntil ready{[manager] { return !manager || manager->Init; }};
    co_await ready;
    services.SetInitLoadingText("Done");

    // With Pack built in and Pack and Net in the store, only Net is added, and Pack keeps its
    // built-in metadata. This must come before AddRecords, which looks up each entry's metadata.
    for (const auto& metadata : AssetManager::songMetaDatas)
        if (!FindMetadata(metadata.id)) allSongMetadata.push_back(metadata);
    storageSongs = AssetManager::storageSongs;
    AddRecords(storageSongs, false);
}

// Null when the id is not listed. The call is const but may extend or restart the index.
std::shared_ptr<RuntimeSongData> SongSaveDataManager::GetSongData(const std::string& id) const {
    const std::ptrdiff_t i =
        songIndex_.Find(songDatas, id, [](const std::shared_ptr<RuntimeSongData>& r) -> const std::string& { return r->id; });
    return i < 0 ? nullptr : songDatas[static_cast<std::size_t>(i)];
}

// Built-in songs are listed first, so this is one of them whenever any was listed. Null when the
// catalogue is empty.
std::shared_ptr<RuntimeSongData> SongSaveDataManager::GetDefaultSong() const {
    return songDatas.empty() ? nullptr : songDatas.front();
}

// Takes the song after justPlayed in list order, whether or not it is available. If justPlayed is
// null, last or not listed, it takes the first song that is not available, and failing that the
// first of all. With A, B and C, B leads to C, while C leads to the first unavailable song or to
// A. Null only when the list is empty.
std::shared_ptr<RuntimeSongData> SongSaveDataManager::GetNextAvailableSong(const RuntimeSongData* justPlayed) const {
    if (justPlayed) {
        for (std::size_t i = 0; i < songDatas.size(); ++i) {
            // Compares ids and not pointers, so a record from before a reload still finds its
            // place.
            if (songDatas[i]->id != justPlayed->id) continue;
            if (i + 1 < songDatas.size()) return songDatas[i + 1];
            break;
        }
    }
    for (const auto& r : songDatas) {
        if (!r->IsSongAvailableOnList()) {
            Log::Info("return nearest Ad Song");
            return r;
        }
    }
    Log::Info("return Default song");
    return GetDefaultSong();
}

// Picks at random among the songs of this difficulty that are not available on the list; null when
// there are none.
std::shared_ptr<RuntimeSongData> SongSaveDataManager::GetOnNotOwnedSongData(SongDifficulty difficulty) const {
    SongList candidates;
    for (const auto& r : songDatas)
        if (r->difficulty == difficulty && !r->IsSongAvailableOnList()) candidates.push_back(r);
    if (candidates.empty()) return nullptr;
    std::shuffle(candidates.begin(), candidates.end(), Random());
    const int count = static_cast<int>(candidates.size());
    // With 4 candidates the index is 0 to 2, with 2 it is 0. A single one needs the separate case,
    // as the range would run from 0 to -1. The last place is never taken, but after the shuffle
    // any song can stand in the others, so none is left out.
    const int skip = count <= 1 ? 0 : std::uniform_int_distribution<int>(0, count - 2)(Random());
    return candidates[static_cast<std::size_t>(skip)];
}

bool SongSaveDataManager::IsAnySongNew() const {
    return std::any_of(songDatas.begin(), songDatas.end(), [](const auto& r) { return r->IsNew(); });
}

std::int64_t SongSaveDataManager::TotalScore() const {
    // Each score is cut before it is added: 10.9 and 5.8 make 15, not 16.
    std::int64_t total = 0;
    // Whole points, cut as the player level counts them.
    for (const auto& r : songDatas) total += static_cast<std::int64_t>(r->Score());
    return total;
}

// With nothing stored the default "[]" parses to an empty list, which clears the badges. Text that
// can't be parsed leaves the present ones in place.
void SongSaveDataManager::LoadSongBadge() {
    const std::string text = PlayerPrefsProvider::GetString(PP_SongBadge, "[]");
    if (auto badges = ParseSongBadgeList(text)) {
        songBadge = std::move(*badges);
    } else {
        Log::Warning("The song badges in PP_SongBadge are unreadable; the badges stay as they were");
    }
}

// The first badge for the song wins. The pointer is valid until LoadSongBadge replaces the list.
const SongBadge* SongSaveDataManager::GetSongBadge(const std::string& id) const {
    for (const auto& b : songBadge)
        if (b.songId == id) return &b;
    return nullptr;
}

// Only looks in memory and never starts a load; null means that nothing is held for this path. The
// sheet and audio getters below work the same way.
std::shared_ptr<CoverImage> SongSaveDataManager::GetTexture2D(const std::string& path) const {
    auto it = cachedTexture.find(path);
    return it == cachedTexture.end() ? nullptr : it->second;
}

std::shared_ptr<GameSheet> SongSaveDataManager::GetGameSheet(const std::string& path) const {
    auto it = cachedGameSheet.find(path);
    return it == cachedGameSheet.end() ? nullptr : it->second;
}

std::shared_ptr<engine::audio::AudioClip> SongSaveDataManager::GetAudioClip(const std::string& path) const {
    auto it = cachedAudioClip.find(path);
    return it == cachedAudioClip.end() ? nullptr : it->second;
}

// Any value other than Hard and Normal, Last included, is shown as Easy.
std::string SongSaveDataManager::GetSongTypeDisplayName(SongDifficulty difficulty) const {
    switch (difficulty) {
        case SongDifficulty::Hard: return SongTerm("Hard");
        case SongDifficulty::Normal: return SongTerm("Normal");
        default: return SongTerm("Easy");
    }
}

engine::Color SongSaveDataManager::GetPackTypeTextColor(SongDifficulty difficulty) const {
    const auto* c = At(hardTypeTextColor, difficulty);
    return c ? *c : engine::Color::White();
}

// Six upper-case digits for red, green and blue, without a leading # and without alpha. A channel
// of 0.5 becomes 127.5, is rounded to 128 and gives "80".
std::string SongSaveDataManager::GetPackTypeTextColorHex(SongDifficulty difficulty) const {
    static constexpr char digits[] = "0123456789ABCDEF";
    const engine::Color c = GetPackTypeTextColor(difficulty);
    std::string out;
    for (float f : {c.r, c.g, c.b}) {
        // Clamping keeps the number within 0 to 255; a channel above 1 would otherwise index past
        // the end of digits.
        const int v = static_cast<int>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f));
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

// An empty name means that no sprite is configured for this difficulty; callers have to allow for
// it. The two tape getters below do the same.
std::string SongSaveDataManager::GetPackTypeBGSprite(SongDifficulty difficulty) const {
    const auto* s = At(hardTypeBGSprite, difficulty);
    return s ? *s : std::string();
}

std::string SongSaveDataManager::GetPackTapeCoverBySongPackType(SongDifficulty difficulty) const {
    const auto* s = At(tapeColorView, difficulty);
    return s ? *s : std::string();
}

std::string SongSaveDataManager::GetPackTypeRollSprite(SongDifficulty difficulty) const {
    const auto* s = At(tapeRollColorView, difficulty);
    return s ? *s : std::string();
}

// Falls back to a default-constructed pair when the list is too short, as do the two song-list
// variants below.
ZelkorGames::ColorPair SongSaveDataManager::GetPackTypeColorPair(SongDifficulty difficulty) const {
    const auto* p = At(hardTypeGradientColor, difficulty);
    return p ? *p : ZelkorGames::ColorPair{};
}

ZelkorGames::ColorPair SongSaveDataManager::GetSongListPackTypeGradientColor(SongDifficulty difficulty) const {
    const auto* p = At(songListPackTypeGradientColor, difficulty);
    return p ? *p : ZelkorGames::ColorPair{};
}

ZelkorGames::ColorPair SongSaveDataManager::GetPreviewSongListPackTypeGradientColor(SongDifficulty difficulty) const {
    const auto* p = At(songListPackTypeGradientColorPreviewSong, difficulty);
    return p ? *p : ZelkorGames::ColorPair{};
}

// Returns a reference into this manager, not a copy, so it is valid only as long as the manager.
// Unlisted difficulties use the easy data.
const AlgorithmPathData& SongSaveDataManager::GetAlgorithmPathDataByDifficulty(SongDifficulty difficulty) const {
    switch (difficulty) {
        case SongDifficulty::Hard: return algorithmPathDataHard;
        case SongDifficulty::Normal: return algorithmPathDataNormal;
        default: return algorithmPathDataEasy;
    }
}

// The count lives in PlayerPrefs and not in the object, so a new manager sees it too. From the
// first call on, IsPlayedAISong returns true.
void SongSaveDataManager::AddAISongPlayTime() {
    PlayerPrefsProvider::SetInt(PP_PlayAISongTime, PlayerPrefsProvider::GetInt(PP_PlayAISongTime, 0) + 1);
}

bool SongSaveDataManager::IsPlayedAISong() { return PlayerPrefsProvider::GetInt(PP_PlayAISongTime, 0) > 0; }

std::string SongSaveDataManager::GetStreammingAssetsPath() { return AssetManager::GetStreammingAssetsPath(); }
