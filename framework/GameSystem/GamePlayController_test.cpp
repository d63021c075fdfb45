/*
 * Runs the controller inside a real ApplicationController and World, with fake data that writes
 * each call it gets into a journal. The tests advance frames by hand, hold the enter, continue or
 * result task open where needed, and compare the journal with the expected order of calls. Task
 * scheduler, clock and save settings are shared by the whole process, so they are reset around the
 * tests that use them.
 */
#include "framework/GameSystem/GamePlayController.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/testing/FakeGamePlayData.h"

using namespace ZelkorGames::GameSystem;
using testing_support::FakeGamePlayData;
using Strings = std::vector<std::string>;

namespace {

class GamePlayControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::TaskScheduler::Reset();
        ResolveTargetTable::Clear();
        data.journal = &log;
        auto* go = world.CreateGameObject("app");
        // The object stays inactive until gamePlayDatas is filled, so the application starts with
        // the fake data; the controller is fetched only after activation.
        go->SetActive(false);
        app = go->AddComponent<ApplicationController>();
        app->gamePlayDatas = {&data};
        go->SetActive(true);
        gpc = app->GetGamePlayController();
        Frame();
    }
    // Runs before the fixture's members are destroyed, so a flow still waiting on a task is
    // dropped while the data and controller it uses exist.
    void TearDown() override { engine::TaskScheduler::Reset(); }
    void Frame() {
        engine::Time::BeginFrame(0.02f);
        world.Tick();
    }
    // Starts a play and runs the frame of the game entry; the journal then starts empty.
    void Start() {
        app->StartGame();
        log.clear();
        Frame();
    }
    // Empties the journal as it returns it, so each comparison covers only the calls since the
    // last Take or clear.
    Strings Take() { return std::exchange(log, {}); }

    // Declared before data, which keeps a pointer to it, and so destroyed after it.
    Strings log;
    engine::World world;
    FakeGamePlayData data;
    ApplicationController* app = nullptr;
    GamePlayController* gpc = nullptr;
};

}  // namespace

// A quit doesn't cut the enter wait short: the next frame adds nothing to the journal, and leave
// and end follow only once the enter task completes.
TEST_F(GamePlayControllerTest, QuitWhileEnteringEndsWithoutSuccessLoseOrResult) {
    data.enter.emplace();
    data.playFrames = -1;
    Start();
    EXPECT_EQ(Take(), (Strings{"data.OnGameValueReset", "data.OnEnterGame"}));
    gpc->QuitGamePlay();
    Frame();
    EXPECT_TRUE(log.empty());
    data.enter->TrySetResult();
    Frame();
    EXPECT_EQ(Take(), (Strings{"data.OnLeaveGame", "data.OnGameEnd"}));
    EXPECT_FALSE(gpc->isQuiting());
    EXPECT_FALSE(gpc->isGaming());
}

TEST_F(GamePlayControllerTest, FailureWithoutContinueLoses) {
    data.playFrames = -1;
    Start();
    Take();
    gpc->FailedGamePlay();
    // With no continue on offer, FailFlow runs to its end inside FailedGamePlay: the pause is set
    // and lifted again before any frame passes.
    EXPECT_EQ(Take(), (Strings{"data.OnGameFaild"}));
    EXPECT_TRUE(gpc->isFailed());
    EXPECT_FALSE(gpc->isPause());
    Frame();
    EXPECT_EQ(Take(), (Strings{"data.OnLeaveGame", "data.OnGameLose", "data.GameResult", "data.OnGameEnd"}));
}

TEST_F(GamePlayControllerTest, TakenContinueFreezesThePlayThenGoesOnToSuccess) {
    data.playFrames = 3;
    data.continueAvailable = true;
    data.continueOffer.emplace();
    Start();
    Take();
    gpc->FailedGamePlay();
    EXPECT_TRUE(gpc->isPause());
    EXPECT_TRUE(gpc->isContinueing());
    Frame();
    Frame();
    EXPECT_EQ(app->CurrentGameState(), ApplicationController::GameState::Pause);
    // Two frames passed, yet the journal holds only the calls made by FailedGamePlay itself.
    EXPECT_EQ(Take(), (Strings{"data.OnGameFaild", "data.OnContinueFlow"}));  // frozen
    data.continueOffer->TrySetResult(true);
    Frame();  // the task scheduler finishes the flow first in the frame
    EXPECT_FALSE(gpc->isFailed());
    EXPECT_FALSE(gpc->isPause());
    for (int i = 0; i < 4; ++i) Frame();
    Strings got = Take();
    EXPECT_EQ(got.front(), "data.OnContinue");
    // Success instead of lose shows that the taken continue cleared isFailed_.
    EXPECT_NE(std::find(got.begin(), got.end(), "data.OnGameSuccess"), got.end());
}

// SuccessGamePlay clears isGaming_ but not isFailed_, and the open offer keeps the play paused.
// Once the offer is declined the play resumes, leaves the loop and picks OnGameLose.
TEST_F(GamePlayControllerTest, SuccessWhileContinueOfferIsOpenEndsAsLoseWhenDeclined) {
    data.playFrames = -1;
    data.continueAvailable = true;
    data.continueOffer.emplace();
    Start();
    gpc->FailedGamePlay();
    gpc->SuccessGamePlay();
    Frame();
    Take();
    data.continueOffer->TrySetResult(false);
    Frame();
    EXPECT_EQ(Take(), (Strings{"data.OnLeaveGame", "data.OnGameLose", "data.GameResult", "data.OnGameEnd"}));
}

