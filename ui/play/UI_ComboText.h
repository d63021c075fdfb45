#pragma once
// The combo display of a play: the combo text and the particles whose colour follows the combo tier.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "viewsystem/ViewElementLifeCycle.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"

class UI_ComboText : public engine::Cloneable<UI_ComboText>, public ZelkorGames::ViewSystem::IViewElementInjectable {
public:
    // One combo particle system: its start colour and whether it plays.
    struct ComboParticle {
        engine::Color startColor = engine::Color::White();
        bool playing = false;
    };

    engine::ui::Text* text = nullptr;
    std::vector<engine::Color> tierColors;
    std::vector<ComboParticle> comboParticles;

    void SetText(const std::string& value);
    // Colours every particle with the tier's colour (the tier clamped to the list) and plays them from tier 2
    // on, stops them below.
    void SetAndPlayParticleTier(int tier);
    // The first tier's colour, stopped.
    void StopParticles();
};
