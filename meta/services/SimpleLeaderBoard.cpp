#include "meta/services/SimpleLeaderBoard.h"

#include "engine/core/Log.h"
#include "meta/services/ServiceAPI.h"
#include "platform/social/SocialPlatform.h"

void SimpleLeaderBoard::SubmitScore(std::int64_t score, const std::string& leaderboardId) {
    platform::SocialPlatform::ReportScore(score, leaderboardId, [](bool ok) {
        engine::Log::Info(ok ? "Reported score successfully" : "Failed to report score");
    });
}

void SimpleLeaderBoard::ShowLeaderBoard(const std::string& leaderboardId) {
    if (platform::SocialPlatform::localUser().authenticated) {
        platform::SocialPlatform::ShowLeaderboardUI(leaderboardId);
        return;
    }
    // The start-up's sign-in: a success turns automatic sign-in back on and loads the player's picture.
    ServiceAPI::SignInSocialPlatform(true);
}
