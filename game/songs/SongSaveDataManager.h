#pragma once
// The song catalogue of the running game: one record per song and difficulty, built from the configured
// built-in songs followed by the downloaded catalogue, with the player's stored state restored. Answers which
// songs exist, which one comes next, which are new, how a difficulty is named and coloured, and which badge a
// song shows; owns the caches of loaded covers and audio and loads a song's sheet, cover and audio.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "framework/GameSystem/LifeCycles.h"
#include "framework/Utility/ColorPair.h"
#include "game/sheets/AlgorithmPathData.h"
#include "game/sheets/CSVGameSheetGenerator.h"
#include "game/sheets/CustomSongSetting.h"
#include "game/sheets/GameSheet.h"
#include "game/songs/CoverImage.h"
#include "game/songs/CustomSongs.h"
#include "game/songs/RuntimeSongData.h"
#include "game/songs/SongRecords.h"

class AssetManager;
class MainGamePlayData;
namespace engine::audio {
class BeatAnalyzer;
}
namespace platform {
class FilePicker;
}

class SongSaveDataManager
    : public engine::CloneableAsset<SongSaveDataManager, ZelkorGames::GameSystem::DataAssetLifeCycle> {
public:
    using SongList = std::vector<std::shared_ptr<RuntimeSongData>>;

    static constexpr const char* PP_PlayAISongTime = "PP_PlayAISongTime_Key";
    static constexpr const char* PP_SongBadge = "PP_SongBadge";

    CSVGameSheetGenerator generator;
    AlgorithmPathData algorithmPathDataEasy;
    AlgorithmPathData algorithmPathDataNormal;
    AlgorithmPathData algorithmPathDataHard;
    std::vector<SongMetaData> builtSongMetaData;
    std::vector<StorageSongList> builtSongData;
    SongList songDatas;
    // Per difficulty (Easy, Normal, Hard). Sprites are named by their asset.
    std::vector<std::string> hardTypeBGSprite;
    std::vector<engine::Color> hardTypeTextColor;
    std::vector<ZelkorGames::ColorPair> hardTypeGradientColor;
    std::vector<ZelkorGames::ColorPair> songListPackTypeGradientColor;
    std::vector<ZelkorGames::ColorPair> songListPackTypeGradientColorPreviewSong;
    std::vector<std::string> tapeColorView;
    std::vector<std::string> tapeRollColorView;
    bool IsInit = false;
    std::vector<SongMetaData> allSongMetadata;
    std::vector<StorageSongList> storageSongs;
    AssetManager* assetManager = nullptr;
    std::vector<SongBadge> songBadge;
    std::map<std::string, std::shared_ptr<CoverImage>> cachedTexture;
    std::map<std::string, std::shared_ptr<GameSheet>> cachedGameSheet;
    std::map<std::string, std::shared_ptr<engine::audio::AudioClip>> cachedAudioClip;
    // Why the last sheet or audio load that failed did so (a download's error, a damaged file); shown when a
    // run that can't play its song ends.
    std::string lastLoadFailure;
    float customSongPathBPMRange = 2.f;
    // The player's own songs (CustomSongs.cpp). Generator settings per difficulty (Easy, Normal, Hard).
    enum class MusicSource { MusicLibrary = 0, FileBrowser = 1 };
    static constexpr std::size_t kCustomAudioClipCacheSize = 2;
    std::vector<CustomSongSetting> customSongSetting;
    // Decoded own audio files by path: the most recently used two.
    std::map<std::string, std::shared_ptr<engine::audio::AudioClip>> customAudioClipCache;
    std::shared_ptr<engine::RoutineHandle> prepareCustomSongRoutine;
    static inline bool IsMusicLibraryExportCancel = false;
    // The own song being prepared or played; none after a failed preparation.
    static inline std::shared_ptr<RuntimeSongData> customSongData;
    MainGamePlayData* mainGamePlayData = nullptr;  // injected
    // The sheet reader places a note between two grid steps while the walk is between them (the notes'
    // next-note indication, on unless the developer options clear it).
    static inline bool IsIndicateNextNote = true;

    SongSaveDataManager() = default;
    // A run-time copy of the configured asset: the configuration, none of the run's state.
    SongSaveDataManager(const SongSaveDataManager& other);

    // Starts the catalogue build, which goes on as a task (initTask) without holding up the start-up.
    void Init() override;
    engine::Task<> initTask;

    engine::Task<> LoadSongData(bool forceLoadRemoteSong, std::function<void()> onComplete);
    engine::Task<> LoadRemoteSong();

    const SongList& GetSongDatas() const { return songDatas; }
    std::shared_ptr<RuntimeSongData> GetSongData(const std::string& id) const;
    std::shared_ptr<RuntimeSongData> GetDefaultSong() const;
    // The result screen's next song after `justPlayed` (the play's current song; none or the player's own
    // song when it is not in the catalogue).
    std::shared_ptr<RuntimeSongData> GetNextAvailableSong(const RuntimeSongData* justPlayed) const;
    std::shared_ptr<RuntimeSongData> GetOnNotOwnedSongData(SongDifficulty difficulty) const;
    bool IsAnySongNew() const;
    // The player's experience: the sum of every catalogue record's score.
    std::int64_t TotalScore() const;

    void LoadSongBadge();
    const SongBadge* GetSongBadge(const std::string& id) const;

    std::shared_ptr<CoverImage> GetTexture2D(const std::string& path) const;
    std::shared_ptr<GameSheet> GetGameSheet(const std::string& path) const;
    std::shared_ptr<engine::audio::AudioClip> GetAudioClip(const std::string& path) const;

    std::string GetSongTypeDisplayName(SongDifficulty difficulty) const;
    engine::Color GetPackTypeTextColor(SongDifficulty difficulty) const;
    std::string GetPackTypeTextColorHex(SongDifficulty difficulty) const;
    std::string GetPackTypeBGSprite(SongDifficulty difficulty) const;
    std::string GetPackTapeCoverBySongPackType(SongDifficulty difficulty) const;
    std::string GetPackTypeRollSprite(SongDifficulty difficulty) const;
    ZelkorGames::ColorPair GetPackTypeColorPair(SongDifficulty difficulty) const;
    ZelkorGames::ColorPair GetSongListPackTypeGradientColor(SongDifficulty difficulty) const;
    ZelkorGames::ColorPair GetPreviewSongListPackTypeGradientColor(SongDifficulty difficulty) const;
    const AlgorithmPathData& GetAlgorithmPathDataByDifficulty(SongDifficulty difficulty) const;

    // The sheet readers' seed of a name and seeded track pattern, reached through the catalogue.
    static int GetHashCodeByString(std::string_view name) { return ::GetHashCodeByString(name); }
    static std::vector<NormalNoteTrack> GetRandomContinuesTrackArray(const AlgorithmPathData& data, int seed) {
        return ::GetRandomContinuesTrackArray(data, seed);
    }

    // The player's own songs: the flow from picking a file to the start of its game (a step sequence on the
    // shared host, replacing a running one), and its steps.
    std::shared_ptr<engine::RoutineHandle> TryLoadAudioClipAndStartSong(
        MusicSource source, std::function<void(float)> OnProgressUpdate, SongDifficulty difficulty,
        std::function<void(const std::string&)> OnSongNameParse);
    // The same flow on a file the player handed over (dropped on the window, named on the command line).
    std::shared_ptr<engine::RoutineHandle> StartOwnSongFromPath(const std::string& path, SongDifficulty difficulty);
    void StopLoadingCustomSong();
    void PickiOSMusicLibrary(std::function<void(std::optional<std::string>)> onPath);
    engine::Routine LoadCustomMusicRunner(std::string filePath,
                                          std::function<void(std::shared_ptr<engine::audio::AudioClip>)> OnLoadComplete);
    engine::Routine PrepareCustomSong(std::shared_ptr<RuntimeSongData> record, std::function<void(float)> OnProgressChange,
                                      SongDifficulty difficulty);
    static CustomAudioType TryGetAudioType(const std::string& path);
    CustomSongSetting GetCustomSongSetting(SongDifficulty difficulty) const;
    engine::audio::BeatAnalyzer& beatAnalyzer();
    void VisitInjections(engine::Injector& injector) override;

    static void AddAISongPlayTime();
    static bool IsPlayedAISong();
    static std::string GetStreammingAssetsPath();

    // Song loads, each a step sequence on the shared host; the handle can be waited on. The cache folders
    // are "Sheets", "Cover" and "Music" in the data folder; built-in songs read "BuiltInFiles" of the assets.
    std::shared_ptr<engine::RoutineHandle> LoadSheet(RuntimeSongData& record, const std::string& path, float loadingTime,
                                                     bool isBuiltIn, bool overrideIfExsit, std::function<void()> onComplete);
    std::shared_ptr<engine::RoutineHandle> LoadImage(const std::string& path, float loadingTime, bool isBuiltIn,
                                                     bool overrideIfExsit, std::function<void()> onComplete);
    std::shared_ptr<engine::RoutineHandle> LoadAudio(const std::string& path, float loadingTime, bool isBuiltIn,
                                                     bool overrideIfExsit, std::function<void(float)> onProgress,
                                                     std::function<void()> onStart, std::function<void()> onComplete);
    void StopLoad(const std::shared_ptr<engine::RoutineHandle>& handle);

    // {"algorithmPathDataEasy": {"trackData": [...]}, ..., "builtSongMetaData": [...], "builtSongData": [...],
    //  "hardTypeTextColor": ["#RRGGBB", ...], "hardTypeGradientColor": [pairs], "songListPackTypeGradientColor":
    //  [pairs], "songListPackTypeGradientColorPreviewSong": [pairs], "hardTypeBGSprite": [names], "tapeColorView": [names],
    //  "tapeRollColorView": [names], "customSongPathBPMRange": 2, "customSongSetting": [per difficulty, see
    //  CustomSongSetting]}
    void FromJson(const nlohmann::json& fields) override;

private:
    // Lists the entries after the songs already listed; an id listed twice or without metadata is logged and skipped.
    void AddRecords(const std::vector<StorageSongList>& entries, bool builtIn);
    std::shared_ptr<RuntimeSongData> MakeRecord(const StorageSongList& entry, const SongMetaData& metadata,
                                                bool isBuiltIn);
    const SongMetaData* FindMetadata(const std::string& id) const;
    // Where each id sits in songDatas / allSongMetadata (the first of equal ids). Kept as records are added
    // and checked on every hit, so a list changed from outside is indexed afresh.
    struct IdIndex {
        std::unordered_map<std::string, std::size_t> at;
        std::size_t indexed = 0;
        template <class List, class IdOf>
        std::ptrdiff_t Find(const List& list, const std::string& id, IdOf idOf);
    };
    mutable IdIndex songIndex_;
    mutable IdIndex metadataIndex_;

    std::shared_ptr<engine::RoutineHandle> StartCustomSongFlow(MusicSource source,
                                                               std::shared_ptr<platform::FilePicker> picker,
                                                               std::function<void(float)> onProgress,
                                                               SongDifficulty difficulty,
                                                               std::function<void(const std::string&)> onSongName);
    engine::Routine CustomSongFlow(MusicSource source, std::shared_ptr<platform::FilePicker> picker,
                                   std::function<void(float)> onProgress, SongDifficulty difficulty,
                                   std::function<void(const std::string&)> onSongName);
    // Tells the player, shows the bar's normal view and ends the running flow; keeps no half-made song.
    void FailCustomSong(const std::string& reason);
    std::shared_ptr<engine::audio::BeatAnalyzer> beatAnalyzer_;
    std::vector<std::string> customAudioClipOrder_;  // least recently used first
    // Counts the own-song flows started and stopped: a flow that sees another number has been stopped.
    int customSongRun_ = 0;

    engine::Routine LoadSheetRunner(RuntimeSongData* record, std::weak_ptr<void> alive, std::string path,
                                    bool isBuiltIn, std::function<void()> onComplete);
    engine::Routine LoadImageRunner(std::string path, float loadingTime, bool isBuiltIn, bool overrideIfExsit,
                                    std::function<void()> onComplete);
    engine::Routine LoadAudioRunner(std::string path, bool isBuiltIn, bool overrideIfExsit,
                                    std::function<void(float)> onProgress, std::function<void()> onStart,
                                    std::function<void()> onComplete);
};
