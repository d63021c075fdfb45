#include "game/play/MainGamePlayData.h"

#include <utility>

#include "engine/core/PlayerPrefs.h"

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

// Being written: the play's flow lands here next.
MainGamePlayData::MainGamePlayData(const MainGamePlayData& other) : CloneableAsset(other) {}
void MainGamePlayData::VisitInjections(engine::Injector& injector) { DataAssetGamePlayData::VisitInjections(injector); }
void MainGamePlayData::Init() {}
void MainGamePlayData::OnEnterLobby() {}
void MainGamePlayData::OnGameValueReset() {}
engine::Task<> MainGamePlayData::OnEnterGame() { return engine::Task<>::CompletedTask(); }
engine::Routine MainGamePlayData::GamePlay() { co_return; }
void MainGamePlayData::OnLeaveGame() {}
void MainGamePlayData::OnGameSuccess() {}
engine::Task<> MainGamePlayData::GameResult() { return engine::Task<>::CompletedTask(); }
void MainGamePlayData::OnGameEnd() {}
void MainGamePlayData::OnGameFaild() {}
engine::Task<bool> MainGamePlayData::OnContinueFlow() { return engine::Task<bool>::FromResult(false); }
bool MainGamePlayData::StartBattle(std::shared_ptr<RuntimeSongData>, bool) { return false; }
void MainGamePlayData::PauseGame() {}
void MainGamePlayData::ResumeGame() {}
void MainGamePlayData::QuitGameToResult() {}
void MainGamePlayData::ForceStepGameTime() {}
float MainGamePlayData::GetLevelNoteProgress(float) const { return 0.f; }
void MainGamePlayData::OnTapHit() {}
bool MainGamePlayData::IsFirstTime() const { return false; }
int MainGamePlayData::PlayerTimes() const { return 0; }
std::string MainGamePlayData::LastNotFinishedSongID() { return "none"; }
void MainGamePlayData::SetLastNotFinishedSongID(const std::string&) {}
void MainGamePlayData::AddScore(float) {}
void MainGamePlayData::AddCombo(NoteRating) {}
void MainGamePlayData::AddHit() {}
void MainGamePlayData::OnNoteMiss(engine::Vector3) {}
void MainGamePlayData::ResetCombo(bool) {}
int MainGamePlayData::GetScore() const { return 0; }
float MainGamePlayData::GetComboRatio(int comboCount, int length) { return comboCount * 5.f / length + 1.f; }
void MainGamePlayData::AddCurrency(int amount, const std::string& des) {
    accumlateCurrencyAmount += amount;
    if (addCoinsToStore) addCoinsToStore(amount, des);
}
bool MainGamePlayData::IsFirstDie() { return engine::PlayerPrefs::GetInt(PP_IsFirstDie, 0) == 0; }
void MainGamePlayData::SetIsFirstDie(bool value) { engine::PlayerPrefs::SetInt(PP_IsFirstDie, value ? 0 : 1); }
void MainGamePlayData::PlayerDied() {}
void MainGamePlayData::ResultEnterSkin() {}
void MainGamePlayData::OnReplay() {}
void MainGamePlayData::OnResultToNextSong(std::shared_ptr<RuntimeSongData>) {}
void MainGamePlayData::CheatFullCombo() {}
void MainGamePlayData::ScreenShotGameResultInfo() {}
void MainGamePlayData::GenerateNotesBehavior(const GameSheet&, float) {}
engine::Routine MainGamePlayData::EnterLobbyRoutine() { co_return; }
engine::Task<> MainGamePlayData::EnterGameTask() { return engine::Task<>::CompletedTask(); }
engine::Routine MainGamePlayData::SpawnRoutine() { co_return; }
engine::Task<bool> MainGamePlayData::ContinueFlowTask() { return engine::Task<bool>::FromResult(false); }
engine::Task<> MainGamePlayData::GameResultTask() { return engine::Task<>::CompletedTask(); }
void MainGamePlayData::SpawnAgent(NoteAgent&) {}
