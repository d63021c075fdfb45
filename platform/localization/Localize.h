#pragma once
// The localisation library's scene components: a localised text shows the translation of its term in the
// current language on the text of its object, between a term prefix and suffix, with the named parameters of
// a parameters component on the same object filled in ("{[name]}" placeholders); it renders again whenever
// the language changes. A term without translation shows the term itself.
#include <map>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine::ui {
class Text;
}

namespace platform {

class Localize : public engine::Cloneable<Localize> {
public:
    Localize() = default;
    Localize(const Localize& o);

    const std::string& Term() const { return term_; }
    // Renders the new term at once.
    void SetTerm(std::string term);
    std::string termPrefix;
    std::string termSuffix;

    // Raised at the start of every render, before the text is made (listeners may change prefix and suffix).
    engine::Event<> onLocalize;

    // Renders now; returns the text shown.
    const std::string& OnLocalize();
    // What the component shows now.
    const std::string& shownText() const { return shown_; }
    engine::ui::Text* target() const;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    // Editor values: "term", "termPrefix", "termSuffix".
    void Configure(const nlohmann::json& fields) override;

private:
    std::string term_;
    std::string shown_;
    engine::Connection languageChanged_;
    bool rendering_ = false;
};

class LocalizationParamsManager : public engine::Cloneable<LocalizationParamsManager> {
public:
    std::map<std::string, std::string> parameters;

    // With `localize`, the localised text of the same object renders again.
    void SetParameterValue(const std::string& name, const std::string& value, bool localize = true);
    // Empty when the parameter is not set.
    std::string GetParameterValue(const std::string& name) const;
    // Every "{[name]}" of the text whose name has a value, replaced by it.
    static std::string ApplyParameters(std::string text, const std::map<std::string, std::string>& values);
};

}  // namespace platform
