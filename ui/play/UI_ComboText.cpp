/*
 * Passes a play's combo events on to an animated text and to the particle systems below the
 * object. Awake collects the targets, OnEnable connects to the injected play data and OnDisable
 * disconnects, so events arriving while it is disabled are missed, not caught up.
 */
#include "ui/play/UI_ComboText.h"

#include <algorithm>

#include "engine/core/Injector.h"
#include "game/play/MainGamePlayData.h"

// The particle list, injected data and connections are not copied; a copy gets its own.
UI_ComboText::UI_ComboText(const UI_ComboText& o)
    : engine::Cloneable<UI_ComboText>(o), juicyText(o.juicyText), tierColors(o.tierColors), paths_(o.paths_) {}

void UI_ComboText::VisitInjections(engine::Injector& injector) { injector.Field(mainGamePlayData); }

void UI_ComboText::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"juicyText"});
    screen_fields::Read(fields, "tierColors", tierColors);
}

void UI_ComboText::Awake() {
    paths_.Bind(*this, "juicyText", juicyText);
    allParticles.clear();
    for (auto* p : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) allParticles.emplace_back(p);
}

void UI_ComboText::OnEnable() {
    playEvents_.Clear();
    // A new play starts without the last play's "Miss" or combo.
    if (auto* j = juicyText.get()) j->ClearTextInstant();
    // Without injected data nothing is connected until the next enable.
    if (!mainGamePlayData) return;
    playEvents_ += mainGamePlayData->OnComboTextChanged.Connect([this](const std::string& text) { SetText(text); });
    playEvents_ += mainGamePlayData->OnComboParticles.Connect([this](int tier) {
        if (tier <= 0) StopParticles();
        else SetAndPlayParticleTier(tier);
    });
}

void UI_ComboText::OnDisable() { playEvents_.Clear(); }

void UI_ComboText::SetText(const std::string& text) {
    if (auto* j = juicyText.get()) j->SetTextAnimation(text, false);
}

// With three colours, tier 5 takes index 2 and plays, while tier 1 takes index 1 and stops.
// Without colours the particles keep their own.
void UI_ComboText::SetAndPlayParticleTier(int tier) {
    if (allParticles.empty()) return;
    const bool play = tier >= 2;
    for (auto& ref : allParticles) {
        engine::ParticleSystem* p = ref.get();
        // A particle system may have been destroyed since Awake collected it.
        if (!p) continue;
        if (!tierColors.empty())
            p->startColor = tierColors[static_cast<std::size_t>(std::clamp(tier, 0, static_cast<int>(tierColors.size()) - 1))];
        if (play) p->Play();
        else p->Stop();
    }
}

void UI_ComboText::StopParticles() {
    for (auto& ref : allParticles) {
        engine::ParticleSystem* p = ref.get();
        if (!p) continue;
        if (!tierColors.empty()) p->startColor = tierColors.front();
        p->Stop();
    }
}
