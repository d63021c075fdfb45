/*
 * Keeps one process-wide set of hooks, built on first use, and gives untranslated terms back as
 * they are.
 */
#include "game/songs/SongServices.h"

#include "platform/localization/Localization.h"

SongServices& SongServices::Current() {
    static SongServices services;
    return services;
}

void SongServices::Reset() { Current() = SongServices{}; }

std::string SongTerm(const std::string& term) {
    std::string text = platform::Localization::GetTranslation(term);
    return text.empty() ? term : text;
}
