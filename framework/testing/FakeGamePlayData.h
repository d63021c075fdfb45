#pragma once
// A game-play data that writes every call into a journal and whose awaited steps tests complete by hand.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "framework/GameSystem/GamePlayController.h"

namespace testing_support {

// Stands in for real game-play data when a controller is tested. Each lifecycle callback notes its
// name in the journal, so a test can compare the order of calls. The public fields decide how the
// steps behave: when awaited steps finish, how long play lasts, whether a continue is offered and
// whether leaving throws. IsContinueAvailable and OnGUI write no journal entry.
class FakeGamePlayData : public engine::CloneableAsset<FakeGamePlayData, ZelkorGames::GameSystem::DataAssetGamePlayData> {
public:
    // Not owned: it must outlive this object's calls, and null turns the recording off.
    std::vector<std::string>* journal = nullptr;
    // Unset: the step completes at once.
    std::optional<engine::TaskCompletionSource<>> enter, result;
    // Unset, the continue flow completes at once with false; continueAvailable is a separate
    // answer and does not affect it.
    std::optional<engine::TaskCompletionSource<bool>> continueOffer;
    bool continueAvailable = false;
    int playFrames = 0;         // frames of GamePlay before it calls SuccessGamePlay (negative: never)
    bool throwInLeave = false;

    void Note(const std::string& s) {
        if (journal) journal->push_back(s);
    }
    void Init() override { Note("data.Init"); }
    void OnChangeGamePlayData_Launch() override { Note("data.Launch"); }
    void OnChangeGamePlayData_Retire() override { Note("data.Retire"); }
    void OnEnterLobby() override { Note("data.OnEnterLobby"); }
    void OnGameValueReset() override { Note("data.OnGameValueReset"); }
    engine::Task<> OnEnterGame() override {
        Note("data.OnEnterGame");
        return enter ? enter->GetTask() : engine::Task<>::CompletedTask();
    }
    engine::Routine GamePlay() override {
        // With playFrames 2 the journal gets data.GamePlay in two successive frames, then
        // data.GamePlay.end on the next resume. With 0 the loop is skipped and success is reported
        // without waiting for a frame.
        for (int i = 0; playFrames < 0 || i < playFrames; ++i) {
            Note("data.GamePlay");
            co_await engine::NextFrame{};
        }
        Note("data.GamePlay.end");
        gamePlayController()->SuccessGamePlay();
    }
    void OnLeaveGame() override {
        Note("data.OnLeaveGame");
        // Thrown after the note, so the journal shows the call even when it fails.
        if (throwInLeave) throw std::runtime_error("leave failed");
    }
    void OnGameSuccess() override { Note("data.OnGameSuccess"); }
    void OnGameLose() override { Note("data.OnGameLose"); }
    engine::Task<> GameResult() override {
        Note("data.GameResult");
        return result ? result->GetTask() : engine::Task<>::CompletedTask();
    }
    void OnGameEnd() override { Note("data.OnGameEnd"); }
    void OnGameFaild() override { Note("data.OnGameFaild"); }
    engine::Task<bool> OnContinueFlow() override {
        Note("data.OnContinueFlow");
        return continueOffer ? continueOffer->GetTask() : engine::Task<bool>::FromResult(false);
    }
    bool IsContinueAvailable() override { return continueAvailable; }
    void OnContinue() override { Note("data.OnContinue"); }
    int guiPasses = 0;
    void OnGUI() override { ++guiPasses; }
};

}  // namespace testing_support
