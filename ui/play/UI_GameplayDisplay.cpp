/*
 * Copies the state of a running play into its widgets. The score and the hearts are compared with
 * the last values drawn on every Update, and their widgets are touched only on a change. The song
 * line is filled before each show, and the coin-doubling banner follows the end time kept by the
 * advert pacing. Widgets are found by configured path in Awake; without a play or a song the
 * display stays as it was.
 */
#include "ui/play/UI_GameplayDisplay.h"

#include "engine/core/Injector.h"
#include "framework/Utility/GlobalTimer.h"
#include "game/play/MainGamePlayData.h"
#include "game/songs/RuntimeSongData.h"
#include "game/songs/SongSaveDataManager.h"
#include "meta/ads/VIPManager.h"
#include "ui/common/UiAssets.h"

// ---- score ----

void UI_GameplayScore::VisitInjections(engine::Injector& injector) { injector.Field(mainGamePlayData); }

void UI_GameplayScore::Update() {
    if (!mainGamePlayData || !scoreText) return;
    const int score = mainGamePlayData->GetScore();
    // shown_ starts at -1, which no real score matches, so a score of 0 is still written on the
    // first pass.
    if (score == shown_) return;
    shown_ = score;
    scoreText->SetText(std::to_string(score));
}

// ---- song ----

void UI_GameplaySongInfo::VisitInjections(engine::Injector& injector) { injector.Field(songsaveDataManager); }

void UI_GameplaySongInfo::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "author", author);
    paths_.Bind(*this, "songName", songName);
}

void UI_GameplaySongInfo::OnBeforeShow() {
    ViewElementLifeCycle::OnBeforeShow();
    const auto& song = MainGamePlayData::currentSongData;
    if (!song) return;
    // Titles of the player's own songs come from file names: shown as they are.
    const SongSaveDataManager* songs = songsaveDataManager ? songsaveDataManager : song->songSaveDataManager;
    // The song carries a manager of its own for when injection gave none; with neither, the
    // difficulty stays empty.
    const std::string difficulty = songs ? songs->GetSongTypeDisplayName(song->difficulty) : std::string();
    if (auto* t = songName.get())
        t->SetText(UiAssets::EscapeRichText(song->title()) + "<size=75%> (" + difficulty + ")</size>");
    if (auto* t = author.get()) t->SetText(UiAssets::EscapeRichText(song->author()));
}

// ---- hearts ----

void UI_Heart::VisitInjections(engine::Injector& injector) { injector.Field(mainGamePlayData); }

void UI_Heart::Awake() {
    paths_.BindList(*this, "heartImages", heartImages);
    paths_.BindList(*this, "heartParticles", heartParticles);
}

void UI_Heart::Update() {
    if (!mainGamePlayData) return;
    const int hearts = mainGamePlayData->heartCount;
    if (hearts == heartCountCache) return;
    // A rise counts as instant, so the first fill from 0 is quiet. A fall from 3 to 2 switches off
    // the image at index 2 and plays the burst there.
    SetHeart(hearts, heartCountCache, heartCountCache < hearts);
    heartCountCache = hearts;
}

void UI_Heart::SetHeart(int currentHeartCount, int lastHeartCount, bool instant) {
    for (std::size_t i = 0; i < heartImages.size(); ++i) {
        const int at = static_cast<int>(i);
        if (auto* image = heartImages[i].get()) image->SetEnabled(at < currentHeartCount);
        if (at < lastHeartCount && at >= currentHeartCount && !instant && i < heartParticles.size())
            if (auto* burst = heartParticles[i].get()) burst->Play();
    }
}

// ---- coin doubling banner ----

UI_SodaFever::UI_SodaFever(const UI_SodaFever& o)
    : engine::Cloneable<UI_SodaFever, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o), paths_(o.paths_) {}

void UI_SodaFever::SetShow(bool value) {
    _show = value;
    if (auto* r = root.get()) r->SetActive(value);
}

// The end time itself counts as over, since the comparison is strict.
void UI_SodaFever::Refrash() { SetShow(ZelkorGames::GlobalTimer::CurrentTimeStamp() < VIPManager::NextDoubleRewardEffectTime()); }

void UI_SodaFever::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "root", root);
    // The ad pacing outlives the page: the handler goes with the banner.
    doublingStarted_ = VIPManager::OnDoAdLimitDouble().Connect([this] { Refrash(); });
}

void UI_SodaFever::OnDestroy() {
    doublingStarted_.Disconnect();
    ViewElementLifeCycle::OnDestroy();
}

void UI_SodaFever::OnStartShow() {
    ViewElementLifeCycle::OnStartShow();
    Refrash();
}
