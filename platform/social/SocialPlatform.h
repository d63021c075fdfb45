#pragma once
// Stand-in for the social platform (the phone's game service): a local user who may be signed in and have a
// picture, leaderboards that keep every score reported to them, and the local user's rank on a board. It
// records what it is asked (reports, board screens shown, sign-ins) so tests and headless runs can read it;
// sign-in succeeds or fails as scripted.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Texture2D.h"

namespace platform {

class SocialPlatform {
public:
    struct LocalUser {
        bool authenticated = false;
        std::string id;
        std::string userName;
        std::shared_ptr<const engine::ui::Texture2D> image;
    };
    struct Report {
        std::string board;
        std::int64_t score = 0;
        bool accepted = false;
    };

    static LocalUser& localUser();
    // Signs the local user in (with `forced`, asking the player again after an earlier refusal); the
    // callback gets whether it worked.
    static void Authenticate(bool forced, const std::function<void(bool)>& done);
    static void ReportScore(std::int64_t score, const std::string& board, const std::function<void(bool)>& done);
    // The local user's score on the board: false (no rank) when not signed in or the load fails; rank 1 is the
    // best, 0 none.
    static void LoadLocalUserScore(const std::string& board, const std::function<void(bool ok, int rank, std::int64_t score)>& done);
    static void ShowLeaderboardUI(const std::string& board);

    // Scripted answers.
    static inline bool signInSucceeds = true;
    static inline bool reportSucceeds = true;
    static inline bool loadSucceeds = true;
    // Ranks the board's other players hold, best first (scores of other players).
    static std::map<std::string, std::vector<std::int64_t>>& otherScores();

    // What was asked.
    static const std::vector<Report>& reports();
    static const std::vector<std::string>& boardsShown();
    static int signInAttempts();
    static int forcedSignInAttempts();
    static void Reset();
};

}  // namespace platform
