/*
 * Finds a sound by name in one shared map and reads the disk only on a name's first request.
 */
#include "game/audio/GameSounds.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

std::map<std::string, GameSounds::Clip>& GameSounds::Loaded() {
    // Built on the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static std::map<std::string, Clip> loaded;
    return loaded;
}

GameSounds::Clip GameSounds::Get(const std::string& name) {
    auto& loaded = Loaded();
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    Clip clip;
    std::string path = engine::Paths::InAssets("sounds/" + name + ".wav");
    if (!std::filesystem::exists(path)) path = engine::Paths::InAssets("sounds/" + name + ".ogg");
    auto result = engine::audio::AudioClip::Load(path, engine::audio::AudioClipLoadType::DecompressOnLoad);
    if (result) clip = result.clip;
    else engine::Log::Error("The sound " + name + " can't be loaded: " + result.error);
    // A sound that failed stays silent for the run rather than being retried at every use.
    loaded.emplace(name, clip);
    return clip;
}

// Clips still held elsewhere live on, and names that failed are tried again.
void GameSounds::Clear() { Loaded().clear(); }
