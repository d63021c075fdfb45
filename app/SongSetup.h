#pragma once
// The song catalogue of the run, from its configured asset.
#include <memory>

class SongSaveDataManager;

// The configured catalogue (assets/resources/SongSaveDataManager.json), or null (logged) when it is missing
// or unreadable; the game then runs without songs.
std::unique_ptr<SongSaveDataManager> LoadSongCatalogue();
