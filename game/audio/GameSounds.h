#pragma once
// The game's own sound effects and lobby music, made by tools/sfxsynth into assets/sounds: loaded once by name
// and shared, so every user of a sound holds the same clip (and the low-latency output converts it once).
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

class GameSounds {
public:
    using Clip = std::shared_ptr<engine::audio::AudioClip>;

    // The clip of assets/sounds/<name>.wav (or .ogg); null, with one logged error, when it can't be read.
    static Clip Get(const std::string& name);
    // Forgets the loaded clips (a test that changes the assets folder).
    static void Clear();

private:
    static std::map<std::string, Clip>& Loaded();
};
