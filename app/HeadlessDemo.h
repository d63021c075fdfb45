#pragma once
// The small game-play data of a headless run without songs: it starts one play from the first lobby,
// plays a few frames, succeeds, and asks the program to end at the next lobby entry.
#include "framework/GameSystem/GamePlayController.h"

class HeadlessDemoGamePlayData
    : public engine::CloneableAsset<HeadlessDemoGamePlayData, ZelkorGames::GameSystem::DataAssetGamePlayData> {
public:
    int playFrames = 30;

    void Init() override;
    void OnChangeGamePlayData_Launch() override {}
    void OnChangeGamePlayData_Retire() override {}
    void OnEnterLobby() override;
    void OnGameValueReset() override {}
    engine::Task<> OnEnterGame() override { return engine::Task<>::CompletedTask(); }
    engine::Routine GamePlay() override;
    void OnLeaveGame() override {}
    void OnGameSuccess() override;
    void OnGameLose() override {}
    engine::Task<> GameResult() override { return engine::Task<>::CompletedTask(); }
    void OnGameEnd() override {}
    void OnGameFaild() override {}
    engine::Task<bool> OnContinueFlow() override { return engine::Task<bool>::FromResult(false); }
    bool IsContinueAvailable() override { return false; }
    void OnContinue() override {}
    void OnGUI() override {}

    int lobbyEntries() const { return lobbyEntries_; }
    bool succeeded() const { return succeeded_; }

private:
    int lobbyEntries_ = 0;
    bool succeeded_ = false;
};
