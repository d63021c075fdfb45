#pragma once
// The run-time record of one catalogue entry (a song at one difficulty) and the player's stored state for it.
// Stored under "__entity.RuntimeSongData.<id>.<member>".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsMapper.h"
#include "game/sheets/GameSheet.h"
#include "game/songs/CoverImage.h"
#include "game/songs/SongRecords.h"

class SongSaveDataManager;

// The stored identity and the cover of a catalogue item.
class DataBase : public engine::Object {
public:
    SongSaveDataManager* songSaveDataManager = nullptr;  // injected
    bool IsBuiltIn = false;
    std::string id;

    virtual std::string coverPath() const { return coverPath_; }
    virtual void SetCoverPath(std::string path) { coverPath_ = std::move(path); }
    virtual bool IsUnlock() const = 0;

    // The manager's cached cover for coverPath, or none.
    std::shared_ptr<CoverImage> cover() const;
    bool HasCover() const { return cover() != nullptr; }
    // Loads the cover, taking at least a random 0.1 to 0.8 s.
    std::shared_ptr<engine::RoutineHandle> LoadImage(std::function<void()> onComplete);

    void VisitInjections(engine::Injector& injector) override;

private:
    std::string coverPath_;
};

class RuntimeSongData : public DataBase {
public:
    static constexpr int MaxScore = 100000;

    SongDifficulty difficulty = SongDifficulty::Easy;
    bool isCustomSong = false;
    std::shared_ptr<engine::audio::AudioClip> _song;
    SongMetaData metadata;
    bool isUnlockByDefault = false;
    std::string sheetPath;
    std::shared_ptr<GameSheet> sheet;
    std::shared_ptr<engine::RoutineHandle> loadSongCoroutine;

    // Stored.
    bool isFullCombo = false;
    float score = 0.f;
    bool passed = false;
    bool getRewardShowed = false;
    bool isNew = true;
    bool isWatchedAds = false;
    bool isCoinPurchased = false;
    bool isLuckyDrawed = false;

    static Assets::Plugins::EntityToPlayerPrefs::EntityDescription<RuntimeSongData> DescribeEntity();

    const std::string& title() const { return metadata.title; }
    const std::string& author() const { return metadata.author; }
    float previewTime() const { return metadata.previewTime; }
    float bpm() const { return metadata.bpm; }
    const std::string& songPath() const { return metadata.audioPath; }
    std::string coverPath() const override { return metadata.imagePath; }

    // _song when set (the player's own song), else the manager's cached clip for the audio path.
    std::shared_ptr<engine::audio::AudioClip> song() const;
    void SetSong(std::shared_ptr<engine::audio::AudioClip> clip) { _song = std::move(clip); }
    bool HasSong() const { return song() != nullptr; }
    bool HasSheet() const { return sheet != nullptr; }

    // score clamped to 0..100000 (the clamp is kept, not stored).
    float Score();
    bool IsSongPassed() const { return passed; }
    bool IsUnlock() const override { return true; }
    bool IsSongAvailableOnList() const { return isWatchedAds || isCoinPurchased || isLuckyDrawed || isUnlockByDefault; }
    bool IsNew() const { return isNew && IsSongAvailableOnList(); }
    int UnlockRequireCoin() const;
    const SongBadge* songBadge() const;

    std::shared_ptr<engine::RoutineHandle> LoadSheet(std::function<void()> onComplete);
    // Stops this record's running audio load first.
    std::shared_ptr<engine::RoutineHandle> LoadSong(std::function<void(float)> onProgress, std::function<void()> onStart,
                                                    std::function<void()> onComplete);

    void MarkAsFullCombo();
    void SetUsed();
    // Keeps the best score: a lower score changes nothing, so the player level never drops either.
    void UpdateScore(float value);
    void SetSongPassed();
    void SetSongShowed();
    void UnlockByLuckyDraw();
    void UnlockByAd(std::function<void()> onComplete, bool isSongList);
    void UnlockByCoin(std::function<void()> onComplete);
    int GetIndexInList(const std::vector<std::shared_ptr<RuntimeSongData>>& list) const;

    void Save() const;
};
