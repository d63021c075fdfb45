/*
 * Keeps one song's play and unlock state and passes its loads on to the injected
 * SongSaveDataManager. A setter alters the fields in memory, then Save hands the whole record to
 * PlayerPrefsMapper, which works from the list in DescribeEntity. Without a manager the loaders
 * return null and start nothing. Ads, coins and the level calculation are optional SongServices
 * callbacks, tested before they are called.
 */
#include "game/songs/RuntimeSongData.h"

#include <algorithm>
#include <random>

#include "engine/core/Injector.h"
#include "game/songs/SongSaveDataManager.h"
#include "game/songs/SongServices.h"

using Assets::Plugins::EntityToPlayerPrefs::EntityDescription;
using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsMapper;

std::shared_ptr<CoverImage> DataBase::cover() const {
    return songSaveDataManager ? songSaveDataManager->GetTexture2D(coverPath()) : nullptr;
}

std::shared_ptr<engine::RoutineHandle> DataBase::LoadImage(std::function<void()> onComplete) {
    if (!songSaveDataManager) return nullptr;
    // Static, so it is seeded once and then shared by the cover loads of all records.
    static std::mt19937 random{std::random_device{}()};
    const float loadingTime = std::uniform_real_distribution<float>(0.1f, 0.8f)(random);
    return songSaveDataManager->LoadImage(coverPath(), loadingTime, IsBuiltIn, false, std::move(onComplete));
}

void DataBase::VisitInjections(engine::Injector& injector) { injector.Field(songSaveDataManager); }

// Only what is listed here is stored; difficulty, metadata and isUnlockByDefault have to be set
// again in each run. The strings become part of the stored keys, such as
// "__entity.RuntimeSongData.A_Easy.score", so changing one loses touch with the values players
// already have.
EntityDescription<RuntimeSongData> RuntimeSongData::DescribeEntity() {
    return EntityDescription<RuntimeSongData>("RuntimeSongData")
        .Id("id", &RuntimeSongData::id)
        .Field("isFullCombo", &RuntimeSongData::isFullCombo)
        .Field("score", &RuntimeSongData::score)
        .Field("passed", &RuntimeSongData::passed)
        .Field("getRewardShowed", &RuntimeSongData::getRewardShowed)
        .Field("isNew", &RuntimeSongData::isNew)
        .Field("isWatchedAds", &RuntimeSongData::isWatchedAds)
        .Field("isCoinPurchased", &RuntimeSongData::isCoinPurchased)
        .Field("isLuckyDrawed", &RuntimeSongData::isLuckyDrawed);
}

std::shared_ptr<engine::audio::AudioClip> RuntimeSongData::song() const {
    if (_song) return _song;
    return songSaveDataManager ? songSaveDataManager->GetAudioClip(metadata.audioPath) : nullptr;
}

// Not const because the corrected value is written back to score: -5 becomes 0 and 120000 becomes
// 100000. The store keeps the old number until the next Save.
float RuntimeSongData::Score() {
    // NaN counts as no score.
    if (!(score >= 0.f)) score = 0.f;
    score = std::min(score, static_cast<float>(MaxScore));
    return score;
}

int RuntimeSongData::UnlockRequireCoin() const {
    switch (difficulty) {
        case SongDifficulty::Hard: return 300;
        case SongDifficulty::Normal: return 250;
        default: return 200;
    }
}

const SongBadge* RuntimeSongData::songBadge() const {
    return songSaveDataManager ? songSaveDataManager->GetSongBadge(id) : nullptr;
}

std::shared_ptr<engine::RoutineHandle> RuntimeSongData::LoadSheet(std::function<void()> onComplete) {
    if (!songSaveDataManager) return nullptr;
    return songSaveDataManager->LoadSheet(*this, sheetPath, 0.f, IsBuiltIn, false, std::move(onComplete));
}

