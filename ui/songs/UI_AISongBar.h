#pragma once
// The bar of the player's own songs on the workshop page: its loading view while a picked song is prepared.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

class UI_AISongBar : public engine::Cloneable<UI_AISongBar> {
public:
    static constexpr float kCancelDelay = 4.f;

    engine::GameObject* cancelButton = nullptr;
    engine::ui::Text* progressText = nullptr;
    engine::ui::Image* progressBar = nullptr;  // the progress slider's fill
    engine::ui::Text* titleText = nullptr;

    // Shows "WorkshopLoading" unless it is shown, the cancel button after 4 s, and 0.15 as progress.
    void SwitchToLoadingView();
    // Shows "Workshop" and hides the cancel button.
    void SwitchToNormalView();

    // The progress as a percentage with two decimals, and in the slider.
    void OnProgress(float value);
    void OnTitle(const std::string& title);

private:
    engine::Routine ShowCancelLater();
    std::shared_ptr<engine::RoutineHandle> cancelRoutine_;
};
