#pragma once
// The combo display of a play: the combo text, which pops at every change, and the particles whose colour
// follows the combo tier. The play's combo events drive it while it is shown.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "framework/Utility/JuicyText.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"

class MainGamePlayData;

class UI_ComboText : public engine::Cloneable<UI_ComboText>, public ZelkorGames::ViewSystem::IViewElementInjectable {
public:
    UI_ComboText() = default;
    UI_ComboText(const UI_ComboText& o);

    engine::Ref<ZelkorGames::JuicyText> juicyText;
    std::vector<engine::Color> tierColors;
    // Every particle system below the object, collected when it is created.
    std::vector<engine::Ref<engine::ParticleSystem>> allParticles;
    MainGamePlayData* mainGamePlayData = nullptr;  // injected

    // A pop to the text with the animated text's own settings.
    void SetText(const std::string& text);
    // Every particle takes the tier's colour (the tier clamped to the colours); from tier 2 on they play,
    // below they stop.
    void SetAndPlayParticleTier(int tier);
    // The first tier's colour, stopped.
    void StopParticles();

    void VisitInjections(engine::Injector& injector) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Template: "juicyText" (path), "tierColors" (colours).
    void Configure(const nlohmann::json& fields) override;

private:
    ScreenPaths paths_;
    engine::ConnectionList playEvents_;
};
