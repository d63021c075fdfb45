#include "ui/play/UI_ComboText.h"

#include <algorithm>

void UI_ComboText::SetText(const std::string& value) {
    if (text) text->SetText(value);
}

void UI_ComboText::SetAndPlayParticleTier(int tier) {
    if (comboParticles.empty()) return;
    bool play = tier >= 2;
    for (auto& p : comboParticles) {
        if (!tierColors.empty())
            p.startColor = tierColors[static_cast<std::size_t>(std::clamp(tier, 0, static_cast<int>(tierColors.size()) - 1))];
        p.playing = play;
    }
}

void UI_ComboText::StopParticles() {
    for (auto& p : comboParticles) {
        if (!tierColors.empty()) p.startColor = tierColors.front();
        p.playing = false;
    }
}
