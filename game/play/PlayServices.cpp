/*
 * Keeps one shared set of hooks; Reset empties it in place.
 */
#include "game/play/PlayServices.h"

PlayServices& PlayServices::Current() {
    static PlayServices services;
    return services;
}

void PlayServices::Reset() { Current() = PlayServices{}; }
