#pragma once
// The language box inside the settings window: one button per interface language and a close button. A pick
// switches the interface language at once (every localised text follows, and the choice is kept for the next
// start); the box itself stores nothing.
#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElement.h"

namespace platform {
class Localize;
}

class UI_LanguageBox : public engine::Cloneable<UI_LanguageBox> {
public:
    struct Language {
        const char* button;  // the template field of its button
        const char* name;    // what the box asks for
        const char* code;    // the language's code in the term tables
    };
    // In button order.
    static const std::array<Language, 9>& Languages();
    // The code of a language name; empty when the box offers no such language.
    static std::string CodeOf(const std::string& name);

    UI_LanguageBox() = default;
    UI_LanguageBox(const UI_LanguageBox& o) : engine::Cloneable<UI_LanguageBox>(o), paths_(o.paths_) {}

    engine::Ref<engine::ui::Button> leave;
    std::array<engine::Ref<engine::ui::Button>, 9> buttons;
    engine::Ref<platform::Localize> languageLabel;  // optional
    engine::Ref<ZelkorGames::ViewSystem::ViewElement> viewElement;

    // Switches the interface language by name; the label (when there is one) names the current language.
    void SetLanguage(const std::string& language);

    // Template: "leave", the nine language buttons and "languageLabel" as paths.
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Close();

    ScreenPaths paths_;
    engine::ConnectionList clicks_;
};
