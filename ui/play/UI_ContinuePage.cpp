#include "ui/play/UI_ContinuePage.h"

#include "game/play/MainGamePlayData.h"
#include "meta/ads/AdFactory.h"
#include "meta/ads/ApplovinAdManager.h"
#include "meta/services/AnalyticsManager.h"

void UI_ContinuePage::Answer(bool continuePlay) { MainGamePlayData::isContinueResult = continuePlay; }

void UI_ContinuePage::TryContinue() {
    pauseCountDown = true;
    if (MainGamePlayData::IsFirstDie()) {
        Answer(true);
        return;
    }
    AnalyticsManager::LogCustomEvent("click_revive", {});
    ApplovinAdManager::RewardScene = "Revive";
    engine::Ref<UI_ContinuePage> self(this);
    AdFactory::Instance()->ShowRewardedAds(
        [self](RewardResult result) {
            AnalyticsManager::LogCustomEvent("ad_click_Revive", {});
            Answer(result == RewardResult::Success);
            if (auto* page = self.get()) page->pauseCountDown = false;
        },
        "", "Revive_Revive");
}

void UI_ContinuePage::OnNoClick() {
    AnalyticsManager::LogCustomEvent("click_revive_close", {});
    Answer(false);
}
