/*
 * Plays the social service from one state object shared by the whole process. Signing in sets the
 * user's flag, which reporting and loading scores then require, along with their own scripted
 * switches. Accepted reports raise the best score of a board, and loading ranks that best against
 * the other players' scores. Callbacks run before the call returns, and Reset is needed between
 * tests because the state outlives them.
 */
#include "platform/social/SocialPlatform.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace platform {

namespace {
struct State {
    SocialPlatform::LocalUser user;
    std::vector<SocialPlatform::Report> reports;
    std::vector<std::string> shown;
    std::map<std::string, std::vector<std::int64_t>> others;
    std::map<std::string, std::int64_t> best;
    int signIns = 0, forcedSignIns = 0;
};
// Built on first use, so it is ready even for code that runs during static initialization.
State& S() {
    static State s;
    return s;
}
}  // namespace

SocialPlatform::LocalUser& SocialPlatform::localUser() { return S().user; }

std::map<std::string, std::vector<std::int64_t>>& SocialPlatform::otherScores() { return S().others; }

void SocialPlatform::Authenticate(bool forced, const std::function<void(bool)>& done) {
    ++S().signIns;
    if (forced) ++S().forcedSignIns;
    LocalUser& u = S().user;
    // A user already signed in stays so and the call succeeds, whatever the switch says. An id or
    // name set beforehand is kept.
    if (signInSucceeds && !u.authenticated) {
        u.authenticated = true;
        if (u.id.empty()) u.id = "local-player";
        if (u.userName.empty()) u.userName = "Player";
    }
    engine::Log::Info(std::string("[Social] Sign-in") + (forced ? " (forced)" : "") + (u.authenticated ? " succeeded" : " failed"));
    if (done) done(u.authenticated);
}

void SocialPlatform::ReportScore(std::int64_t score, const std::string& board, const std::function<void(bool)>& done) {
    const bool ok = reportSucceeds && S().user.authenticated;
    // Refused reports are recorded too, with accepted false.
    S().reports.push_back({board, score, ok});
    if (ok) S().best[board] = std::max(S().best[board], score);
    engine::Log::Info("[Social] Score " + std::to_string(score) + " to " + board + (ok ? "" : " refused"));
    if (done) done(ok);
}

void SocialPlatform::LoadLocalUserScore(const std::string& board,
                                        const std::function<void(bool ok, int rank, std::int64_t score)>& done) {
    if (!done) return;
    auto best = S().best.find(board);
    if (!loadSucceeds || !S().user.authenticated) {
        done(false, 0, 0);
        return;
    }
    // A board without an accepted score is a successful load with rank 0.
    if (best == S().best.end()) {
        done(true, 0, 0);
        return;
    }
    int rank = 1;
    // Adds one for each strictly higher score, so ties share a rank: 200 against 300, 200 and 100
    // gives 1 + 1 = 2. The order of the list doesn't matter.
    for (std::int64_t other : S().others[board]) rank += other > best->second;
    done(true, rank, best->second);
}

void SocialPlatform::ShowLeaderboardUI(const std::string& board) {
    S().shown.push_back(board);
    engine::Log::Info("[Social] Leaderboard " + board + " shown");
}

const std::vector<SocialPlatform::Report>& SocialPlatform::reports() { return S().reports; }
const std::vector<std::string>& SocialPlatform::boardsShown() { return S().shown; }
int SocialPlatform::signInAttempts() { return S().signIns; }
int SocialPlatform::forcedSignInAttempts() { return S().forcedSignIns; }

void SocialPlatform::Reset() {
    // Assigns into the same object, so references handed out earlier stay valid and see the
    // cleared values.
    S() = State{};
    signInSucceeds = reportSucceeds = loadSucceeds = true;
}

}  // namespace platform
