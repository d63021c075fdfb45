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

void MainGamePlayData::AddCurrency(int amount, const std::string& des) {
    accumlateCurrencyAmount += amount;
    if (addCoinsToStore) addCoinsToStore(amount, des);
}

bool MainGamePlayData::IsFirstDie() { return engine::PlayerPrefs::GetInt(PP_IsFirstDie, 0) == 0; }

void MainGamePlayData::SetIsFirstDie(bool value) { engine::PlayerPrefs::SetInt(PP_IsFirstDie, value ? 0 : 1); }
