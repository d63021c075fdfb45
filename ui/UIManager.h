#pragma once
// The scene life cycle of the UI: small operations that screens, buttons and the game-play data call.
#include <string>

#include "engine/core/Routine.h"
#include "framework/GameSystem/LifeCycles.h"

class AudioController;
class CurrencySystem;
class PlayerSkinData;
class GifManager;

class UIManager : public ZelkorGames::GameSystem::SceneLifeCycle {
public:
    AudioController* audioController = nullptr;  // injected
    PlayerSkinData* playerSkinData = nullptr;    // injected
    GifManager* gifManager = nullptr;            // injected
    CurrencySystem* currencySystem = nullptr;    // injected

    // The text of the last not-enough-currency bubble (the bubble screen shows it).
    std::string lastBubbleText;

    void VisitInjections(engine::Injector& injector) override;
    void Init() override;

    // The not-enough-currency text at the top bar's coins, with the interface failure sound.
    void ShowCurrencyNotEnoughBubble();
    // Plays the page-transition effect.
    void PlayTransition();
    // Plays the transition, then waits `wait` seconds of real time; callers run it to its end.
    engine::Routine PlayTransitionRunner(float wait);
};
