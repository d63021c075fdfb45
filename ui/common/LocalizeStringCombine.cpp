/*
 * Joins the translations of several terms into one text and redraws it when the language moves on.
 * Awake finds the text component and subscribes to language changes; that signal and enabling both
 * lead to Set, which skips a language it has already rendered and otherwise hands the terms to
 * Combine.
 */
#include "ui/common/LocalizeStringCombine.h"

#include "engine/ui/Image.h"
#include "platform/localization/Localization.h"
#include "ui/common/FontMatCorrector.h"

std::string LocalizeStringCombine::Combine(const engine::ui::Text* targetText, const std::vector<std::string>& terms,
                                           bool needFontMatPrefix, const std::string& language) {
    using platform::Localization;
    std::string out = needFontMatPrefix ? FontMatCorrector::GetPrefix(targetText) : std::string();
    for (const std::string& term : terms) {
        const std::string checked =
            language.empty() ? Localization::GetTranslation(term) : Localization::GetTranslation(term, language);
        // With no language given and terms "A" and "B", where A translates to "x" and B to
        // nothing, the result is the prefix followed by "xB".
        out += checked.empty() ? term : Localization::GetTranslation(term);
    }
    return out;
}

void LocalizeStringCombine::Awake() {
    text = engine::Ref<engine::ui::Text>(GetComponent<engine::ui::Text>());
    languageChanged_ = platform::Localization::OnLocalize().Connect([this] { Set(); });
}

void LocalizeStringCombine::Set() {
    const std::string& current = platform::Localization::CurrentLanguage();
    if (lastLanguage == current) return;
    lastLanguage = current;
    if (auto* t = text.get()) t->SetText(Combine(t, terms, needFontMatPrefix));
}
