/*
 * Offers nine interface languages from one table that ties each button to a name and a code.
 * Configure stores the control paths, Awake resolves them and Start wires the clicks, so the box
 * needs them in that order. A click passes the row's name to SetLanguage, which looks up the code
 * and hands it to the localization layer, and then the box closes.
 */
#include "ui/settings/UI_LanguageBox.h"

#include "engine/core/Log.h"
#include "platform/localization/Localization.h"
#include "platform/localization/Localize.h"

const std::array<UI_LanguageBox::Language, 9>& UI_LanguageBox::Languages() {
    static const std::array<Language, 9> languages{{
        {"eng", "English", "en"},
        {"cht_tw", "Chinese (Traditional)", "zh-TW"},
        {"chs", "Chinese (Simplified)", "zh-CN"},
        {"ja", "Japanese", "ja"},
        {"kr", "Korean", "ko"},
        {"es", "Spanish", "es"},
        {"vi", "Vietnamese", "vi"},
        {"pt", "Portuguese", "pt"},
        {"ru", "Russian", "ru"},
    }};
    return languages;
}

std::string UI_LanguageBox::CodeOf(const std::string& name) {
    // The match is exact: "Korean" gives "ko", while "korean" or the button key "kr" gives an
    // empty string.
    for (const Language& l : Languages())
        if (name == l.name) return l.code;
    return "";
}

void UI_LanguageBox::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"leave", "languageLabel", "eng", "cht_tw", "chs", "ja", "kr", "es", "vi", "pt", "ru"});
}

void UI_LanguageBox::Awake() {
    paths_.Bind(*this, "leave", leave);
    paths_.Bind(*this, "languageLabel", languageLabel);
    // Button i belongs to table row i, and the row's button key must also be in the list Configure
    // reads, so the table, that list and the array size change together.
    for (std::size_t i = 0; i < buttons.size(); ++i) paths_.Bind(*this, Languages()[i].button, buttons[i]);
    viewElement = engine::Ref<ZelkorGames::ViewSystem::ViewElement>(GetComponent<ZelkorGames::ViewSystem::ViewElement>());
}

void UI_LanguageBox::Start() {
    if (auto* b = leave.get()) clicks_ += b->onClick.Connect([this] { Close(); });
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* b = buttons[i].get();
        if (!b) continue;
        const std::string name = Languages()[i].name;
        clicks_ += b->onClick.Connect([this, name] {
            SetLanguage(name);
            Close();
        });
    }
}

void UI_LanguageBox::OnEnable() {
    // The box is shown by activating it: the label names the language in use.
    if (auto* label = languageLabel.get()) label->SetTerm("Language/" + platform::Localization::CurrentLanguage());
}

// The click closures hold this, so they must be disconnected before the box goes away.
void UI_LanguageBox::OnDestroy() { clicks_.Clear(); }

void UI_LanguageBox::SetLanguage(const std::string& language) {
    const std::string code = CodeOf(language);
    if (code.empty()) {
        engine::Log::Warning("[LanguageBox] No such language: " + language);
    } else {
        platform::Localization::SetCurrentLanguage(code);
    }
    // After an unknown name the language is unchanged, and the label is set from the one still in
    // use.
    if (auto* label = languageLabel.get()) label->SetTerm("Language/" + platform::Localization::CurrentLanguage());
}

void UI_LanguageBox::Close() {
    if (auto* element = viewElement.get()) element->OnLeave(false, false);
}
