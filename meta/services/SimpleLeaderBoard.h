#pragma once
// The leaderboard front: scores to the social platform's leaderboard, and its screen (or a sign-in when the
// player is not signed in).
#include <cstdint>
#include <string>

class SimpleLeaderBoard {
public:
    // Kept for callers; nothing here reads it.
    static inline bool isLoggedIn = false;

    // Logs "Reported score successfully" or "Failed to report score".
    static void SubmitScore(std::int64_t score, const std::string& leaderboardId);
    // The board's screen when signed in, else a forced sign-in.
    static void ShowLeaderBoard(const std::string& leaderboardId);
};
