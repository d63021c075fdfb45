/*
 * Renders a term onto the text of the same object: look up the translation, fill in the
 * parameters, add prefix and suffix, set the text. Setting a term, enabling the component, a
 * change of language and a changed parameter all lead to the one render method, OnLocalize. The
 * subscription to language changes lasts from Awake to OnDestroy.
 */
#include "platform/localization/Localize.h"

#include <nlohmann/json.hpp>

#include "engine/ui/Image.h"
#include "platform/localization/Localization.h"

namespace platform {

// Only the authored values are copied. Listeners, the shown text and the language connection start
// fresh, since that connection calls back into the object that made it.
Localize::Localize(const Localize& o)
    : engine::Cloneable<Localize>(o), termPrefix(o.termPrefix), termSuffix(o.termSuffix), term_(o.term_) {}

engine::ui::Text* Localize::target() const { return GetComponent<engine::ui::Text>(); }

void Localize::SetTerm(std::string term) {
    term_ = std::move(term);
    OnLocalize();
}

const std::string& Localize::OnLocalize() {
    // A listener may set the term during the event below, which leads back here. The inner call
    // returns the previous text, and the outer one goes on with the new term because it reads
    // `term_` after the event.
    if (rendering_) return shown_;
    rendering_ = true;
    onLocalize.Invoke();
    std::string text = term_.empty() ? std::string() : Localization::GetTranslation(term_);
    if (text.empty()) text = term_;
    // Parameters are filled in before prefix and suffix are added, so placeholders in those two
    // stay as they are.
    if (auto* params = GetComponent<LocalizationParamsManager>())
        text = LocalizationParamsManager::ApplyParameters(std::move(text), params->parameters);
    shown_ = termPrefix + text + termSuffix;
    // Without a text component the result is still kept and returned.
    if (engine::ui::Text* t = target()) t->SetText(shown_);
    rendering_ = false;
    return shown_;
}

void Localize::Awake() {
    languageChanged_ = Localization::OnLocalize().Connect([this] { OnLocalize(); });
}

void Localize::OnEnable() {
    // With an empty term the object keeps the text it already has instead of being overwritten
    // with prefix and suffix.
    if (!term_.empty()) OnLocalize();
}

void Localize::OnDestroy() { languageChanged_.Disconnect(); }

// Fields that are absent or not text keep their present value. Nothing is rendered here.
void Localize::Configure(const nlohmann::json& fields) {
    if (auto it = fields.find("term"); it != fields.end() && it->is_string()) term_ = it->get<std::string>();
    if (auto it = fields.find("termPrefix"); it != fields.end() && it->is_string()) termPrefix = it->get<std::string>();
    if (auto it = fields.find("termSuffix"); it != fields.end() && it->is_string()) termSuffix = it->get<std::string>();
}

void LocalizationParamsManager::SetParameterValue(const std::string& name, const std::string& value, bool localize) {
    parameters[name] = value;
    // To set several parameters with one render, pass false for all but the last.
    if (!localize) return;
    if (auto* l = GetComponent<Localize>()) l->OnLocalize();
}

std::string LocalizationParamsManager::GetParameterValue(const std::string& name) const {
    auto it = parameters.find(name);
    return it == parameters.end() ? std::string() : it->second;
}

// In "Hi {[name]}" the opening is at 3 and the closing at 9, so the name is the 4 characters from
// 5; with name = "Ann" the result is "Hi Ann" and the scan goes on at 11.
std::string LocalizationParamsManager::ApplyParameters(std::string text, const std::map<std::string, std::string>& values) {
    // One pass from left to right: a value that holds a placeholder is not filled again.
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t open = text.find("{[", at);
        if (open == std::string::npos) break;
        std::size_t close = text.find("]}", open + 2);
        // An opening without a closing ends the scan, and the rest is copied unchanged below.
        if (close == std::string::npos) break;
        out.append(text, at, open - at);
        auto it = values.find(text.substr(open + 2, close - open - 2));
        // A name without a value keeps its whole placeholder, brackets included.
        if (it != values.end()) out += it->second;
        else out.append(text, open, close + 2 - open);
        at = close + 2;
    }
    // After a placeholder at the very end, `at` equals the size, which append accepts and adds
    // nothing.
    out.append(text, at, std::string::npos);
    return out;
}

}  // namespace platform
