#pragma once
// The result page: the coins of the play and their doubling by a rewarded advert. The result sequence and
// the page's buttons come with the full screen.
#include <memory>

#include "engine/core/GameObject.h"
#include "game/play/MainGamePlayData.h"
#include "viewsystem/ViewElementLifeCycle.h"

class RuntimeSongData;

class UI_ResultInfo : public engine::Cloneable<UI_ResultInfo>, public ZelkorGames::ViewSystem::IViewElementInjectable {
public:
    // The sequence has finished (or was skipped); the result step waits for it.
    static inline bool IsResultAnimationFinish = false;

    MainGamePlayData* mainGamePlayData = nullptr;  // injected
    bool IsDoubled = false;
    bool IsDoubleAvailable = false;
    // Coins paid for this result; the doubling pays them once more.
    int currentCoinCount = 0;
    // Set by the result step before the page shows.
    std::shared_ptr<RuntimeSongData> nextSongData;
    // Shown when the play set a new high score.
    engine::GameObject* newHighScoreHint = nullptr;

    // Copies the play's result record, works out the payout and shows the high-score mark.
    void ReadLastResult();
    // ceil((difficulty * 0.5 + 1) * (ceil(hitRate * 10) + collected + ceil(score / 10000) + full combo 10)).
    static int CoinPayout(const MainGamePlayData::GameResultInfo& result);

    // Once per result: a rewarded advert, and on success the payout again.
    void DoDoubleReward();

private:
    MainGamePlayData::GameResultInfo result_;
    bool doubleRequested_ = false;
};
