#pragma once
// Turns the player's song results into a player level: the total experience is the sum of the stored
// scores of all songs; a table of experience per level gives the level and the progress inside it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Event.h"
#include "framework/GameSystem/LifeCycles.h"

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

    engine::Event<> OnPlayerIconLoaded;
    engine::Event<bool> OnPlayerLevelLoaded;

    // The sum of every song's stored score; the song catalogue provides it.
    std::function<std::int64_t()> totalExperience;
    std::int64_t CurrentTotalExp() const { return totalExperience ? totalExperience() : 0; }

    PlayerSystem() = default;
    PlayerSystem(const PlayerSystem& other);

    void Init() override;
    // Keeps the current values as the last ones, then derives level and progress from the total.
    void CalculateLevel(bool instantUpdate);
    std::string FormattedExpString() const;

    // {"playerLevelDesign": [...], "googlePlayPlayerLeaderboardId": "...", "gamecenterPlayerLeaderboardId": "..."}
    void FromJson(const nlohmann::json& fields) override;
};
