#pragma once
// The bar at the top of the lobby pages. Here: its level and experience display, and the experience
// animation after a play.
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "viewsystem/ViewElementLifeCycle.h"

class MainGamePlayData;
class PlayerSystem;

class UI_TopBar : public engine::Cloneable<UI_TopBar>, public ZelkorGames::ViewSystem::IViewElementInjectable {
public:
    PlayerSystem* playerSystem = nullptr;          // injected
    MainGamePlayData* mainGamePlayData = nullptr;  // injected
    engine::ui::Image* expSliderbar = nullptr;     // the experience bar's fill
    engine::ui::Text* expText = nullptr;
    engine::ui::Text* levelText = nullptr;
    // Length of each experience tween, seconds.
    float duration = 0.8f;

    // None when the last play was quit; else the experience animation, started on the shared routine runner
    // so that it outlives page changes.
    std::shared_ptr<engine::RoutineHandle> UpdateExpAnimation();

private:
    // From the values before the play to the current ones.
    engine::Routine UpdateExpToCurrent();
    void ShowLevel(int level);
    void ShowExp(float ratio, std::int64_t exp, int required);
};
