/*
 * Runs a play by counting lobby entries: the first starts the game, and a later one registers a
 * routine that quits the application. In between, the play routine lets playFrames frames pass and
 * reports success to its controller. No input or song takes part in the outcome.
 */
#include "app/HeadlessDemo.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/GameSystem/ApplicationController.h"
#include "game/songs/SongSaveDataManager.h"

void HeadlessDemoGamePlayData::Init() { engine::Log::Info("[Demo] ready"); }

void HeadlessDemoGamePlayData::OnEnterLobby() {
    ++lobbyEntries_;
    engine::Log::Info("[Demo] lobby " + std::to_string(lobbyEntries_));
    if (lobbyEntries_ == 1) {
        applicationController()->StartGame();
        return;
    }
    // The run ends once the song catalogue is complete (or after 10 s of frame time without it).
    auto* songs = applicationController()->GetDataAssetLifeCycle<SongSaveDataManager>();
    // The catalogue is a parameter, not a capture: the coroutine's frame keeps its parameters,
    // while captures would die with this temporary lambda at the first suspension.
    applicationController()->RegistApplicationExecuter(engine::MakeResumable([](SongSaveDataManager* catalogue) -> engine::Routine {
        float waited = 0.f;
        // A null catalogue skips the wait and quits at once.
        while (catalogue && !catalogue->IsInit && waited < 10.f) {
            co_await engine::NextFrame{};
            waited += engine::Time::unscaledDeltaTime();
        }
        if (catalogue && !catalogue->IsInit) engine::Log::Warning("[Demo] the song catalogue did not complete");
        engine::Application::Quit();
    }(songs)));
}

engine::Routine HeadlessDemoGamePlayData::GamePlay() {
    engine::Log::Info("[Demo] play started");
    for (int i = 0; i < playFrames; ++i) co_await engine::NextFrame{};
    gamePlayController()->SuccessGamePlay();
}

void HeadlessDemoGamePlayData::OnGameSuccess() {
    succeeded_ = true;
    engine::Log::Info("[Demo] play succeeded");
}
