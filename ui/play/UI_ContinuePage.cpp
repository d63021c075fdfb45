/*
 * Settles whether a lost play goes on and leaves the outcome in
 * MainGamePlayData::isContinueResult. Awake finds the widgets and wires the buttons; each show
 * then starts a fresh CountDownTask. Buttons and task both test for an existing answer before they
 * write one through Answer, so the result has to be empty when the page shows, else the task ends
 * on its first pass. While an advert runs, adInFlight_ blocks the buttons and pauseCountDown holds
 * the clock, which leaves the decision to the advert's callback.
 */
#include "ui/play/UI_ContinuePage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Injector.h"
#include "engine/core/Time.h"
#include "framework/Utility/Palette.h"
#include "game/audio/AudioController.h"
#include "game/play/MainGamePlayData.h"
#include "meta/ads/VIPManager.h"
#include "meta/services/AnalyticsManager.h"
#include "platform/localization/Localize.h"
#include "ui/common/UiAssets.h"

// Copies settings and widget paths only; the copy binds its own widgets and handlers in its own
// Awake.
UI_ContinuePage::UI_ContinuePage(const UI_ContinuePage& o)
    : engine::Cloneable<UI_ContinuePage, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o),
      btnPalette_Ad(o.btnPalette_Ad),
      countDownDuration(o.countDownDuration),
      tickSfx(o.tickSfx),
      paths_(o.paths_) {}

void UI_ContinuePage::VisitInjections(engine::Injector& injector) { injector.Field(audioController); }

void UI_ContinuePage::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"adBtn", "noBtn", "btnText", "countDownText"});
    screen_fields::Read(fields, "btnPalette_Ad", btnPalette_Ad);
    screen_fields::Read(fields, "countDownDuration", countDownDuration);
}

void UI_ContinuePage::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "adBtn", adBtn);
    paths_.Bind(*this, "noBtn", noBtn);
    paths_.Bind(*this, "btnText", btnText);
    paths_.Bind(*this, "countDownText", countDownText);
    buttons_.Clear();
    if (auto* b = adBtn.get()) buttons_ += b->onClick.Connect([this] { TryContinue(); });
    if (auto* b = noBtn.get()) buttons_ += b->onClick.Connect([this] { OnNoClick(); });
}

void UI_ContinuePage::OnDestroy() {
    buttons_.Clear();
    ViewElementLifeCycle::OnDestroy();
}

void UI_ContinuePage::Answer(bool continuePlay) { MainGamePlayData::isContinueResult = continuePlay; }

void UI_ContinuePage::OnStartShow() {
    ViewElementLifeCycle::OnStartShow();
    if (auto* b = adBtn.get())
        if (auto* palette = b->GetComponent<ZelkorGames::PaletteControl>()) palette->SetPalette(UiAssets::Palette(btnPalette_Ad));
    if (auto* label = btnText.get()) label->SetTerm(MainGamePlayData::IsFirstDie() ? "ContinueFree" : "Continue");
    if (auto* digit = countDownText.get()) digit->SetTextInstant("<sprite=10>");
    adInFlight_ = false;
    // A task left from an earlier show would run beside the new one and take the frame time off
    // the same counter twice.
    StopRoutine(countDown_);
    countDown_ = StartRoutine(CountDownTask());
}

void UI_ContinuePage::TryContinue() {
    if (adInFlight_ || MainGamePlayData::isContinueResult.has_value()) return;
    pauseCountDown = true;
    if (MainGamePlayData::IsFirstDie()) {
        Answer(true);
        return;
    }
    adInFlight_ = true;
    AnalyticsManager::LogCustomEvent("click_revive", {});
    // Answer is static, so the advert's outcome is recorded even when the page is gone by then;
    // only the flags need a live page.
    engine::Ref<UI_ContinuePage> self(this);
    VIPManager::TryShowRewardedAds(
        [self](RewardResult result) {
            AnalyticsManager::LogCustomEvent("ad_click_Revive", {});
            Answer(result == RewardResult::Success);
            if (auto* page = self.get()) {
                page->pauseCountDown = false;
                page->adInFlight_ = false;
            }
        },
        "", "Revive_Revive", "Revive");
}

void UI_ContinuePage::OnNoClick() {
    if (adInFlight_ || MainGamePlayData::isContinueResult.has_value()) return;
    AnalyticsManager::LogCustomEvent("click_revive_close", {});
    Answer(false);
}

engine::Routine UI_ContinuePage::CountDownTask() {
    int countCache = 10;
    counter = kCountDownSeconds;
    pauseCountDown = false;
    tickCount = 0;
    while (true) {
        // An answer ends the count-down, so the count can't overwrite a watched advert.
        if (MainGamePlayData::isContinueResult.has_value()) co_return;
        if (counter <= 0.f) {
            Answer(false);
            co_return;
        }
        // A pause freezes the count but not the loop, which still has to notice an answer.
        if (!pauseCountDown) {
            counter -= engine::Time::deltaTime();
            // The display starts at 10, so the first frame already drops it: 10 minus 0.016 floors
            // to 9 and ticks. A last step below zero floors to -1, which the clamp shows as 0.
            const int n = static_cast<int>(std::floor(counter));
            if (n != countCache) {
                countCache = std::clamp(n, 0, 10);
                ++tickCount;
                if (auto* digit = countDownText.get()) digit->SetTextAnimation("<sprite=" + std::to_string(countCache) + ">", false);
                if (audioController && tickSfx) audioController->PlaySFX(tickSfx, AudioController::AudioOutput::Sfx);
            }
        }
        co_await engine::NextFrame{};
    }
}

void UI_ContinuePage_Tut::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "continueButtn", continueButtn);
    if (auto* b = continueButtn.get()) click_ = b->onClick.Connect([] { UI_ContinuePage::Answer(true); });
}
