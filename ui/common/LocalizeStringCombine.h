#pragma once
// A text made of several terms' translations in a row, rendered again once per language change.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine::ui {
class Text;
}

class LocalizeStringCombine : public engine::Cloneable<LocalizeStringCombine> {
public:
    LocalizeStringCombine() = default;
    LocalizeStringCombine(const LocalizeStringCombine& o)
        : engine::Cloneable<LocalizeStringCombine>(o), needFontMatPrefix(o.needFontMatPrefix), terms(o.terms) {}

    engine::Ref<engine::ui::Text> text;
    bool needFontMatPrefix = true;
    std::vector<std::string> terms;
    std::string lastLanguage;

    // The font prefix (when asked), then each term's translation in the current language, or the term itself
    // when the translation in `language` (the current one when empty) is empty. No closing font tag.
    static std::string Combine(const engine::ui::Text* targetText, const std::vector<std::string>& terms,
                               bool needFontMatPrefix, const std::string& language = "");
    // Renders when the language differs from the one last rendered.
    void Set();

    void Awake() override;
    void OnEnable() override { Set(); }
    void OnDestroy() override { languageChanged_.Disconnect(); }

private:
    engine::Connection languageChanged_;
};
