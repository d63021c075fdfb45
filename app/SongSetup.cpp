#include "app/SongSetup.h"

#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"
#include "game/songs/SongSaveDataManager.h"

std::unique_ptr<SongSaveDataManager> LoadSongCatalogue() {
    engine::AssetDatabase::RegisterType<SongSaveDataManager>("SongSaveDataManager");
    try {
        auto catalogue = engine::AssetDatabase::LoadResource<SongSaveDataManager>("SongSaveDataManager");
        if (!catalogue) engine::Log::Error("The song catalogue asset is missing");
        return catalogue;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The song catalogue asset is unreadable: ") + e.what());
        return nullptr;
    }
}
