/*
 * Steps one play through a chain of coroutines: GamePlayControllerCoreLoop clears the old state
 * and returns an executor holding EnterRoutine, which waits for the data's enter task and then
 * awaits PlayRoutine. The routines and the outside callers meet only in the flags: success,
 * failure and quit set them, and PlayRoutine reads them the next time it is stepped. FailFlow runs
 * beside that chain as a task of its own and settles whether a failed play goes on. Exceptions
 * from the data are caught here and logged, so the closing calls still come.
 */
#include "framework/GameSystem/GamePlayController.h"

#include "engine/core/Diagnostics.h"
#include "engine/core/Log.h"
#include "framework/GameSystem/ApplicationController.h"

namespace ZelkorGames::GameSystem {

using engine::Log;

void DataAssetGamePlayData::VisitInjections(engine::Injector& injector) {
    injector.Property<GamePlayController>([this](GamePlayController* c) { SetGamePlayController(c); });
    injector.Property<ApplicationController>([this](ApplicationController* c) { SetApplicationController(c); });
}

void WaitForTaskCompletion::LogFailure(std::exception_ptr error) {
    Log::Error("Awaited task failed, msg:" + engine::DescribeException(error));
}

GamePlayController::GamePlayController(ApplicationController* owner, IGamePlayData* data) : applicationController_(owner) {
    ChangeGamePlayData(data);
}

// The old data is still current while it retires, and the new one is already current while it
// launches. New data stays in place even if its launch throws; null leaves the controller without
// data.
void GamePlayController::ChangeGamePlayData(IGamePlayData* data) {
    if (currentGamePlayData_) Guarded([&] { currentGamePlayData_->OnChangeGamePlayData_Retire(); });
    currentGamePlayData_ = data;
    if (currentGamePlayData_) Guarded([&] { currentGamePlayData_->OnChangeGamePlayData_Launch(); });
}

void GamePlayController::OnEnterLobby() {
    if (currentGamePlayData_) Guarded([&] { currentGamePlayData_->OnEnterLobby(); });
}

void GamePlayController::LogDataFailure() {
    // Dereferencing inside typeid yields the concrete class of the data, not the interface.
    std::string type = currentGamePlayData_ ? engine::TypeName(typeid(*currentGamePlayData_)) : "IGamePlayData";
    Log::Error("Exception in " + type + " , msg:" + engine::DescribeCurrentException());
}

// The result is false only when the call threw. PlayRoutine relies on it to stop stepping a play
// routine that failed.
template <class F>
bool GamePlayController::Guarded(F&& call) {
    try {
        call();
        return true;
    } catch (...) {
        LogDataFailure();
        return false;
    }
}

std::shared_ptr<engine::Executor> GamePlayController::GamePlayControllerCoreLoop(engine::Routine gamePlayUpdate,
                                                                                 engine::Routine unPauseGamePlayUpdate) {
    isPause_ = isContinueing_ = isQuiting_ = isFailed_ = false;
    if (currentGamePlayData_) Guarded([&] { currentGamePlayData_->OnGameValueReset(); });
    // Clearing drops resumables left from the last play. It comes after OnGameValueReset, so
    // anything that call adds to either executor is dropped too.
    gamePlayUpdateExecuter.Clear();
    gamePlayUnpauseUpdateExecuter.Clear();
    gamePlayUpdateExecuter.Add(std::move(gamePlayUpdate));
    gamePlayUnpauseUpdateExecuter.Add(std::move(unPauseGamePlayUpdate));
    auto play = std::make_shared<engine::Executor>();
    play->Add(EnterRoutine());
    return play;
}

engine::Routine GamePlayController::EnterRoutine() {
    // What the play asks to save, from its song's loading on, is written together once it ends (with the
    // result, in the frame that starts it), or after a short while; see PlayerPrefs::SaveHold.
    std::optional<engine::PlayerPrefs::SaveHold> holdSaves(std::in_place);
    // Without data, or when OnEnterGame throws, this task stays empty; the wait reads an empty
    // task as Faulted, so the play takes the quit path below.
    engine::Task<> entering;
    if (currentGamePlayData_) Guarded([&] { entering = currentGamePlayData_->OnEnterGame(); });
    WaitForTaskCompletion wait(entering);
    co_await static_cast<engine::IWait&>(wait);
    if (wait.Outcome() != engine::TaskStatus::Succeeded) {
        // Entering failed: the play ends through the quit path (leave, end), never hanging in the enter step.
        Log::Error("OnEnterGame did not complete; the play is abandoned");
        QuitGamePlay();
    }
    // This overwrites the false set by a quit during entering. The loop in PlayRoutine still isn't
    // entered, because it tests isQuiting_ as well.
    isGaming_ = true;
    co_await PlayRoutine(holdSaves);
}

engine::Routine GamePlayController::PlayRoutine(std::optional<engine::PlayerPrefs::SaveHold>& holdSaves) {
    std::shared_ptr<engine::RoutineResumable> play;
    if (currentGamePlayData_) Guarded([&] { play = engine::MakeResumable(currentGamePlayData_->GamePlay()); });
    if (!play) {
        QuitGamePlay();
        // An empty routine keeps the pointer valid; after the quit above, the loop never resumes
        // it.
        play = engine::MakeResumable(engine::Routine{});
    }
    // A finished routine doesn't end the loop: only the flags do, so the error repeats each step
    // until one changes. isPause_ isn't tested here; a pause holds the play only while its
    // executor isn't stepped.
    while (!isQuiting_ && isGaming_) {
        if (play->IsDone()) {
            Log::Error(
                "gamePlayCoroutine is finished, Remember to call   gamePlayController.SuccessGamePlay(); in the end of "
                "GamePlay IEnumrator");
        } else if (!Guarded([&] { play->Resume(engine::CurrentStep().deltaTime); })) {
            // A play routine that failed can't go on: end the play without a result instead of looping.
            QuitGamePlay();
            break;
        }
        co_await engine::NextFrame{};
    }
    // Released before the result is awaited, since that task may stay open for many frames.
    holdSaves.reset();
    // One copy serves the whole ending, so data changed during the result wait doesn't receive
    // OnGameEnd for a play it didn't run.
    IGamePlayData* data = currentGamePlayData_;
    if (data) Guarded([&] { data->OnLeaveGame(); });
    if (!isQuiting_) {
        if (data) Guarded([&] { isFailed_ ? data->OnGameLose() : data->OnGameSuccess(); });
        engine::Task<> result;
        if (data) Guarded([&] { result = data->GameResult(); });
        WaitForTaskCompletion wait(result);
        co_await static_cast<engine::IWait&>(wait);
    }
    // A quit during the result wait doesn't shorten it; the flag is just cleared here, before
    // OnGameEnd.
    if (isQuiting_) isQuiting_ = false;
    if (data) Guarded([&] { data->OnGameEnd(); });
    isGaming_ = false;
}

void GamePlayController::FailedGamePlay() {
    isFailed_ = true;
    FailFlow();
}

// FailedGamePlay drops the returned task, so failures of the data are caught inside. Here ok ==
// false means only that a continue is on offer.
engine::Task<> GamePlayController::FailFlow() {
    IGamePlayData* data = currentGamePlayData_;
    bool ok = true;
    try {
        isPause_ = true;
        if (data) data->OnGameFaild();
        if (!data || !data->IsContinueAvailable()) {
            isGaming_ = false;
        } else {
            isContinueing_ = true;
            ok = false;
        }
    } catch (...) {
        LogDataFailure();
        ok = true;
        isGaming_ = false;
    }
    if (!ok) {
        // The continue offer; a failure inside it counts as declined so the play ends instead of freezing.
        bool taken = false;
        bool failed = false;
        try {
            taken = co_await data->OnContinueFlow();
        } catch (...) {
            LogDataFailure();
            failed = true;
        }
        if (taken && !failed) {
            try {
                // The failed flag is cleared only after OnContinue returns. If it throws,
                // isFailed_ stays true and the play ends with OnGameLose.
                data->OnContinue();
                isFailed_ = false;
            } catch (...) {
                LogDataFailure();
                taken = false;
            }
        }
        isContinueing_ = false;
        if (!taken) isGaming_ = false;
    }
    isPause_ = false;
}

void GamePlayController::AddToUpdateExecuter(const std::shared_ptr<engine::IResumable>& r) {
    // A resumable already listed isn't added again, so one Remove is enough.
    if (!gamePlayUpdateExecuter.Contains(r)) gamePlayUpdateExecuter.Add(r);
}
void GamePlayController::RemoveFromUpdateExecuter(const std::shared_ptr<engine::IResumable>& r) {
    gamePlayUpdateExecuter.Remove(r);
}
void GamePlayController::AddToUnpauseUpdateExecuter(const std::shared_ptr<engine::IResumable>& r) {
    if (!gamePlayUnpauseUpdateExecuter.Contains(r)) gamePlayUnpauseUpdateExecuter.Add(r);
}
void GamePlayController::RemoveFromUnpauseUpdateExecuter(const std::shared_ptr<engine::IResumable>& r) {
    gamePlayUnpauseUpdateExecuter.Remove(r);
}

}  // namespace ZelkorGames::GameSystem
