#include "ui/UIManager.h"

#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "game/audio/AudioController.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/economy/PlayerSkinData.h"
#include "meta/services/GifManager.h"
#include "platform/localization/Localization.h"

void UIManager::VisitInjections(engine::Injector& injector) {
    injector.Field(audioController);
    injector.Field(playerSkinData);
    injector.Field(gifManager);
    injector.Field(currencySystem);
}

void UIManager::Init() { engine::Log::Info("ApplicationLifyCycle Init"); }

void UIManager::ShowCurrencyNotEnoughBubble() {
    std::string text = platform::Localization::GetTranslation("Purchase/NotEnough");
    const std::string placeholder = "{[currency]}";
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at))
        text.replace(at, placeholder.size(), "<sprite=0>");
    lastBubbleText = text;
    if (audioController) audioController->PlaySFX_UIFail();
}

void UIManager::PlayTransition() {
    // The transition's animation, particles and sound are scene content that the screens bring.
}

engine::Routine UIManager::PlayTransitionRunner(float wait) {
    PlayTransition();
    co_await engine::WaitForSecondsRealtime{wait};
}
