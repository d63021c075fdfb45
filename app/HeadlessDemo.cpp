#include "app/HeadlessDemo.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "framework/GameSystem/ApplicationController.h"

void HeadlessDemoGamePlayData::Init() { engine::Log::Info("[Demo] ready"); }

void HeadlessDemoGamePlayData::OnEnterLobby() {
    ++lobbyEntries_;
    engine::Log::Info("[Demo] lobby " + std::to_string(lobbyEntries_));
    if (lobbyEntries_ == 1) applicationController()->StartGame();
    else engine::Application::Quit();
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
