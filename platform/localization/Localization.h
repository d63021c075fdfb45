#pragma once
// Stand-in for the localisation library: term lookup in the current or a given language. The term tables are
// JSON files "<language>.json" in the terms folder of the assets, each an object of term key to text.
#include <map>
#include <string>

#include "engine/core/Event.h"

namespace platform {

class Localization {
public:
    // Takes the tables of the folder, replacing what was loaded. Each is read when its language is first
    // asked for: a table that is not a JSON object is then logged and counts as missing, a term that is not
    // a text is logged and left out. False (logged) when the folder has none.
    static bool Load(const std::string& termsFolder);
    // Replaces one language's table (tests, tools).
    static void SetTerms(const std::string& language, std::map<std::string, std::string> terms);

    static const std::string& CurrentLanguage();
    // Goes to the language chosen last (start-up); nothing when none was chosen or its table is gone.
    static void UseChosenLanguage();
    // Keeps the choice for the next start; raises OnLocalize when the language changes.
    static void SetCurrentLanguage(const std::string& language);

    // The text of the term in the current language; empty when it has none. Before any Load, the tables of
    // the assets' "terms" folder are read.
    static std::string GetTranslation(const std::string& term);
    static std::string GetTranslation(const std::string& term, const std::string& language);

    static engine::Event<>& OnLocalize();
    // Forgets every table and goes back to English.
    static void Reset();
};

}  // namespace platform
