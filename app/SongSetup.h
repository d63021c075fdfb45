#pragma once
// The song catalogue of the run, from its configured asset.
#include <memory>
#include <string>

class SongSaveDataManager;

// The configured catalogue (assets/resources/SongSaveDataManager.json), or null (logged) when it is missing
// or unreadable; the game then runs without songs.
std::unique_ptr<SongSaveDataManager> LoadSongCatalogue();

// The song store of the run: the HTTP store when the data folder holds "cloud_storage.json"
// ({"serviceAddress": "...", "bucket": "..."}), else the store over the built-in catalogue in the assets.
void ChooseSongStore(const std::string& dataDir);
