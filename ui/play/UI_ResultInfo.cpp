#include "ui/play/UI_ResultInfo.h"

#include <cmath>

#include "game/songs/RuntimeSongData.h"
#include "meta/ads/AdFactory.h"
#include "meta/ads/ApplovinAdManager.h"
#include "meta/services/AnalyticsManager.h"

void UI_ResultInfo::ReadLastResult() {
    if (mainGamePlayData) result_ = mainGamePlayData->LastGameResultInfo;
    currentCoinCount = CoinPayout(result_);
    if (newHighScoreHint) newHighScoreHint->SetActive(MainGamePlayData::isLastGameHighScore);
}

int UI_ResultInfo::CoinPayout(const MainGamePlayData::GameResultInfo& result) {
    const float difficulty = result.songData ? static_cast<float>(static_cast<int>(result.songData->difficulty)) : 0.f;
    const int sum = static_cast<int>(std::ceil(result.hitRate * 10.f)) + result.currency.amount +
                    static_cast<int>(std::ceil(static_cast<float>(result.score) / 10000.f)) + (result.isFullCombo ? 10 : 0);
    return static_cast<int>(std::ceil((difficulty * 0.5f + 1.f) * static_cast<float>(sum)));
}

void UI_ResultInfo::DoDoubleReward() {
    // A second press while the advert runs would pay twice.
    if (IsDoubled || doubleRequested_) return;
    doubleRequested_ = true;
    AnalyticsManager::LogCustomEvent("ad_click_SettlementDoubleSoda", {});
    ApplovinAdManager::RewardScene = "ResultDouble";
    engine::Ref<UI_ResultInfo> self(this);
    AdFactory::Instance()->ShowRewardedAds(
        [self](RewardResult result) {
            auto* page = self.get();
            if (!page) return;
            page->doubleRequested_ = false;
            if (result != RewardResult::Success || page->IsDoubled) return;
            if (page->mainGamePlayData) page->mainGamePlayData->AddCurrency(page->currentCoinCount, "Reward_Result_Double");
            page->IsDoubled = true;
        },
        "", "ResultDouble_ResultDouble");
}