TEST_F(GamePlayControllerTest, WhatAPlayAsksToSaveIsWrittenAtTheEndOfTheFrameThatEndsIt) {
    auto backend = std::make_unique<engine::MemoryPlayerPrefsBackend>();
    // PlayerPrefs takes ownership of the backend, so this pointer is good only until the Batching
    // destructor installs another.
    auto* stored = backend.get();
    engine::PlayerPrefs::SetBackend(std::move(backend));
    // A destructor restores the shared settings however the test body is left.
    struct Batching {
        Batching() { engine::PlayerPrefs::SetFrameBatching(true, 3600.0); }
        ~Batching() {
            engine::PlayerPrefs::SetFrameBatching(false);
            engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPlayerPrefsBackend>());
        }
    } batching;
    data.playFrames = -1;
    data.enter.emplace();
    Start();
    engine::PlayerPrefs::SetInt("coins", 1);  // while the song loads
    engine::PlayerPrefs::SaveSoon();
    engine::PlayerPrefs::EndFrame();
    // The enter task completes here, so the first pass of the loop below also covers the step from
    // entering to playing; the hold on saves must span both.
    data.enter->TrySetResult();
    for (int coins = 2; coins <= 3; ++coins) {
        engine::PlayerPrefs::SetInt("coins", coins);
        engine::PlayerPrefs::SaveSoon();
        Frame();
        engine::PlayerPrefs::EndFrame();
    }
    // Three saves were asked for, with coins at 1, 2 and 3, and none has been written.
    EXPECT_EQ(stored->WriteCount(), 0);
    gpc->SuccessGamePlay();
    Frame();
    EXPECT_EQ(Take().back(), "data.OnGameEnd");
    engine::PlayerPrefs::EndFrame();
    // The ending frame released the hold, and EndFrame then wrote once, with the last value, 3.
    EXPECT_EQ(stored->WriteCount(), 1);
    EXPECT_EQ(stored->Stored().at("coins").value.intValue, 3);

    // Out of a play a save waits only for the end of its frame.
    engine::PlayerPrefs::SetInt("coins", 4);
    engine::PlayerPrefs::SaveSoon();
    engine::PlayerPrefs::EndFrame();
    EXPECT_EQ(stored->WriteCount(), 2);
}

TEST_F(GamePlayControllerTest, FaultedOrCanceledTasksReleaseTheirWaits) {
    engine::LogCapture capture;
    data.enter.emplace();
    data.playFrames = -1;
    Start();
    data.enter->TrySetException(std::make_exception_ptr(std::runtime_error("no song")));
    Frame();
    // Start's calls are included because nothing took the journal in between. Lose, success and
    // result are absent: a failed enter ends as a quit.
    EXPECT_EQ(Take(), (Strings{"data.OnGameValueReset", "data.OnEnterGame", "data.OnLeaveGame", "data.OnGameEnd"}));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "no song"));
    Frame();  // back in the lobby
    EXPECT_EQ(app->CurrentApplicationState(), ApplicationController::ApplicationState::Lobby);

    data.enter.reset();
    data.playFrames = 0;
    data.result.emplace();
    Start();
    Frame();
    // A canceled task carries the play past the result wait just as a completed one does.
    data.result->TrySetCanceled();
    Frame();
    Strings got = Take();
    EXPECT_EQ(got.back(), "data.OnGameEnd");
}

TEST_F(GamePlayControllerTest, FailingDataCallIsLoggedAndThePlayStillEnds) {
    engine::LogCapture capture;
    data.playFrames = 0;
    data.throwInLeave = true;
    Start();
    Frame();
    Strings got = Take();
    EXPECT_EQ(got.back(), "data.OnGameEnd");
    // The text is the one LogDataFailure builds, with the concrete type of the fake; the space
    // before the comma belongs to it.
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                                 "Exception in testing_support::FakeGamePlayData , msg:std::runtime_error: leave failed"));
}

TEST_F(GamePlayControllerTest, PauseStopsTheGamePlayExecutorButNotTheUnpausedOne) {
    data.playFrames = -1;
    int paused = 0, unpaused = 0;
    // The coroutine keeps a reference to the counter it is given, so both counters must outlive
    // every step. The lambda captures nothing, so the routine doesn't depend on the closure.
    auto counter = [](int& n) -> engine::Routine {
        for (;;) {
            ++n;
            co_await engine::NextFrame{};
        }
    };
    // Must come before the two adds, because starting a play clears both executors.
    Start();
    gpc->AddToUpdateExecuter(engine::MakeResumable(counter(paused)));
    gpc->AddToUnpauseUpdateExecuter(engine::MakeResumable(counter(unpaused)));
    gpc->EnterPause();
    Take();
    Frame();
    Frame();
    // The pause began before the first step, so this counter never ran, while the other counted
    // both frames. One frame after ResumePause brings it to 1.
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(unpaused, 2);
    EXPECT_TRUE(log.empty());
    gpc->ResumePause();
    Frame();
    EXPECT_EQ(paused, 1);
}
