/*
 * Adds up the song scores, walks the table of experience per level to find the player's level, and
 * reports the total to a leaderboard. Init starts a routine that waits for the song data and then
 * runs the first calculation; later calls go straight to CalculateLevel. Each accepted calculation
 * moves the current values into the last ones before overwriting them, so a listener can animate
 * from the old state to the new. The player's icon, with a drawn fallback, is served from here
 * too.
 */
#include "meta/economy/PlayerSystem.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "framework/Utility/CoroutineManager.h"
#include "game/songs/SongSaveDataManager.h"
#include "meta/services/SimpleLeaderBoard.h"
#include "platform/social/SocialPlatform.h"

// Copies only what the asset configures. Levels, listeners and the injected song manager start at
// their defaults, so a copy needs its own injection and Init.
PlayerSystem::PlayerSystem(const PlayerSystem& other)
    : CloneableAsset(other),
      googlePlayPlayerLeaderboardId(other.googlePlayPlayerLeaderboardId),
      gamecenterPlayerLeaderboardId(other.gamecenterPlayerLeaderboardId),
      playerLevelDesign(other.playerLevelDesign),
      defaultPlayerIconTexture(other.defaultPlayerIconTexture) {}

void PlayerSystem::VisitInjections(engine::Injector& injector) { injector.Field(songSaveDataManager); }

std::int64_t PlayerSystem::CurrentTotalExp() const {
    std::int64_t total = 0;
    if (!songSaveDataManager) return total;
    // Each score is cut before it is added, so two scores of 0.6 give 0 and not 1. Empty slots are
    // skipped.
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

// The member is read again every frame, so a song manager injected after Init is still picked up.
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
    // Must come before the walk, which overwrites the current values.
    LastLevel = CurrentLevel;
    LastLeftExp = CurrentLeftExp;
    LastLevelRequirdExp = CurrentLevelRequirdExp;

    std::int64_t remaining = total;
    std::size_t index = 0;
    // The body runs at least once, so a total of 0 is level 1 with 0/55000. The strict test keeps
    // a level that is exactly full: 55000 stays level 1 at 55000/55000, and 55001 goes round again
    // to level 2 at 1/62000.
    do {
        // Past the end of the table the last entry repeats, so levels have no upper limit.
        int need = playerLevelDesign[std::min(index, playerLevelDesign.size() - 1)];
        // Taken before the subtraction, so the last pass leaves the experience inside the reached
        // level.
        CurrentLeftExp = remaining;
        CurrentLevelRequirdExp = need;
        remaining -= need;
        ++index;
    } while (remaining > 0);
    CurrentLevel = static_cast<int>(index);
    // Fires once level, progress and last values are all set, so listeners can read any of them.
    OnPlayerLevelLoaded.Invoke(instantUpdate);
    try {
        SimpleLeaderBoard::SubmitScore(total, googlePlayPlayerLeaderboardId);
    } catch (...) {
        // The leaderboard never stops a calculation; its front logs its own result.
    }
}

namespace {
float Ratio(std::int64_t have, int need) { return need > 0 ? static_cast<float>(have) / static_cast<float>(need) : 0.f; }

// A round badge in the game's colours with a rider's head and shoulders.
std::shared_ptr<const engine::ui::Texture2D> MakeDefaultIcon() {
    constexpr int n = 128;
    auto t = std::make_shared<engine::ui::Texture2D>(n, n);
    std::vector<engine::Color> px(static_cast<std::size_t>(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres mapped to -0.5..0.5, with the badge's centre at 0.
            const float fx = (x + 0.5f) / n - 0.5f, fy = (y + 0.5f) / n - 0.5f;
            const float r = std::sqrt(fx * fx + fy * fy);
            const float up = (y + 0.5f) / n;
            engine::Color c{0.18f + 0.35f * up, 0.1f, 0.45f + 0.4f * up, 1.f};
            const float hx = fx, hy = fy - 0.08f;
            if (std::sqrt(hx * hx + hy * hy) < 0.17f) c = {0.38f, 0.98f, 1.f, 1.f};
            // An ellipse centred at fy = -0.42 with half-height 0.26 ends at -0.16, while the head
            // circle ends at 0.08 - 0.17 = -0.09, which leaves a gap for the neck.
            const float sx = fx / 0.34f, sy = (fy + 0.42f) / 0.26f;
            if (sx * sx + sy * sy < 1.f) c = {0.38f, 0.98f, 1.f, 1.f};
            // Comes last so that it also cuts off the shoulders where they leave the round badge.
            if (r > 0.5f) c.a = 0.f;
            px[static_cast<std::size_t>(y) * n + x] = c;
        }
    t->SetPixels(std::move(px));
    t->Apply();
    return t;
}
}  // namespace

float PlayerSystem::CurrentExpRatio() const { return Ratio(CurrentLeftExp, CurrentLevelRequirdExp); }
float PlayerSystem::LastExpRatio() const { return Ratio(LastLeftExp, LastLevelRequirdExp); }

std::shared_ptr<const engine::ui::Texture2D> PlayerSystem::GetPlayerIcon() {
    const auto& user = platform::SocialPlatform::localUser();
    if (user.authenticated && user.image) return user.image;
    // Made once and kept, so later calls return the same texture.
    if (!defaultPlayerIconTexture) defaultPlayerIconTexture = MakeDefaultIcon();
    return defaultPlayerIconTexture;
}

// Entry i is 55000 + 7000 * i until the cap, which holds from entry 107 on.
void PlayerSystem::GenerateFakeLevelDesign() {
    playerLevelDesign.clear();
    int need = 55000;
    for (int i = 0; i < 110; ++i) {
        playerLevelDesign.push_back(need);
        need = std::min(need + 7000, 800000);
    }
}

std::string PlayerSystem::FormattedExpString() const {
    return fmt::format("{}/{}", CurrentLeftExp, CurrentLevelRequirdExp);
}

void PlayerSystem::FromJson(const nlohmann::json& fields) {
    googlePlayPlayerLeaderboardId = fields.value("googlePlayPlayerLeaderboardId", googlePlayPlayerLeaderboardId);
    gamecenterPlayerLeaderboardId = fields.value("gamecenterPlayerLeaderboardId", gamecenterPlayerLeaderboardId);
    // A given list replaces the whole table. Its values are checked in CalculateLevel, not here.
    if (auto it = fields.find("playerLevelDesign"); it != fields.end()) {
        if (!it->is_array()) throw engine::AssetError("PlayerSystem: \"playerLevelDesign\" is not a list");
        playerLevelDesign = it->get<std::vector<int>>();
    }
}
