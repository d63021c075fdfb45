/*
 * Holds the term tables, the current language and the change event in one process-wide state. Load
 * only lists which languages have a file; a lookup goes through TableOf, which reads that
 * language's file the first time and finds it in memory afterwards. A change of language is stored
 * before the event is raised, so listeners that look up terms already get the new texts. Nothing
 * here locks, so the calls belong on one thread.
 */
#include "platform/localization/Localization.h"

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"

namespace platform {
namespace {

using Table = std::map<std::string, std::string>;

// A language stands in `unread` or in `tables`, not in both. One that is in neither has no file,
// or its file could not be read.
struct State {
    std::string folder;
    std::map<std::string, Table> tables;
    // Languages of the folder whose table is not read yet: a table is read when its language is first asked
    // for, so a start reads only the one it shows.
    std::set<std::string> unread;
    std::string language = "en";
    bool loaded = false;
    engine::Event<> onLocalize;
};

// Built at the first call, so it can also be used while other static objects are still being set
// up.
State& S() {
    static State state;
    return state;
}

// The player's choice of language, kept on the device for the next start.
constexpr const char* kLanguageKey = "InterfaceLanguage";

void EnsureLoaded() {
    if (!S().loaded) Localization::Load(engine::Paths::InAssets("terms"));
}

void ReadTable(const std::string& language) {
    auto& s = S();
    const std::filesystem::path file = std::filesystem::path(s.folder) / (language + ".json");
    std::ifstream in(file);
    // With exceptions turned off, a file that is missing or malformed gives a discarded value
    // instead of throwing.
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Error("[Localization] " + file.string() + " is not a JSON object of terms");
        return;
    }
    // The entry is made only after the check, so an unreadable file leaves none and TableOf
    // returns null, while an empty object counts as a table without terms.
    auto& table = s.tables[language];
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) table[key] = value.get<std::string>();
        else engine::Log::Error("[Localization] " + file.string() + ": term " + key + " is not a text");
    }
}

// The language's table, read now when it was not yet; null when there is none (or it is not readable).
const Table* TableOf(const std::string& language) {
    EnsureLoaded();
    auto& s = S();
    if (auto it = s.unread.find(language); it != s.unread.end()) {
        // Taken out before the read, so that a broken file is tried and logged once and not at
        // every lookup.
        s.unread.erase(it);
        ReadTable(language);
    }
    auto t = s.tables.find(language);
    // Map nodes stay in place when other languages are added, so the pointer holds until Load or
    // Reset clears the tables.
    return t == s.tables.end() ? nullptr : &t->second;
}

}  // namespace

bool Localization::Load(const std::string& termsFolder) {
    auto& s = S();
    // Set even if the folder turns out to be empty; otherwise each lookup would search the default
    // folder again.
    s.loaded = true;
    s.folder = termsFolder;
    s.tables.clear();
    s.unread.clear();
    std::error_code ec;
    // With the error code, a missing folder gives an empty range instead of an exception. The file
    // name without its ending is the language: "fr.json" gives "fr".
    for (const auto& entry : std::filesystem::directory_iterator(termsFolder, ec))
        if (entry.path().extension() == ".json") s.unread.insert(entry.path().stem().string());
    if (s.unread.empty()) {
        engine::Log::Error("[Localization] No term tables in " + termsFolder);
        return false;
    }
    return true;
}

void Localization::SetTerms(const std::string& language, std::map<std::string, std::string> terms) {
    // Counting as loaded keeps a later lookup from calling Load, which would clear the terms set
    // here.
    S().loaded = true;
    S().unread.erase(language);
    S().tables[language] = std::move(terms);
}

const std::string& Localization::CurrentLanguage() { return S().language; }

void Localization::UseChosenLanguage() {
    EnsureLoaded();
    const std::string chosen = engine::PlayerPrefs::GetString(kLanguageKey);
    if (chosen.empty() || S().language == chosen) return;
    // Asking for the table reads it, so a broken file is noticed before the language changes.
    if (!TableOf(chosen)) {
        engine::Log::Warning("[Localization] The chosen language " + chosen + " has no table; staying with " + S().language);
        return;
    }
    S().language = chosen;
    S().onLocalize.Invoke();
}

void Localization::SetCurrentLanguage(const std::string& language) {
    // Kept even when the language stays the same, since the stored choice may still name another
    // one. The table is not checked here; without one, lookups give empty text.
    engine::PlayerPrefs::SetString(kLanguageKey, language);
    if (S().language == language) return;
    S().language = language;
    S().onLocalize.Invoke();
}

std::string Localization::GetTranslation(const std::string& term) { return GetTranslation(term, S().language); }

std::string Localization::GetTranslation(const std::string& term, const std::string& language) {
    const Table* table = TableOf(language);
    if (!table) return "";
    auto it = table->find(term);
    return it == table->end() ? "" : it->second;
}

engine::Event<>& Localization::OnLocalize() { return S().onLocalize; }

// Listeners stay connected and are not told, and the choice stored on the device is left alone.
void Localization::Reset() {
    auto& s = S();
    s.tables.clear();
    s.unread.clear();
    s.folder.clear();
    s.language = "en";
    s.loaded = false;
}

}  // namespace platform
