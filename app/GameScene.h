#pragma once
// The start scene of the game: the application controller with its data assets, the scene services (sound,
// settings, tutorial, GIF recorder, UI manager), the play's scene (rider, scenery, level effects, camera,
// scene states), the note and road templates, and the pages.
#include <memory>
#include <vector>

#include "engine/core/DataAsset.h"
#include "game/play/MainGamePlayData.h"

namespace engine {
class World;
class Scene;
}  // namespace engine
class SongSaveDataManager;

struct GameSceneAssets {
    MainGamePlayData play;
    std::unique_ptr<SongSaveDataManager> songs;
    // The meta game's data assets that have an asset file (currencies, player levels, skins...).
    std::vector<std::unique_ptr<engine::DataAsset>> lifeCycles;
};

// Loads the data assets (each missing or unreadable one is logged and left out).
void LoadGameSceneAssets(GameSceneAssets& assets);
// Fills `scene` with the game; the application controller starts when it is built.
void BuildGameScene(engine::World& world, engine::Scene& scene, GameSceneAssets& assets);
