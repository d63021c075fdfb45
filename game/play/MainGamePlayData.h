#pragma once
// The game's rules of a play of a song. What is here so far: the values that the play shares with the
// screens, the record of the last result, the first-death flag and the play's coin account.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/sheets/GameSheet.h"

class RuntimeSongData;

class MainGamePlayData {
public:
    static constexpr const char* PP_IsFirstDie = "IsFirstDie";

    // A kind of currency (by its number; Coin is 1) and an amount.
    struct ResultCurrency {
        int type = 1;
        int amount = 0;
    };

    // What one finished play gives the result page.
    struct GameResultInfo {
        bool isSongFirstPlay = false;
        float hitRate = 0.f;
        NormalNoteData killNote;
        float playTimeCompleteProgress = 0.f;
        ResultCurrency currency;
        std::shared_ptr<RuntimeSongData> songData;
        bool isFullCombo = false;
        int score = 0;

        GameResultInfo() = default;
        GameResultInfo(std::shared_ptr<RuntimeSongData> songData, bool isFullCombo, float hitRate,
                       float playTimeCompleteProgress, int score, NormalNoteData killNote, ResultCurrency currency,
                       bool isSongFirstPlay);
    };

    // The song being played, and the one the lobby should start next.
    static inline std::shared_ptr<RuntimeSongData> currentSongData;
    static inline std::shared_ptr<RuntimeSongData> perferNextSong;
    // Past the play's preparation: notes and roads act only while it is set.
    static inline bool isGameReady = false;
    // The continue page's answer; empty until the player has answered.
    static inline std::optional<bool> isContinueResult;
    static inline bool isLastGameHighScore = false;

    // The currency store lives above this layer, so start-up hands over how coins reach it.
    static inline std::function<void(int amount, const std::string& des)> addCoinsToStore;

    GameResultInfo LastGameResultInfo;
    // Coins earned in this play.
    int accumlateCurrencyAmount = 0;
    // The last play was left through the pause page.
    bool isQuit = false;

    // Adds coins to this play's total and to the currency store.
    void AddCurrency(int amount, const std::string& des);

    // True until the player's first continue offer (stored "IsFirstDie" is 0).
    static bool IsFirstDie();
    static void SetIsFirstDie(bool value);
};
