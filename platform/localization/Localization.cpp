#include "platform/localization/Localization.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"

namespace platform {
namespace {

struct State {
    std::map<std::string, std::map<std::string, std::string>> tables;
    std::string language = "en";
    bool loaded = false;
    engine::Event<> onLocalize;
};

State& S() {
    static State state;
    return state;
}

// The player's choice of language, kept on the device for the next start.
constexpr const char* kLanguageKey = "InterfaceLanguage";

void EnsureLoaded() {
    if (!S().loaded) Localization::Load(engine::Paths::InAssets("terms"));
}

}  // namespace

bool Localization::Load(const std::string& termsFolder) {
    auto& s = S();
    s.loaded = true;
    s.tables.clear();
    std::error_code ec;
    bool ok = true;
    for (const auto& entry : std::filesystem::directory_iterator(termsFolder, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        auto json = nlohmann::json::parse(in, nullptr, false);
        if (json.is_discarded() || !json.is_object()) {
            engine::Log::Error("[Localization] " + entry.path().string() + " is not a JSON object of terms");
            ok = false;
            continue;
        }
        auto& table = s.tables[entry.path().stem().string()];
        for (const auto& [key, value] : json.items()) {
            if (value.is_string()) table[key] = value.get<std::string>();
            else engine::Log::Error("[Localization] " + entry.path().string() + ": term " + key + " is not a text");
        }
    }
    if (s.tables.empty()) {
        engine::Log::Error("[Localization] No term tables in " + termsFolder);
        return false;
    }
    return ok;
}

void Localization::SetTerms(const std::string& language, std::map<std::string, std::string> terms) {
    S().loaded = true;
    S().tables[language] = std::move(terms);
}

const std::string& Localization::CurrentLanguage() { return S().language; }

void Localization::UseChosenLanguage() {
    EnsureLoaded();
    const std::string chosen = engine::PlayerPrefs::GetString(kLanguageKey);
    if (chosen.empty() || S().language == chosen) return;
    if (!S().tables.count(chosen)) {
        engine::Log::Warning("[Localization] The chosen language " + chosen + " has no table; staying with " + S().language);
        return;
    }
    S().language = chosen;
    S().onLocalize.Invoke();
}

void Localization::SetCurrentLanguage(const std::string& language) {
    engine::PlayerPrefs::SetString(kLanguageKey, language);
    if (S().language == language) return;
    S().language = language;
    S().onLocalize.Invoke();
}

std::string Localization::GetTranslation(const std::string& term) { return GetTranslation(term, S().language); }

std::string Localization::GetTranslation(const std::string& term, const std::string& language) {
    EnsureLoaded();
    auto& tables = S().tables;
    auto t = tables.find(language);
    if (t == tables.end()) return "";
    auto it = t->second.find(term);
    return it == t->second.end() ? "" : it->second;
}

engine::Event<>& Localization::OnLocalize() { return S().onLocalize; }

void Localization::Reset() {
    auto& s = S();
    s.tables.clear();
    s.language = "en";
    s.loaded = false;
}

}  // namespace platform
