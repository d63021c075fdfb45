/*
 * Builds the opening font tag and keeps it current on a Localize: Awake subscribes and applies it
 * once, and each onLocalize event rebuilds it from the text's present font and material.
 */
#include "ui/common/FontMatCorrector.h"

#include "engine/ui/Image.h"
#include "platform/localization/Localization.h"
#include "platform/localization/Localize.h"

std::string FontMatCorrector::GetPrefix(const engine::ui::Text* text) {
    const std::string font = platform::Localization::GetTranslation("Language/TMPFont");
    std::string material = text ? text->material() : std::string();
    const std::string own = text ? text->font : std::string();
    // An empty name matches at every position, so the loop would not end. Searching on behind the
    // inserted name keeps a new font name that contains the old one from being replaced again.
    if (!own.empty())
        for (auto at = material.find(own); at != std::string::npos; at = material.find(own, at + font.size()))
            material.replace(at, own.size(), font);
    return "<font=\"" + font + "\" material=\"" + material + "\">";
}

void AutoFontMatCorrector::Awake() {
    localize = engine::Ref<platform::Localize>(GetComponent<platform::Localize>());
    text = engine::Ref<engine::ui::Text>(GetComponent<engine::ui::Text>());
    if (auto* t = text.get()) {
        originMatName = t->material();
        originFontName = t->font;
    }
    if (auto* l = localize.get()) localized_ = l->onLocalize.Connect([this] { OnLocalize(); });
    OnLocalize();
}

void AutoFontMatCorrector::OnDestroy() { localized_.Disconnect(); }

void AutoFontMatCorrector::OnLocalize() {
    auto* l = localize.get();
    if (!l) return;
    l->termPrefix = FontMatCorrector::GetPrefix(text.get());
    l->termSuffix = "</font>";
}
