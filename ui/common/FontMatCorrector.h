#pragma once
// Texts in the current language's font: the prefix names the language's font (the term "Language/TMPFont")
// and the material of the text's style made for that font; AutoFontMatCorrector wraps every translation its
// localised text shows in that prefix and "</font>".
#include <string>

#include "engine/core/GameObject.h"
#include "framework/Utility/SceneSingleton.h"

namespace engine::ui {
class Text;
}
namespace platform {
class Localize;
}

class FontMatCorrector : public ZelkorGames::SceneSingleton<FontMatCorrector> {
public:
    std::string fontTerm = "Language/TMPFont";

    // "<font=\"F\" material=\"M\">": F the language's font, M the text's material named after F instead of the
    // text's own font.
    static std::string GetPrefix(const engine::ui::Text* text);
};

class AutoFontMatCorrector : public engine::Cloneable<AutoFontMatCorrector> {
public:
    AutoFontMatCorrector() = default;
    // A copy finds its own components when it wakes.
    AutoFontMatCorrector(const AutoFontMatCorrector& o) : engine::Cloneable<AutoFontMatCorrector>(o) {}

    engine::Ref<platform::Localize> localize;
    engine::Ref<engine::ui::Text> text;
    std::string originMatName;
    std::string originFontName;

    void Awake() override;
    void OnDestroy() override;
    void OnLocalize();

private:
    engine::Connection localized_;
};
