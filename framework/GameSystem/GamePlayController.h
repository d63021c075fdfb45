#pragma once
// Runs one play of a song at a time against the game-play data: its flags, its two per-frame executors and
// the fixed sequence reset, enter, play, leave, success or lose, result, end, with the fail-and-continue flow.
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/DataAsset.h"
#include "engine/core/Injector.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"

namespace ZelkorGames::GameSystem {

class ApplicationController;
class GamePlayController;

// The game's rules of a play.
class IGamePlayData {
public:
    virtual ~IGamePlayData() = default;
    virtual GamePlayController* gamePlayController() const = 0;
    virtual void SetGamePlayController(GamePlayController* controller) = 0;
    virtual ApplicationController* applicationController() const = 0;
    virtual void SetApplicationController(ApplicationController* controller) = 0;
    virtual void Init() = 0;
    virtual void OnChangeGamePlayData_Launch() = 0;
    virtual void OnChangeGamePlayData_Retire() = 0;
    virtual void OnEnterLobby() = 0;
    virtual void OnGameValueReset() = 0;
    virtual engine::Task<> OnEnterGame() = 0;
    virtual engine::Routine GamePlay() = 0;
    virtual void OnLeaveGame() = 0;
    virtual void OnGameSuccess() = 0;
    virtual void OnGameLose() = 0;
    virtual engine::Task<> GameResult() = 0;
    virtual void OnGameEnd() = 0;
    virtual void OnGameFaild() = 0;
    virtual engine::Task<bool> OnContinueFlow() = 0;
    virtual bool IsContinueAvailable() = 0;
    virtual void OnContinue() = 0;
    virtual void OnGUI() = 0;
};

// The data-asset base of game-play data; the start-up fills its two controller references.
class DataAssetGamePlayData : public engine::DataAsset, public IGamePlayData {
public:
    GamePlayController* gamePlayController() const override { return gamePlayController_; }
    void SetGamePlayController(GamePlayController* c) override { gamePlayController_ = c; }
    ApplicationController* applicationController() const override { return applicationController_; }
    void SetApplicationController(ApplicationController* c) override { applicationController_ = c; }

    void VisitInjections(engine::Injector& injector) override;

    void OnChangeGamePlayData_Launch() override = 0;
    void OnChangeGamePlayData_Retire() override = 0;

private:
    GamePlayController* gamePlayController_ = nullptr;
    ApplicationController* applicationController_ = nullptr;
};

// Holds a step sequence until the task completes. A failed or canceled task also releases the wait
// (its failure is logged), so a play never hangs on it. The wait polls the task it holds: nothing the task
// owns points back at the wait, so a play stopped mid-step frees both.
class WaitForTaskCompletion : public engine::IWait {
public:
    template <class T>
    explicit WaitForTaskCompletion(const engine::Task<T>& task)
        : status_([task] { return task.Valid() ? task.Status() : engine::TaskStatus::Faulted; }),
          error_([task] { return task.Valid() ? task.Error() : nullptr; }) {
        Poll();
    }
    bool isRunning() {
        Poll();
        return outcome_ == engine::TaskStatus::Pending;
    }
    bool KeepWaiting() override { return isRunning(); }
    // How the task ended (Pending while it runs).
    engine::TaskStatus Outcome() {
        Poll();
        return outcome_;
    }

private:
    void Poll() {
        if (outcome_ != engine::TaskStatus::Pending) return;
        outcome_ = status_();
        if (outcome_ == engine::TaskStatus::Faulted)
            if (auto e = error_()) LogFailure(e);
        if (outcome_ != engine::TaskStatus::Pending) {
            status_ = nullptr;
            error_ = nullptr;
        }
    }
    static void LogFailure(std::exception_ptr error);
    std::function<engine::TaskStatus()> status_;
    std::function<std::exception_ptr()> error_;
    engine::TaskStatus outcome_ = engine::TaskStatus::Pending;
};

class GamePlayController : public engine::Object {
public:
    GamePlayController(ApplicationController* owner, IGamePlayData* data);

    void ChangeGamePlayData(IGamePlayData* data);
    IGamePlayData* GetGamePlayData() const { return currentGamePlayData_; }
    template <class T>
    T* GetGamePlayData() const {
        return dynamic_cast<T*>(currentGamePlayData_);
    }
    void Init() {}
    void OnEnterLobby();

    // Starts a play; the returned executor runs it and reports finished when the play has ended.
    std::shared_ptr<engine::Executor> GamePlayControllerCoreLoop(engine::Routine gamePlayUpdate,
                                                                 engine::Routine unPauseGamePlayUpdate);

    void SuccessGamePlay() { isGaming_ = false; }
    void FailedGamePlay();
    void QuitGamePlay() {
        isQuiting_ = true;
        isGaming_ = false;
    }
    void EnterPause() { isPause_ = true; }
    void ResumePause() { isPause_ = false; }

    void AddToUpdateExecuter(const std::shared_ptr<engine::IResumable>& r);
    void RemoveFromUpdateExecuter(const std::shared_ptr<engine::IResumable>& r);
    void AddToUnpauseUpdateExecuter(const std::shared_ptr<engine::IResumable>& r);
    void RemoveFromUnpauseUpdateExecuter(const std::shared_ptr<engine::IResumable>& r);

    bool isGaming() const { return isGaming_; }
    bool isPause() const { return isPause_; }
    bool isContinueing() const { return isContinueing_; }
    bool isQuiting() const { return isQuiting_; }
    bool isFailed() const { return isFailed_; }

    engine::Executor gamePlayUpdateExecuter;
    engine::Executor gamePlayUnpauseUpdateExecuter;

private:
    engine::Routine EnterRoutine();
    // Ends the hold on saves once the play is over.
    engine::Routine PlayRoutine(std::optional<engine::PlayerPrefs::SaveHold>& holdSaves);
    engine::Task<> FailFlow();
    // Runs one call of the data; a failure is logged like a life cycle's and the flow goes on.
    template <class F>
    bool Guarded(F&& call);
    void LogDataFailure();

    IGamePlayData* currentGamePlayData_ = nullptr;
    ApplicationController* applicationController_ = nullptr;
    bool isGaming_ = false;
    bool isPause_ = false;
    bool isContinueing_ = false;
    bool isQuiting_ = false;
    bool isFailed_ = false;
};

}  // namespace ZelkorGames::GameSystem
