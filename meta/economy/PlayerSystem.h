#pragma once
// Turns the player's song results into a player level: the total experience is the sum of the stored
// scores of all songs; a table of experience per level gives the level and the progress inside it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/ui/Texture2D.h"
#include "framework/GameSystem/LifeCycles.h"

class SongSaveDataManager;

class PlayerSystem : public engine::CloneableAsset<PlayerSystem, ZelkorGames::GameSystem::DataAssetLifeCycle> {
public:
    std::string googlePlayPlayerLeaderboardId;
    std::string gamecenterPlayerLeaderboardId;
    // Entry i is the experience that level i + 1 needs.
    std::vector<int> playerLevelDesign;
    int CurrentLevel = 0;
    std::int64_t CurrentLeftExp = 0;
    int CurrentLevelRequirdExp = 0;
    std::int64_t LastTotalExp = 0;
    int LastLevel = 0;
    std::int64_t LastLeftExp = 0;
    int LastLevelRequirdExp = 0;
    // The picture shown when the social platform gives none (made on first use when the asset names none).
    std::shared_ptr<const engine::ui::Texture2D> defaultPlayerIconTexture;

    engine::Event<> OnPlayerIconLoaded;
    engine::Event<bool> OnPlayerLevelLoaded;

    SongSaveDataManager* songSaveDataManager = nullptr;  // injected

    // The sum of every song's stored score, each cut to a whole number.
    std::int64_t CurrentTotalExp() const;

    PlayerSystem() = default;
    PlayerSystem(const PlayerSystem& other);

    void VisitInjections(engine::Injector& injector) override;
    // Clears the last values and, once the song catalogue is loaded, calculates the level.
    void Init() override;
    // Keeps the current values as the last ones, then derives level and progress from the total.
    void CalculateLevel(bool instantUpdate);
    std::string FormattedExpString() const;
    // Experience inside the level over what the level needs; 0 before the first calculation (nothing needed).
    float CurrentExpRatio() const;
    float LastExpRatio() const;
    const std::string& LeaderboardId() const { return googlePlayPlayerLeaderboardId; }
    // The signed-in player's picture, else the default one.
    std::shared_ptr<const engine::ui::Texture2D> GetPlayerIcon();
    // Fills the table with the default design: 55000, then 7000 more per level, at most 800000, 110 entries.
    void GenerateFakeLevelDesign();

    // {"playerLevelDesign": [...], "googlePlayPlayerLeaderboardId": "...", "gamecenterPlayerLeaderboardId": "..."}
    void FromJson(const nlohmann::json& fields) override;

private:
    engine::Routine FirstCalculation();
};
