#pragma once
// For the tests that run a real play in this process and draw it offscreen.
#include <memory>
#include <string>
#include <vector>

#include "app/RenderSetup.h"
#include "framework/GameSystem/ApplicationController.h"
#include "game/play/MainGamePlayData.h"

namespace app_testing {

// An offscreen renderer of width × height, kept to the end of the process: ending the GL context would unload
// the driver before the leak check, which then can't tell the driver's allocations from ours. Null, with the
// reason in `error`, where no GL is to be had.
inline RenderSetup* OpenOffscreenToTheEnd(int width, int height, std::string& error) {
    RenderSettings render;
    render.mode = RenderSettings::Mode::Offscreen;
    render.width = width;
    render.height = height;
    auto opened = RenderSetup::Open(render, error);
    if (!opened) return nullptr;
    static auto* kept = new std::vector<std::unique_ptr<RenderSetup>>;
    kept->push_back(std::move(opened));
    return kept->back().get();
}

// The running game's play data (null until the game scene is up).
inline MainGamePlayData* Play() {
    auto* app = ZelkorGames::GameSystem::ApplicationController::Instance;
    return app ? app->GetGameplayData<MainGamePlayData>() : nullptr;
}

}  // namespace app_testing
