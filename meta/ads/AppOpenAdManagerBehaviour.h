#pragma once
// The app-open ad shown while the game loads at start.
#include <memory>

#include "framework/Utility/SceneSingleton.h"

class AppOpenAdManagerBehaviour : public ZelkorGames::SceneSingleton<AppOpenAdManagerBehaviour> {
public:
    // The global-timer stamp at which the current foreground period began.
    static inline double AppTime = 0.0;
    // The running ad poll, or none.
    std::shared_ptr<engine::RoutineHandle> tryShowAdCoroutine;

    // Stops the poll that waits to show an app-open ad, if one runs.
    void StopTryShowAdOnceAdIsAvailable();
};
