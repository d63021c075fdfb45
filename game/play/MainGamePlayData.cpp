/*
 * Runs one play of a song, from the lobby through loading, playing and continuing to the result
 * page, as a set of coroutines. StartBattle fixes the song, EnterGameTask loads it and builds its
 * notes, GamePlay drives the clock, and GameResultTask records the outcome and waits for the
 * player's choice. They share gameTimeCounter, which spawning, music and the end of the song
 * follow, and the counters for score, combo, hits and hearts. The choice made on the result page
 * is left in flags that EnterLobbyRoutine reads to start another song or open a page. UI and other
 * services are mostly optional hooks, tested before use.
 */
#include "game/play/MainGamePlayData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/Utility/CoroutineManager.h"
#include "framework/Utility/GlobalTimer.h"
#include "framework/Utility/ObjectPool.h"
#include "game/audio/AudioController.h"
#include "game/audio/BPMController.h"
#include "game/play/PlayScene.h"
#include "game/play/PlayServices.h"
#include "game/songs/RuntimeSongData.h"
#include "game/songs/SongSaveDataManager.h"
#include "game/songs/SongServices.h"
#include "viewsystem/ViewController.h"

namespace {

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;
using ZelkorGames::GameSystem::ApplicationController;
using ZelkorGames::GameSystem::GamePlayController;
using ZelkorGames::ViewSystem::ViewController;

PlayServices& Services() { return PlayServices::Current(); }
SongServices& Songs() { return SongServices::Current(); }

ViewController* Views() { return ViewController::Instance.get(); }

// A page that can't be shown (no view system, an unknown name) runs its start at once, so no step waits on it.
void ShowOverlay(const std::string& page, std::function<void()> onStart = {}) {
    auto* v = Views();
    if (v && v->IsViewPageExsit(page)) v->ShowOverlayViewPage(page, false, std::move(onStart));
    else if (onStart) onStart();
}

bool PageExists(const std::string& page) {
    auto* v = Views();
    return v && v->IsViewPageExsit(page);
}

// The overlay page of that name is shown or showing (not leaving).
bool OverlayLive(const std::string& page) {
    auto* views = ZelkorGames::ViewSystem::ViewController::Instance.get();
    return views && views->IsViewPageExsit(page) && views->IsOverPageLive(page, false);
}

void LeaveOverlay(const std::string& page, float tween = 0.4f, bool waitForShowFinish = false) {
    if (auto* v = Views()) v->LeaveOverlayViewPage(page, tween, {}, false, false, waitForShowFinish);
}

// "P1": a share with one decimal, as the standard percentage format writes it.
std::string PercentP1(float share) {
    // A share that is NaN or infinite is written as 0.0%. A share of 0.873 gives "87.3%".
    if (!std::isfinite(share)) share = 0.f;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f%%", static_cast<double>(share) * 100.0);
    return buf;
}

std::string Hex6(engine::Color c) {
    // Clamping first keeps each channel to two hex digits, so the six digits and the terminator
    // fit the buffer. A channel of 0.5 becomes 127.5, rounds to 128 and prints as 80.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

std::string SongId() { return MainGamePlayData::currentSongData ? MainGamePlayData::currentSongData->id : ""; }

}  // namespace

MainGamePlayData::GameResultInfo::GameResultInfo(std::shared_ptr<RuntimeSongData> songData, bool isFullCombo,
                                                 float hitRate, float playTimeCompleteProgress, int score,
                                                 NormalNoteData killNote, ResultCurrency currency, bool isSongFirstPlay)
    : isSongFirstPlay(isSongFirstPlay),
      hitRate(hitRate),
      killNote(killNote),
      playTimeCompleteProgress(playTimeCompleteProgress),
      currency(currency),
      songData(std::move(songData)),
      isFullCombo(isFullCombo),
      score(score) {}

// A copy keeps the editor-set values; the play's events and agents belong to the original.
MainGamePlayData::MainGamePlayData(const MainGamePlayData& other)
    : CloneableAsset(other),
      audioController(other.audioController),
      environmentController(other.environmentController),
      songsaveDataManager(other.songsaveDataManager),
      sceneObjectStateManager(other.sceneObjectStateManager),
      player(other.player),
      levelManager(other.levelManager),
      bpmController(other.bpmController),
      noteObjectTemplate(other.noteObjectTemplate),
      noteObjectTemplate_tap(other.noteObjectTemplate_tap),
      sodaObjectTemplate(other.sodaObjectTemplate),
      pathRoadTemplate(other.pathRoadTemplate),
      tut_die_img(other.tut_die_img),
      continueSfx(other.continueSfx),
      crowdSfx(other.crowdSfx),
      fullComboSfx(other.fullComboSfx),
      noteRateColor(other.noteRateColor) {}

void MainGamePlayData::VisitInjections(engine::Injector& injector) {
    // The base class registers its own fields first, then the ones declared here, then those
    // PlayScene handles.
    DataAssetGamePlayData::VisitInjections(injector);
    injector.Field(audioController);
    injector.Field(songsaveDataManager);
    injector.Field(bpmController);
    PlayScene::VisitSceneInjections(*this, injector);
}

// Draws from random, such as the GIF start time in GamePlay, follow from this seed.
void MainGamePlayData::Seed(std::uint32_t seed) { random.seed(seed); }

// ---- Flow -------------------------------------------------------------------------------------------------

void MainGamePlayData::Init() {
    IsLastPlayBattle = false;
    IsLastPlayCustom = false;
    PlayServices::Call(Services().followVibrationSetting);
    PlayServices::Call(Services().addLaunchGameTime);
}

// Returns false without touching the current song or the music when there is nothing to play, so
// EnterLobbyRoutine can go on to its next option. On success the song is stored before StartGame,
// because EnterGameTask reads it from currentSongData.
bool MainGamePlayData::StartBattle(std::shared_ptr<RuntimeSongData> songData, bool isBattle) {
    // The songChoice hook may swap the song, or refuse it by returning null, which the next check
    // catches.
    if (songChoice && songData) songData = songChoice(std::move(songData));
    if (!songData) {
        engine::Log::Error("songData is null");
        return false;
    }
    IsLastPlayBattle = isBattle;
    // Read before the move below, which leaves songData empty.
    IsLastPlayCustom = songData->isCustomSong;
    currentSongData = std::move(songData);
    if (audioController) audioController->StopMusic();
    if (auto* app = applicationController()) app->StartGame();
    return true;
}

void MainGamePlayData::OnEnterLobby() {
    if (auto* app = applicationController()) app->RegistApplicationExecuter(engine::MakeResumable(EnterLobbyRoutine()));
}

// Decides where the player lands, in a fixed order: the default song on a first play, a direct
// start asked for by the result page, a song left unfinished, and last a lobby page. An earlier
// choice that starts a song ends the routine, so the lobby music and preview are not loaded for
// it.
engine::Routine MainGamePlayData::EnterLobbyRoutine() {
    auto* songs = songsaveDataManager;
    if (songs && !songs->IsInit) {
        Songs().LogCustomEvent("songsystem_load", {{"Times", static_cast<double>(engine::Time::realtimeSinceStartup())}});
        ShowOverlay("InitLoading");
        // Nothing below may ask for a song before the song data is ready, since the default and
        // unfinished songs are looked up there.
        engine::WaitUntil loaded{[songs] { return songs->IsInit; }};
        co_await loaded;
        Songs().LogCustomEvent("songsystem_loadcomplete",
                               {{"Times", static_cast<double>(engine::Time::realtimeSinceStartup())}});
        LeaveOverlay("InitLoading", 0.4f, true);
    }
    if (PlayerTimes() == 0 && songs && StartBattle(songs->GetDefaultSong(), false)) co_return;
    if (isDirectToGameWhileEnterLobby) {
        // The request is used up here, so the next visit to the lobby does not start a song again.
        isDirectToGameWhileEnterLobby = false;
        // perferNextSong is set by OnResultToNextSong and cleared on entering a play, so after
        // OnReplay it is empty and the current song is played again.
        StartBattle(perferNextSong ? perferNextSong : currentSongData, false);
        co_return;
    }
    // A reward page still on screen is waited out before an unfinished song or a lobby page can
    // take its place.
    engine::WaitWhile reward{[] { return OverlayLive("GetReward"); }};
    co_await reward;
    const std::string unfinished = LastNotFinishedSongID();
    // "none" is the stored mark for no unfinished song. An id that no longer yields a song falls
    // through to the normal lobby.
    if (unfinished != "none" && songs) {
        if (auto song = songs->GetSongData(unfinished); song && StartBattle(song, false)) co_return;
    }
    if (Services().navigateTo) {
        // A custom song leads back to the workshop even if the skin page was asked for; otherwise
        // the skin request comes before the song list.
        if (IsLastPlayCustom) Services().navigateTo("Workshop");
        else if (isResultEnterSkin) {
            isResultEnterSkin = false;
            Services().navigateTo("Skin");
        } else Services().navigateTo("SongList_Full");
    }
    PlayServices::Call(Services().loadLobbySkinPreview);
    if (audioController) audioController->PlayLobbyMusic(true);
    PlayServices::Call(Services().refreshRenderFeatures);
}

// Puts the per-play state back to its start. The clock, fullComboCount and the note time range are
// not touched here; EnterGameTask and GenerateNotesBehavior set them anew for the song.
void MainGamePlayData::OnGameValueReset() {
    _isContinueAvailable = true;
    isQuit = false;
    continueTimes = 0;
    // Passing false clears the combo text instead of showing "Miss", and tells listeners that the
    // combo tier is 0.
    ResetCombo(false);
    hitCount = 0;
    accumlateCurrencyAmount = 0;
    score = 0.f;
    score_Full = 0.f;
    lastScore = 0.f;
    lastComboRatio = 0;
    heartCount = heartCountMax;
    isDirectToGameWhileEnterLobby = false;
    isResultEnterSkin = false;
    std::fill(std::begin(ratingCounts), std::end(ratingCounts), 0);
    missCount = 0;
    noteHitOutputTimes.clear();
    maxComboCount = 0;
    crowdPlayed_ = gifStarted_ = resumeMusicAtZero_ = inResult_ = false;
    allLevelNoteAgent.clear();
    PlayScene::RecoverAllNotesAndRoads(*this);
    PlayServices::Call(Services().resetGif);
}

engine::Task<> MainGamePlayData::OnEnterGame() { return EnterGameTask(); }

// Prepares the song and the scene. The early exits for no connection and for a failed load both go
// through QuitGamePlay, so the notes are built only once sheet and audio are there.
engine::Task<> MainGamePlayData::EnterGameTask() {
    // A local copy of the pointer keeps this song alive across the waits below, even if
    // currentSongData changes.
    auto song = currentSongData;
    if (!song) throw std::runtime_error("No song to play");
    // Built-in songs may start without a connection; others are turned away before any loading
    // page opens.
    if (!Songs().InternetReachable() && !song->IsBuiltIn) {
        if (Songs().showToastMessage) Songs().showToastMessage(SongTerm("PleaseConnectInternet"));
        gamePlayController()->QuitGamePlay();
        co_return;
    }
    PlayServices::Call(Services().stopAppOpenAttempt);
    // Cleared once the play has begun, so that a later replay falls back on currentSongData.
    perferNextSong.reset();
    if (OverlayLive("SongList_Overlay")) LeaveOverlay("SongList_Overlay");
    if (Services().loadingPageSetSong) Services().loadingPageSetSong(*song);

    // Both loads report completion even when they fail, so a song that stays without its sheet or audio ends
    // the play instead of holding the loading page for ever.
    auto pending = std::make_shared<int>(0);
    // The loading page is skipped altogether when both parts are already in memory.
    if (!song->HasSong() || !song->HasSheet()) {
        auto shown = std::make_shared<bool>(false);
        ShowOverlay("SongLoading", [song, pending, shown] {
            *shown = true;
            if (Services().setBannerPlacement) Services().setBannerPlacement("BannerDownloadingSong");
            PlayServices::Call(Services().showBanner);
            if (!song->HasSheet()) {
                // Counted up before the load starts, so a load that completes at once still brings
                // the count back to 0. With both parts missing it goes to 2 and ends at 0.
                ++*pending;
                song->LoadSheet([pending] { --*pending; });
            }
            if (!song->HasSong()) {
                ++*pending;
                song->LoadSong(
                    [](float p) {
                        if (Services().loadingPageProgress) Services().loadingPageProgress(p);
                    },
                    {}, [pending] { --*pending; });
            }
        });
        // Waits until the page's start callback has counted its loads. Without this, pending would
        // still be 0 and the next wait would take the loads as finished.
        engine::WaitUntil started{[shown] { return *shown; }};
        co_await started;
    }
    // Ends when both parts are there or no load is outstanding; the check below tells success from
    // failure.
    engine::WaitUntil ready{[song, pending] { return (song->HasSong() && song->HasSheet()) || *pending == 0; }};
    co_await ready;
    if (!song->HasSong() || !song->HasSheet()) {
        engine::Log::Error("The song " + song->id + " could not be loaded (" +
                           (song->HasSheet() ? "audio" : "sheet") + " missing); back to the lobby");
        if (Songs().showToastMessage) Songs().showToastMessage(SongTerm("SongLoadFailed"));
        if (OverlayLive("SongLoading")) LeaveOverlay("SongLoading", 0.4f, true);
        PlayServices::Call(Services().removeBanner);
        gamePlayController()->QuitGamePlay();
        co_return;
    }

    PlayScene::PreparePlayer(*this);
    const float bpm = song->bpm();
    // Slow songs get their beat doubled for the BPM controller: 75 becomes 150, while 81 stays 81.
    // The notes below are still built with the song's own bpm.
    BPMController::SetBPM(bpm <= 80.f ? bpm * 2.f : bpm);
    // Parks the clock far before the song, so the spawn routine queued below finds no note due
    // until GamePlay sets the real time.
    gameTimeCounter = -9999.f;
    // The sheet may set how long before its beat a note appears; zero or less means 1.25 seconds.
    note_minShowTime = song->sheet->noteMinShowTime > 0.f ? song->sheet->noteMinShowTime : 1.25f;
    GenerateNotesBehavior(*song->sheet, bpm);
    PlayScene::ChangeEnvironment(*this, static_cast<int>(song->sheet->envSetType), 0);
    PlayServices::Call(Services().refreshRenderFeatures);
    // The loading page is open only if something had to be loaded, or if it was already up.
    if (OverlayLive("SongLoading")) {
        if (Services().loadingPageProgress) Services().loadingPageProgress(1.f);
        LeaveOverlay("SongLoading", 0.4f, true);
        PlayServices::Call(Services().removeBanner);
    }
    if (Services().playTransition) co_await Services().playTransition(0.5f);
    if (Services().setBannerPlacement) Services().setBannerPlacement("BannerClicktaptoplay");
    PlayServices::Call(Services().showBanner);
    if (PageExists("Play")) Views()->ChangePage("Play", {}, {}, {}, true);
    if (audioController) audioController->StopLobbyMusic();
    PlayScene::UpdateSceneObjectStates(*this);
    co_await PlayScene::LevelTimeLineEntry(*this);
}

// Builds the note agents of a sheet and derives from them the time range, the full combo, the full
// score and the end of the song. The range is taken before the sodas are added, so it covers the
// sheet's notes alone.
void MainGamePlayData::GenerateNotesBehavior(const GameSheet& sheet, float bpm) {
    allLevelNoteAgent.clear();
    fullComboCount = 0;
    score_Full = 0.f;
    PlayScene::BuildNoteAgents(*this, sheet, bpm, allLevelNoteAgent);

    if (auto* controller = gamePlayController()) controller->AddToUpdateExecuter(engine::MakeResumable(SpawnRoutine()));

    // Starting from infinities lets the first note set both ends. An empty sheet would leave them
    // infinite, so the range is set to 0..0 below.
    float first = std::numeric_limits<float>::infinity(), last = -std::numeric_limits<float>::infinity();
    for (const auto& a : allLevelNoteAgent) {
        first = std::min(first, PlayScene::BeatTime(*a));
        last = std::max(last, PlayScene::BeatTime(*a));
    }
    if (allLevelNoteAgent.empty()) first = last = 0.f;
    nodeTimeRange = {first, last};

    // The sodas follow the last note: the first comes preSodaPendingTime after it, the others
    // sodaInterval apart.
    for (int i = 0; i < sodaCount; ++i)
        allLevelNoteAgent.push_back(PlayScene::MakeSodaAgent(*this, nodeTimeRange.y + preSodaPendingTime + i * sodaInterval, i));

    // The full score is taken over the same notes as the full combo (sodas included), so hitting every counted
    // note in time gives exactly 100000.
    std::vector<std::shared_ptr<NoteAgent>> sorted = allLevelNoteAgent;
    // Sorts a copy, so the order of allLevelNoteAgent stays as built. The stable sort keeps notes
    // on the same beat in their order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return PlayScene::BeatTime(*a) < PlayScene::BeatTime(*b); });
    for (const auto& a : sorted)
        if (PlayScene::CountsHit(*a)) ++fullComboCount;
    int g = 0;
    for (const auto& a : sorted) {
        if (!PlayScene::CountsHit(*a)) continue;
        // The multiplier climbs from 1 as the combo grows. Three counted notes worth 100 have a
        // combo length of 2 and multipliers 1, 3.5 and 6, so score_Full is 1050. AddScore uses the
        // same formula with comboCount in place of g, so the two must change together.
        score_Full += (static_cast<float>(g) * 5.f / static_cast<float>(ComboLength()) + 1.f) * PlayScene::NoteScore(*a);
        ++g;
    }
    lastNoteTime = nodeTimeRange.y;
    // The song ends 4.9 seconds after its last sheet note: a range ending at 60 ends the play at
    // 64.9.
    gameEndingTime = nodeTimeRange.y + 1.5f + 2.4f + 1.f;
}

// Brings up roads and notes as the clock reaches them. The position in the queue moves only
// forward, so when a continue turns the clock back, this routine does not spawn the same notes
// twice.
engine::Routine MainGamePlayData::SpawnRoutine() {
    std::vector<std::shared_ptr<NoteAgent>> queue = allLevelNoteAgent;
    std::stable_sort(queue.begin(), queue.end(),
                     [](const auto& a, const auto& b) { return PlayScene::BeatTime(*a) < PlayScene::BeatTime(*b); });
    std::size_t next = 0;
    while (next < queue.size()) {
        PlayScene::ShowRoadsDue(*this);
        // A note is due note_minShowTime before its beat: with 1.25, a note at 10 appears once the
        // clock reads 8.75. The loop takes several notes in one frame when they fall due together
        // or after a long frame.
        while (next < queue.size() && PlayScene::BeatTime(*queue[next]) <= gameTimeCounter + note_minShowTime) {
            PlayScene::Spawn(*this, *queue[next]);
            ++next;
        }
        co_await engine::NextFrame{};
    }
}

// Waits for the player and the tutorial, counts in, then advances the clock once a frame until
// gameEndingTime. Losing is not handled here; OnNoteMiss and QuitGameToResult report it to the
// controller.
engine::Routine MainGamePlayData::GamePlay() {
    isGameReady = false;
    PlayServices::Call(Services().clearTutorialView);
    Songs().LogCustomEvent("show_Prepare", {{"Song_id", SongId()}});
    co_await engine::WaitForSeconds{0.5f};
    PlayScene::InitPlayerInput(*this);
    // Set only after the input exists.
    isGameReady = true;
    engine::WaitUntil tutorialClosed{[this] { return PlayScene::IsTutorialClosed(*this); }};
    co_await tutorialClosed;
    // The lessons move the clock for their own notes. Far before the song none of its notes or roads comes up
    // meanwhile (they would be spawned, passed and lost for the song); the count-in below starts the clock anew.
    gameTimeCounter = -3600.f;
    if (Services().tryShowTutorial) co_await Services().tryShowTutorial();

    Songs().LogCustomEvent("show_Ingame", {{"Song_id", SongId()}});
    if (Services().songPlayCounter) {
        const int played = Services().songPlayCounter();
        // Only the first eleven plays are logged by number: a counter of 0 logs play_song_1, and
        // 10 logs play_song_11. After that the counter is no longer raised.
        if (played <= 10) {
            Songs().LogCustomEvent("play_song_" + std::to_string(played + 1), {{"Song_id", SongId()}});
            PlayServices::Call(Services().addSongPlayCounter);
        }
    }
    PlayServices::Call(Services().clearTutorialView);

    // The count-in starts from preWaitingTime and runs up to 0, where the music begins; a value of
    // 0 or more skips it.
    gameTimeCounter = preWaitingTime;
    while (gameTimeCounter < 0.f) {
        gameTimeCounter += ZelkorGames::GlobalTimer::deltaTime();
        co_await engine::NextFrame{};
    }
    StartMusicAtClock();
    // From here the song counts as unfinished. GameResultTask and OnGameEnd set the mark back to
    // "none", so if neither is reached, EnterLobbyRoutine finds the song and offers it again by
    // starting it.
    SetLastNotFinishedSongID(SongId());
    // The recording starts at a random moment between 35 and 55 seconds, so a shorter song may end
    // without one.
    gifStartTime_ = std::uniform_real_distribution<float>(35.f, 55.f)(random);

    while (true) {
        // A continue that rewound the clock to 0 or below starts the music again once the clock passes 0.
        if (resumeMusicAtZero_ && gameTimeCounter >= 0.f) StartMusicAtClock();
        // While music plays, its position is the clock, so notes can't drift from the sound.
        // Without music, or after it has ended, frame time carries the clock on to gameEndingTime.
        if (audioController && audioController->IsMusicPlaying()) gameTimeCounter = audioController->GetMusicPlayTime();
        else gameTimeCounter += ZelkorGames::GlobalTimer::deltaTime();
        if (!gifStarted_ && gameTimeCounter > gifStartTime_) {
            gifStarted_ = true;
            PlayServices::Call(Services().startGifRecord);
        }
        if (!crowdPlayed_ && gameTimeCounter > nodeTimeRange.y) {
            crowdPlayed_ = true;
            if (audioController && crowdSfx) audioController->PlaySFX(crowdSfx, AudioController::AudioOutput::Sfx);
        }
        co_await engine::NextFrame{};
        if (gameTimeCounter >= gameEndingTime) {
            gamePlayController()->SuccessGamePlay();
            co_return;
        }
    }
}

// Starts the song's audio at the clock's position. It also clears the resume flag, so the loop in
// GamePlay does not start the music again on the next frame.
void MainGamePlayData::StartMusicAtClock() {
    resumeMusicAtZero_ = false;
    if (!audioController || !currentSongData) return;
    audioController->PlayMusic(currentSongData->song());
    // The clock is often slightly past 0 when the count-in ends, for instance 0.01, and the music
    // skips the same amount. At 0 or below it plays from the beginning.
    if (gameTimeCounter > 0.f) audioController->SetMusicProgress(gameTimeCounter);
}

// Does nothing if the game is already paused, so a second call neither reopens the page nor
// reloads the banner.
void MainGamePlayData::PauseGame() {
    auto* controller = gamePlayController();
    if (!controller || controller->isPause()) return;
    if (audioController) audioController->PauseMusic();
    controller->EnterPause();
    ShowOverlay("Pause");
    if (Services().setBannerPlacement) Services().setBannerPlacement("Bannerpause");
    PlayServices::Call(Services().showBanner);
}

// Undoes PauseGame step by step, and does nothing when the game is not paused, so QuitGameToResult
// can call it at any time.
void MainGamePlayData::ResumeGame() {
    auto* controller = gamePlayController();
    if (!controller || !controller->isPause()) return;
    if (audioController) audioController->ResumeMusic();
    controller->ResumePause();
    LeaveOverlay("Pause", 0.4f);
    PlayServices::Call(Services().removeBanner);
}

// Leaves the pause first, then fails the play. Both flags are set before FailedGamePlay, so code
// it runs already sees that no continue is on offer.
void MainGamePlayData::QuitGameToResult() {
    ResumeGame();
    _isContinueAvailable = false;
    isQuit = true;
    if (auto* controller = gamePlayController()) controller->FailedGamePlay();
}

void MainGamePlayData::ForceStepGameTime() { gameTimeCounter += ZelkorGames::GlobalTimer::deltaTime(); }

// Maps a time to its share of the sheet's note range, held within 0..1. With a range of 2 to 62, a
// time of 32 gives 0.5, and times outside give 0 or 1.
float MainGamePlayData::GetLevelNoteProgress(float noteTime) const {
    const float x = nodeTimeRange.x, y = nodeTimeRange.y;
    // One note, or none, leaves a range of zero length; returning here avoids dividing by it.
    if (x == y) return 0.f;
    return std::clamp((std::clamp(noteTime, x, y) - x) / (y - x), 0.f, 1.f);
}

void MainGamePlayData::OnLeaveGame() { PlayScene::SetLevelClearTemplates(*this); }

// Clears the level and the unfinished mark, also for plays that end without reaching the result
// page.
void MainGamePlayData::OnGameEnd() {
    PlayScene::ClearLevelObjects(*this);
    if (audioController) audioController->StopMusic();
    PlayServices::Call(Services().addPlaySongTime);
    SetLastNotFinishedSongID("none");
    inResult_ = false;
    isGameReady = false;
}

void MainGamePlayData::OnTapHit() { PlayScene::RandomEnvironmentSwitch(*this); }

bool MainGamePlayData::IsFirstTime() const { return PlayerTimes() == 0; }

int MainGamePlayData::PlayerTimes() const { return Services().PlayGameTime(); }

// Through the stored-state store, so snapshots and the cloud save carry the song to resume.
std::string MainGamePlayData::LastNotFinishedSongID() {
    return PlayerPrefsProvider::GetString(PP_LastNotFinishedSongID, "none");
}

void MainGamePlayData::SetLastNotFinishedSongID(const std::string& id) {
    PlayerPrefsProvider::SetString(PP_LastNotFinishedSongID, id);
}

// ---- Score, combo, hearts -------------------------------------------------------------------------------

int MainGamePlayData::ComboLength() const { return std::max(fullComboCount - 1, 1); }

// Adds a hit, weighted by the combo and scaled so that score_Full maps to 100000. The scale holds
// only if the score of a hit is added before AddCombo raises comboCount, since the full score
// gives its first note the multiplier 1.
void MainGamePlayData::AddScore(float addScore) {
    if (Services().IsTutorialRunning()) return;
    // With no counted notes there is no full score to scale by, and the score stays as it is.
    if (score_Full > 0.f) {
        const float factor = static_cast<float>(comboCount) * 5.f / static_cast<float>(ComboLength()) + 1.f;
        // With a score_Full of 1050, a first hit worth 100 adds about 9524, and the third, at
        // multiplier 6, about 57143.
        score = score + (100000.f / score_Full) * (factor * addScore);
    }
    // A heart is won when the score enters a new step of 25000: going from 9524 to 42857 gives
    // one. A single hit that crosses several steps also gives one. With full hearts the clamp
    // drops it, but lastScore still moves on.
    if (std::floor(score / 25000.f) != std::floor(lastScore / 25000.f)) {
        lastScore = score;
        heartCount = std::clamp(heartCount + 1, 0, heartCountMax);
    }
}

int MainGamePlayData::GetScore() const {
    const float s = std::ceil(score);
    // Written as a negation so that NaN also gives 0 and does not reach the integer cast.
    if (!(s > 0.f)) return 0;
    return s >= 100000.f ? 100000 : static_cast<int>(s);
}

// Runs from 1 with no combo to 6 when the combo equals length: 50 of 100 gives 3.5.
float MainGamePlayData::GetComboRatio(int comboCount, int length) {
    return static_cast<float>(comboCount) * 5.f / static_cast<float>(length) + 1.f;
}

void MainGamePlayData::SetComboText(std::string text) {
    comboText = std::move(text);
    OnComboTextChanged.Invoke(comboText);
}

// Counts a hit towards the combo and picks its text: the flawless or full combo ending, or else
// the running count with its rating. The score must already include this hit, because the flawless
// check reads it.
void MainGamePlayData::AddCombo(NoteRating rating) {
    if (Services().IsTutorialRunning()) return;
    ++comboCount;
    maxComboCount = std::max(maxComboCount, comboCount);
    ++ratingCounts[static_cast<int>(rating)];
    // The combo multiplier rounded down. With 101 counted notes the length is 100, so the tier is
    // 1 up to combo 19, 2 from 20, and 6 from 100.
    const int tier = static_cast<int>(std::floor(static_cast<float>(comboCount) * 5.f / static_cast<float>(ComboLength()) + 1.f));
    auto finalHit = [this, tier](const char* colour, const char* label) {
        SetComboText(std::string("<size=60%><color=#") + colour + ">" + label + "</color></size>");
        OnComboParticles.Invoke(tier);
        if (audioController && fullComboSfx) audioController->PlaySFX(fullComboSfx, AudioController::AudioOutput::Sfx);
        PlayScene::PlayFinalHit(*this);
    };
    // Checked before the full combo, as a flawless play normally meets both conditions and should
    // show the higher praise.
    if (GetScore() == 100000) {
        finalHit("62F9FF", "Flawless");
    } else if (comboCount == fullComboCount) {
        finalHit("FDA3FF", "Full Combo");
    } else {
        const auto index = static_cast<std::size_t>(rating);
        // A rating without a colour in the editor list is shown in white.
        const engine::Color colour = index < noteRateColor.size() ? noteRateColor[index] : engine::Color::White();
        SetComboText(std::to_string(comboCount) + "\n<color=#" + Hex6(colour) + "><size=50%>" + ToString(rating) +
                     "</size></color>");
        // The particles follow a change of tier, not each hit.
        if (tier != lastComboRatio) {
            OnComboParticles.Invoke(tier);
            lastComboRatio = tier;
        }
    }
}

// Ends the combo for a miss or for a fresh play. The text and the tier 0 event go out before
// comboCount is cleared, so a listener that reads the count still sees the old one.
void MainGamePlayData::ResetCombo(bool isMiss) {
    SetComboText(isMiss ? "Miss" : "");
    OnComboParticles.Invoke(0);
    comboCount = 0;
}

void MainGamePlayData::AddHit() {
    if (Services().IsTutorialRunning()) return;
    ++hitCount;
}

// A miss breaks the combo and is counted even while the player is invincible; the invincibility
// saves only the heart. It is granted before the heart is taken, so notes missed during it cost no
// further hearts.
void MainGamePlayData::OnNoteMiss(engine::Vector3 pos) {
    if (Services().IsTutorialRunning()) return;
    ++missCount;
    ResetCombo(true);
    if (PlayScene::IsPlayerInvincible(*this)) return;
    PlayScene::MakePlayerInvincible(*this);
    --heartCount;
    // With one heart left, a miss brings the count to 0 and fails the play; with two, the player
    // is only hurt.
    if (heartCount >= 1) {
        PlayScene::HurtExplosion(*this, pos);
    } else {
        PlayScene::LoseExplosion(*this, pos);
        if (auto* controller = gamePlayController()) controller->FailedGamePlay();
    }
}

void MainGamePlayData::AddCurrency(int amount, const std::string& des) {
    // The running total feeds the result page and grows whether or not a store is connected.
    accumlateCurrencyAmount += amount;
    if (addCoinsToStore) addCoinsToStore(amount, des);
}

// The stored value is reversed: 0, or nothing stored, means the player has not died yet, and 1
// means he has.
bool MainGamePlayData::IsFirstDie() { return engine::PlayerPrefs::GetInt(PP_IsFirstDie, 0) == 0; }

void MainGamePlayData::SetIsFirstDie(bool value) { engine::PlayerPrefs::SetInt(PP_IsFirstDie, value ? 0 : 1); }

void MainGamePlayData::PlayerDied() {
    if (audioController) audioController->StopMusic();
}

void MainGamePlayData::OnGameFaild() {
    if (audioController) audioController->StopMusic();
}

// ---- Continue ---------------------------------------------------------------------------------------------

engine::Task<bool> MainGamePlayData::OnContinueFlow() { return ContinueFlowTask(); }

// Asks whether to go on after a loss and, on yes, revives the player and turns the clock back.
// Returns the answer to the caller.
engine::Task<bool> MainGamePlayData::ContinueFlowTask() {
    // Cleared first, so an answer from an earlier continue can't end the wait below.
    isContinueResult.reset();
    if (audioController) audioController->StopMusic();
    co_await engine::WaitForSeconds{0.66f};
    // The first death explains the hearts in a message box and waits for its button. Without a
    // message box it counts as pressed, so the flow can't hang.
    if (IsFirstDie()) {
        auto pressed = std::make_shared<bool>(false);
        if (Services().showMessageBox) {
            Services().showMessageBox("", SongTerm("Tutorial/Tutorial_Heart"), SongTerm("Confirm"), "PinkYellow", tut_die_img,
                                      false, [pressed] {
                                          Songs().LogCustomEvent("click_revive_free");
                                          *pressed = true;
                                      });
        } else {
            *pressed = true;
        }
        SetIsFirstDie(false);
        engine::WaitUntil confirmed{[pressed] { return *pressed; }};
        co_await confirmed;
    }
    // Starts as true when the page does not exist, so the wait ends at once. Where it exists,
    // there is also a view system, so Views() can be used unchecked.
    auto shown = std::make_shared<bool>(!PageExists("Continue"));
    if (!*shown) Views()->ShowOverlayViewPage("Continue", false, {}, {}, [shown] { *shown = true; });
    engine::WaitUntil continueShown{[shown] { return *shown; }};
    co_await continueShown;
    Songs().LogCustomEvent("show_Revive",
                           {{"Song_id", SongId()},
                            {"percent", PercentP1(fullComboCount > 0 ? static_cast<float>(hitCount) / fullComboCount : 0.f)}});
    // Ends as soon as an answer is stored, either way; has_value tells a no from no answer yet.
    engine::WaitUntil answered{[] { return isContinueResult.has_value(); }};
    co_await answered;
    auto left = std::make_shared<bool>(!OverlayLive("Continue"));
    if (!*left) Views()->LeaveOverlayViewPage("Continue", 0.4f, [left] { *left = true; });
    // Also ends when the page is gone without its callback having run.
    engine::WaitUntil continueLeft{[left] { return *left || !OverlayLive("Continue"); }};
    co_await continueLeft;

    const bool yes = *isContinueResult;
    if (yes) {
        if (audioController && continueSfx) audioController->PlaySFX(continueSfx, AudioController::AudioOutput::Sfx);
        PlayScene::ReviveParticles(*this);
        heartCount = 1;
        ZelkorGames::CoroutineManager::ProgressionTask(
            1.5f,
            [](float p) {
                // Narrows the view from 50 to 40 degrees as p goes from 0 to 1; halfway it is 45.
                if (auto* camera = engine::Camera::main()) camera->fieldOfView = 50.f - 10.f * p;
            },
            ZelkorGames::EaseStyle::CubicEaseOut);
        // Gives the player four seconds again. From 10 the clock goes to 6 and the music resumes
        // there; from 3 it goes to -1 and the music waits until the loop in GamePlay passes 0.
        gameTimeCounter -= 4.f;
        if (gameTimeCounter > 0.f) {
            StartMusicAtClock();
        } else {
            if (audioController) audioController->StopMusic();
            resumeMusicAtZero_ = true;
        }
    }
    // A refusal counts too. After the third answer no further continue is offered.
    ++continueTimes;
    if (continueTimes > 2) _isContinueAvailable = false;
    co_return yes;
}

// ---- Success and result -------------------------------------------------------------------------------------

void MainGamePlayData::OnGameSuccess() {
    if (currentSongData) currentSongData->SetSongPassed();
    PlayServices::Call(Services().addPassSongTime);
}

// Freezes the outcome in LastGameResultInfo. It must run before the song's score is updated, since
// a stored score of 0 is how it recognises a first successful play.
void MainGamePlayData::ScreenShotGameResultInfo() {
    auto song = currentSongData;
    const float stored = song ? std::clamp(song->score, 0.f, 100000.f) : 0.f;
    // Writes the clamped value back, so a stored score outside 0..100000 is corrected before
    // GameResultTask compares against it.
    if (song) song->score = stored;
    const bool failed = gamePlayController() && gamePlayController()->isFailed();
    const float hitRate = fullComboCount > 0 ? static_cast<float>(hitCount) / static_cast<float>(fullComboCount) : 0.f;
    // How far the play got, as a share of the last note's time: stopping at 30 of 60 gives 0.5.
    // Without a positive last note time, any time above 0 counts as complete.
    const float progress =
        lastNoteTime > 0.f ? std::clamp(gameTimeCounter / lastNoteTime, 0.f, 1.f) : (gameTimeCounter > 0.f ? 1.f : 0.f);
    const bool fullCombo = hitCount == fullComboCount;
    LastGameResultInfo = GameResultInfo(song, fullCombo, hitRate, progress, GetScore(), killNote,
                                        {1, accumlateCurrencyAmount}, stored == 0.f && !failed);
    if (fullCombo && song) song->MarkAsFullCombo();
}

engine::Task<> MainGamePlayData::GameResult() { return GameResultTask(); }

// Saves the result, shows the result page, and holds until a choice there sets resultPageEnd. The
// order matters: the outcome is captured first, then the stored score is updated, and only then
// does the page appear.
engine::Task<> MainGamePlayData::GameResultTask() {
    inResult_ = true;
    auto song = currentSongData;
    // Read once, so the first-play gift, the miner and the experience bar below go by the same
    // count.
    const int played = PlayerTimes();
    if (played <= 1) PlayServices::Call(Services().resetLuckyDrawPrizes);
    ScreenShotGameResultInfo();
    Songs().LogCustomEvent("show_Settlement",
                           {{"Song_id", SongId()},
                            {"sode_num", accumlateCurrencyAmount},
                            {"percent", PercentP1(LastGameResultInfo.hitRate)},
                            {"score", LastGameResultInfo.score}});
    if (Services().tryShowInterstitial) co_await Services().tryShowInterstitial();
    SetLastNotFinishedSongID("none");
    PlayServices::Call(Services().saveGifRecord);
    // Reset before the page opens, so a choice left from the last result does not end this one.
    resultPageEnd = false;
    if (song) {
        // Compared before UpdateScore, while song->score is still the earlier score. Custom songs
        // are never reported as a high score.
        isLastGameHighScore = static_cast<float>(LastGameResultInfo.score) > song->score && !song->isCustomSong;
        song->UpdateScore(static_cast<float>(LastGameResultInfo.score));
    }
    if (songsaveDataManager && Services().resultPageSetNextSong)
        Services().resultPageSetNextSong(songsaveDataManager->GetNextAvailableSong(song.get()));
    if (song && song->isCustomSong) SongSaveDataManager::AddAISongPlayTime();
    // A short hold when no continue is left; a battle whose song has been passed skips it.
    if ((!IsLastPlayBattle || (song && !song->IsSongPassed())) && !_isContinueAvailable)
        co_await engine::WaitForSeconds{1.66f};
    const bool failed = gamePlayController() && gamePlayController()->isFailed();
    if (!failed && played >= 2 && Services().runMiner) co_await Services().runMiner();
    if (Services().playTransition) co_await Services().playTransition(0.5f);

    PlayScene::UpdateSceneObjectStates(*this);
    PlayScene::SetLobbyBloomColor(*this);
    PlayServices::Call(Services().clearResultAnimationFinish);
    auto shown = std::make_shared<bool>(false);
    auto onResultShown = [shown] {
        if (Services().setBannerPlacement) Services().setBannerPlacement("BannerSettlement");
        PlayServices::Call(Services().showBanner);
        *shown = true;
    };
    // Without a result page the callback runs directly, so the banner is still set and the wait
    // below ends.
    if (PageExists("Result")) Views()->ChangePage("Result", {}, {}, onResultShown, true);
    else onResultShown();
    engine::WaitUntil resultShown{[shown] { return *shown; }};
    co_await resultShown;

    // The first plays end with a gift instead of a free choice: claiming it unlocks the item and
    // leads straight to the next song.
    if (played <= 1) {
        co_await engine::WaitForSeconds{0.8f};
        const std::string item = Services().firstDrawItem ? Services().firstDrawItem(played) : std::string();
        if (!item.empty() && Services().showMessageBox) {
            Songs().LogCustomEvent("show_Reward", {{"item_id", item}});
            // The item is captured by value, because the button may be pressed long after this
            // block has ended.
            Services().showMessageBox(SongTerm("NewItemUnlock"), "", SongTerm("Claim"), "Green", item, true, [this, item] {
                if (Services().unlockAndWearItem) Services().unlockAndWearItem(item);
                OnResultToNextSong(songsaveDataManager ? songsaveDataManager->GetNextAvailableSong(currentSongData.get())
                                                       : nullptr);
                Songs().LogCustomEvent("click_New_Claim", {{"item_id", item}});
            });
        } else {
            // No gift to claim: the page shows no button of its own on these plays, so the play leads on.
            OnResultToNextSong(songsaveDataManager ? songsaveDataManager->GetNextAvailableSong(currentSongData.get()) : nullptr);
        }
    }
    if (Services().isResultAnimationFinish) {
        engine::WaitUntil animated{[] { return Services().isResultAnimationFinish(); }};
        co_await animated;
    }
    if (played >= 3 && Services().topBarExpAnimation) co_await Services().topBarExpAnimation();
    // Set by ResultEnterSkin, OnReplay or OnResultToNextSong. After a gift it may already be true,
    // and the wait ends at once.
    engine::WaitUntil ended{[this] { return resultPageEnd; }};
    co_await ended;
    PlayServices::Call(Services().removeBanner);
    if (Services().resultDoubleRewardPending && Services().resultDoubleRewardPending())
        PlayServices::Call(Services().requestResultDoubleReward);
    // Skipped when another song follows directly.
    if (!isDirectToGameWhileEnterLobby && Services().playTransition) co_await Services().playTransition(0.1f);
}

// Leaves the direct start flag alone, so EnterLobbyRoutine can get as far as choosing a page and
// open the skins.
void MainGamePlayData::ResultEnterSkin() {
    resultPageEnd = true;
    isResultEnterSkin = true;
}

// Names no next song, so the lobby routine falls back on the current one.
void MainGamePlayData::OnReplay() {
    resultPageEnd = true;
    isDirectToGameWhileEnterLobby = true;
}

// A null preferSong is allowed and plays the current song again, through the same fallback.
void MainGamePlayData::OnResultToNextSong(std::shared_ptr<RuntimeSongData> preferSong) {
    resultPageEnd = true;
    isDirectToGameWhileEnterLobby = true;
    perferNextSong = std::move(preferSong);
}

// Sets the values a perfect play would end with, so the result reads as a full combo with 100000
// points, and moves the clock to the end before reporting success.
void MainGamePlayData::CheatFullCombo() {
    score = 100000.f;
    comboCount = hitCount = fullComboCount;
    engine::Log::Info("hit: " + std::to_string(hitCount) + ", full: " + std::to_string(fullComboCount));
    gameTimeCounter = gameEndingTime;
    if (auto* controller = gamePlayController()) controller->SuccessGamePlay();
}
