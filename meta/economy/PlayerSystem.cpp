#include "meta/economy/PlayerSystem.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "framework/Utility/CoroutineManager.h"
#include "game/songs/SongSaveDataManager.h"

PlayerSystem::PlayerSystem(const PlayerSystem& other)
    : CloneableAsset(other),
      googlePlayPlayerLeaderboardId(other.googlePlayPlayerLeaderboardId),
      gamecenterPlayerLeaderboardId(other.gamecenterPlayerLeaderboardId),
      playerLevelDesign(other.playerLevelDesign) {}

void PlayerSystem::VisitInjections(engine::Injector& injector) { injector.Field(songSaveDataManager); }

std::int64_t PlayerSystem::CurrentTotalExp() const {
    std::int64_t total = 0;
    if (!songSaveDataManager) return total;
    for (const auto& song : songSaveDataManager->songDatas)
        if (song) total += static_cast<std::int64_t>(song->Score());
    return total;
}

void PlayerSystem::Init() {
    LastTotalExp = 0;
    LastLevel = 0;
    LastLeftExp = 0;
    LastLevelRequirdExp = 0;
    if (auto* runner = ZelkorGames::CoroutineManager::Instance()) runner->StartRoutine(FirstCalculation());
}

engine::Routine PlayerSystem::FirstCalculation() {
    while (!songSaveDataManager || !songSaveDataManager->IsInit) co_await engine::NextFrame{};
    CalculateLevel(true);
}

void PlayerSystem::CalculateLevel(bool instantUpdate) {
    engine::Log::Info("CalculateLevel");
    // A table without entries, or with one that needs nothing, would never end the walk below.
    if (playerLevelDesign.empty() ||
        std::any_of(playerLevelDesign.begin(), playerLevelDesign.end(), [](int need) { return need <= 0; })) {
        engine::Log::Error("PlayerSystem: the level table needs at least one entry, each above 0");
        return;
    }
    std::int64_t total = CurrentTotalExp();
    LastTotalExp = total;
    LastLevel = CurrentLevel;
    LastLeftExp = CurrentLeftExp;
    LastLevelRequirdExp = CurrentLevelRequirdExp;

    std::int64_t remaining = total;
    std::size_t index = 0;
    do {
        int need = playerLevelDesign[std::min(index, playerLevelDesign.size() - 1)];
        CurrentLeftExp = remaining;
        CurrentLevelRequirdExp = need;
        remaining -= need;
        ++index;
    } while (remaining > 0);
    CurrentLevel = static_cast<int>(index);
    OnPlayerLevelLoaded.Invoke(instantUpdate);
}

std::string PlayerSystem::FormattedExpString() const {
    return fmt::format("{}/{}", CurrentLeftExp, CurrentLevelRequirdExp);
}

void PlayerSystem::FromJson(const nlohmann::json& fields) {
    googlePlayPlayerLeaderboardId = fields.value("googlePlayPlayerLeaderboardId", googlePlayPlayerLeaderboardId);
    gamecenterPlayerLeaderboardId = fields.value("gamecenterPlayerLeaderboardId", gamecenterPlayerLeaderboardId);
    if (auto it = fields.find("playerLevelDesign"); it != fields.end()) {
        if (!it->is_array()) throw engine::AssetError("PlayerSystem: \"playerLevelDesign\" is not a list");
        playerLevelDesign = it->get<std::vector<int>>();
    }
}