std::shared_ptr<engine::RoutineHandle> RuntimeSongData::LoadSong(std::function<void(float)> onProgress,
                                                                 std::function<void()> onStart,
                                                                 std::function<void()> onComplete) {
    if (!songSaveDataManager) return nullptr;
    // The old load is stopped before a new one starts, so a record has at most one audio load of
    // its own running.
    if (loadSongCoroutine) {
        songSaveDataManager->StopLoad(loadSongCoroutine);
        loadSongCoroutine = nullptr;
    }
    // The load can outlive this record, so the callback checks the token before it touches
    // loadSongCoroutine.
    std::weak_ptr<void> alive = LifeToken();
    auto handle = songSaveDataManager->LoadAudio(
        metadata.audioPath, 0.25f, IsBuiltIn, false, std::move(onProgress), std::move(onStart),
        [this, alive, onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
            if (!alive.expired()) loadSongCoroutine = nullptr;
        });
    // A load that finished inside the call has already cleared nothing; keep only a running one.
    if (handle && handle->IsRunning()) loadSongCoroutine = handle;
    return handle;
}

void RuntimeSongData::Save() const { PlayerPrefsMapper::Save(*this); }

void RuntimeSongData::MarkAsFullCombo() {
    isFullCombo = true;
    Save();
}

void RuntimeSongData::SetUsed() {
    isNew = false;
    Save();
    if (const auto& refresh = SongServices::Current().refreshNotify) refresh();
}

// The new score is in the record before calculateLevel runs, so the calculation can count it. With
// 50000 kept, 40000 or NaN fails the comparison and nothing is saved, while 120000 is kept as
// 100000.
void RuntimeSongData::UpdateScore(float value) {
    // The song keeps its best score; the player level is worked out after every play all the same, so that
    // what the top bar shows as "before this play" is this play's start and not an older one.
    const bool better = value > Score();
    if (better) score = std::min(value, static_cast<float>(MaxScore));
    if (const auto& calculate = SongServices::Current().calculateLevel) calculate(false);
    if (better) Save();
}

void RuntimeSongData::SetSongPassed() {
    passed = true;
    Save();
}

void RuntimeSongData::SetSongShowed() {
    getRewardShowed = true;
    Save();
}

void RuntimeSongData::UnlockByLuckyDraw() {
    isLuckyDrawed = true;
    Save();
}

// Nothing is granted until the ad reports Success, and onComplete is dropped on any other result.
// The click event is logged even when there is no ad callback to show one.
void RuntimeSongData::UnlockByAd(std::function<void()> onComplete, bool /*isSongList*/) {
    if (IsSongAvailableOnList()) return;
    const SongServices& services = SongServices::Current();
    if (services.setRewardScene) services.setRewardScene("UnlockSong");
    services.LogCustomEvent("ad_click_UnlockSongs", {{"Song_id", id}});
    if (!services.showRewardedAds) return;
    std::weak_ptr<void> alive = LifeToken();
    services.showRewardedAds(
        [this, alive, onComplete = std::move(onComplete)](SongAdResult result) {
            if (result != SongAdResult::Success || alive.expired()) return;
            isWatchedAds = true;
            Save();
            if (onComplete) onComplete();
        },
        "", "UnlockSong_" + id);
}

// The coins are taken before the song is marked, so a refused payment leaves it locked. onComplete
// runs only after a purchase; a missing verifyCoinEnough counts as too few coins.
void RuntimeSongData::UnlockByCoin(std::function<void()> onComplete) {
    if (IsSongAvailableOnList()) return;
    const SongServices& services = SongServices::Current();
    const int price = UnlockRequireCoin();
    if (!services.verifyCoinEnough || !services.verifyCoinEnough(price)) {
        if (services.showCurrencyNotEnoughBubble) services.showCurrencyNotEnoughBubble();
        return;
    }
    if (!services.consumeCoin || !services.consumeCoin(price, "")) return;
    isCoinPurchased = true;
    Save();
    if (onComplete) onComplete();
}

// Compares ids, not pointers, and skips null entries. An absent song gives the list's size, so
// callers must check the result before indexing with it.
int RuntimeSongData::GetIndexInList(const std::vector<std::shared_ptr<RuntimeSongData>>& list) const {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->id == id) return static_cast<int>(i);
    return static_cast<int>(list.size());
}
