/*
 * Drives a count-down button and the dialog it opens, both asking VIPManager for the doubling
 * state instead of keeping a copy. The button's RefreshView picks one of three looks and registers
 * the timer that look needs; it runs again at a show, at a timer's end, on VIPManager's
 * OnDoAdLimitDouble event and on a press while no doubling runs. The dialog fills in its texts at
 * each show, for the free or the advert case, and its OK button starts the doubling through
 * VIPManager. In both classes Configure stores the paths that Awake binds, so it has to run first.
 */
#include "ui/play/UI_AdLimitDouble.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "framework/Utility/Utility.h"
#include "game/play/MainGamePlayData.h"
#include "meta/ads/VIPManager.h"
#include "meta/services/AnalyticsManager.h"
#include "platform/localization/Localization.h"
#include "platform/localization/Localize.h"
#include "ui/UIManager.h"
#include "ui/common/LocalizeExtensions.h"
#include "ui/common/ScreenFields.h"
#include "ui/common/UI_SkewedImage.h"
#include "viewsystem/PageChanger.h"
#include "viewsystem/ViewController.h"
#include "viewsystem/ViewElement.h"

using ZelkorGames::GlobalTimer;
using ZelkorGames::ViewSystem::ViewController;

namespace {

std::string T(const char* term) { return platform::Localization::GetTranslation(term); }

}  // namespace

// ---- button ----

UI_AdLimitDoubleBtn::UI_AdLimitDoubleBtn(const UI_AdLimitDoubleBtn& o)
    : engine::Cloneable<UI_AdLimitDoubleBtn, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o),
      doubleingOverride(o.doubleingOverride),
      normalOverride(o.normalOverride),
      freeDoubleOverride(o.freeDoubleOverride),
      paths_(o.paths_) {}

void UI_AdLimitDoubleBtn::VisitInjections(engine::Injector& injector) {
    injector.Field(uIManager);
    injector.Field(mainGamePlaydata);
}

void UI_AdLimitDoubleBtn::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"countTextLocalizeParam", "countTextLocalize"});
    doubleingOverride = screen_fields::ReadOverride(fields, "doubleingOverride");
    normalOverride = screen_fields::ReadOverride(fields, "normalOverride");
    freeDoubleOverride = screen_fields::ReadOverride(fields, "freeDoubleOverride");
}

void UI_AdLimitDoubleBtn::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "countTextLocalizeParam", countTextLocalizeParam);
    paths_.Bind(*this, "countTextLocalize", countTextLocalize);
    button = engine::Ref<engine::ui::Button>(GetComponent<engine::ui::Button>());
    if (auto* b = button.get()) click_ = b->onClick.Connect([this] { OnBtnClick(); });
    viewElement = engine::Ref<ZelkorGames::ViewSystem::ViewElement>(GetComponent<ZelkorGames::ViewSystem::ViewElement>());
    // The ad pacing outlives the button: the handler goes with it.
    doublingStarted_ = VIPManager::OnDoAdLimitDouble().Connect([this] { RefreshView(); });
}

// The click and event handlers capture a bare this, so both are disconnected before the button
// goes away.
void UI_AdLimitDoubleBtn::OnDestroy() {
    click_.Disconnect();
    doublingStarted_.Disconnect();
    DisposeTimers();
    ViewElementLifeCycle::OnDestroy();
}

// The state may have changed while the button was hidden, so the look is chosen anew at each show.
void UI_AdLimitDoubleBtn::OnStartShow() {
    ViewElementLifeCycle::OnStartShow();
    RefreshView();
}

// Instance 42 gets "CoinDoubleing#42" for its doubling timer.
std::string UI_AdLimitDoubleBtn::TimerId(const char* base) const { return std::string(base) + "#" + std::to_string(GetInstanceID()); }

// Can be called repeatedly: the pointers are emptied after disposal, so a second call finds
// nothing to do.
void UI_AdLimitDoubleBtn::DisposeTimers() {
    if (doubleingTimer) doubleingTimer->Dispose();
    if (nextFreeTimer) nextFreeTimer->Dispose();
    doubleingTimer.reset();
    nextFreeTimer.reset();
}

void UI_AdLimitDoubleBtn::OnBtnClick() {
    if (VIPManager::IsCoinRequireDouble()) return;
    RefreshView();
    ViewController::OverlayPageChanger()->SetPage(UI_DialogTimeSoda::kPage).Show();
}

// The old timers go first, since the new look may need the other timer or none.
void UI_AdLimitDoubleBtn::RefreshView() {
    DisposeTimers();
    engine::Log::Info("AdDouble_refresh view");
    auto* ve = viewElement.get();
    // The timer callbacks hold this reference instead of a bare this, and do nothing once it no
    // longer yields the button.
    engine::Ref<UI_AdLimitDoubleBtn> self(this);
    auto update = [self](int left) {
        if (auto* b = self.get()) b->UpdateTime(left);
    };
    // The end of a count-down makes the whole choice again. RefreshView then disposes the very
    // timer that is finishing.
    auto done = [self] {
        if (auto* b = self.get()) b->RefreshView();
    };
    // A running doubling is tested first, so its remaining time is shown even when a free one is
    // available too.
    if (VIPManager::IsCoinRequireDouble()) {
        if (ve) ve->ApplyOverrides(doubleingOverride);
        if (auto* l = countTextLocalize.get()) l->SetTerm("TimeLeft");
        doubleingTimer = GlobalTimer::RegisteTimer(TimerId(kDoublingTimer), VIPManager::NextDoubleRewardEffectTime(), update, done, true);
    } else if (VIPManager::IsFreeCoinDoubleAvailable()) {
        // Nothing to count down here, so no timer is registered; this look stays until something
        // else calls RefreshView.
        if (ve) ve->ApplyOverrides(freeDoubleOverride);
        if (auto* l = countTextLocalize.get()) l->SetTerm("LimitDouble");
    } else {
        if (ve) ve->ApplyOverrides(normalOverride);
        if (auto* l = countTextLocalize.get()) l->SetTerm("TimeLeftFreeDouble");
        nextFreeTimer = GlobalTimer::RegisteTimer(TimerId(kNextFreeTimer), VIPManager::NextAvailableFreeDoubleTime(), update, done, true);
    }
}

// Each unit is the remainder of the next larger one, and the first unit above zero decides the
// pair shown. 93784 seconds split into 1 day, 2 hours, 3 minutes and 4 seconds and give days and
// hours only; 3600 gives 1 hour and 0 minutes; 0 gives 0 seconds alone.
std::string UI_AdLimitDoubleBtn::FormatTime(int timeLeft) {
    const int d = timeLeft / 86400, h = timeLeft % 86400 / 3600, m = timeLeft % 3600 / 60, s = timeLeft % 60;
    const std::string D = T("CloudSave/TimeFormat_Day"), H = T("CloudSave/TimeFormat_Hour"), M = T("CloudSave/TimeFormat_Minute"),
                      S = T("CloudSave/TimeFormat_Second");
    // The unit texts are data: joined as they are, never read as a format.
    if (d > 0) return std::to_string(d) + D + " " + std::to_string(h) + H;
    if (h > 0) return std::to_string(h) + H + " " + std::to_string(m) + M;
    if (m > 0) return std::to_string(m) + M + " " + std::to_string(s) + S;
    return std::to_string(s) + S;
}

void UI_AdLimitDoubleBtn::UpdateTime(int timeLeft) {
    t = timeLeft;
    message = FormatTime(timeLeft);
    // Fills the "time" parameter of the term RefreshView has set, so a tick changes the number and
    // leaves the term alone.
    if (auto* p = countTextLocalizeParam.get()) p->SetParameterValue("time", message);
}

// ---- dialog ----

UI_DialogTimeSoda::UI_DialogTimeSoda(const UI_DialogTimeSoda& o)
    : engine::Cloneable<UI_DialogTimeSoda, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o), shineMaterial(o.shineMaterial), paths_(o.paths_) {}

void UI_DialogTimeSoda::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"btnOK", "btnNO", "desText", "timeText", "btnOKText", "shineTargetRenderer"});
    screen_fields::Read(fields, "shineMaterial", shineMaterial);
}

void UI_DialogTimeSoda::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "btnOK", btnOK);
    paths_.Bind(*this, "btnNO", btnNO);
    paths_.Bind(*this, "desText", desText);
    paths_.Bind(*this, "timeText", timeText);
    paths_.Bind(*this, "btnOKText", btnOKText);
    paths_.Bind(*this, "shineTargetRenderer", shineTargetRenderer);
    // Connected once, as its action is the same in both cases; the OK button is connected at each
    // show.
    if (auto* b = btnNO.get())
        no_ = b->onClick.Connect([] { ViewController::Instance->LeaveOverlayViewPage(kPage, 0.4f); });
}

void UI_DialogTimeSoda::OnDestroy() {
    no_.Disconnect();
    ok_.Disconnect();
    ViewElementLifeCycle::OnDestroy();
}

std::string UI_DialogTimeSoda::NextFreeTimeText() {
    // The stamp's instant, then the player's own clock.
    const std::time_t utc = std::chrono::system_clock::to_time_t(
        ZelkorGames::GameSystem::Utility::GetInstantFromTimeStamp(VIPManager::NextAvailableFreeDoubleTime()));
    std::tm local{};
    localtime_r(&utc, &local);
    char text[64];
    std::strftime(text, sizeof text, "%x %X", &local);
    return text;
}

void UI_DialogTimeSoda::OnStartShow() {
    ViewElementLifeCycle::OnStartShow();
    // Read once, so that texts, visibility and shine agree within one show. OnAdClick asks again
    // at the press.
    const bool free = VIPManager::IsFreeCoinDoubleAvailable();
    if (free) {
        LocalizeExtensions::SetText(btnOKText.get(), T("Claim"));
    } else {
        LocalizeExtensions::SetText(btnOKText.get(), T("ClaimWithAd"));
        // The button counts down inside this same term; here the placeholder is filled by hand
        // with a clock time.
        std::string line = T("TimeLeftFreeDouble");
        const std::string placeholder = "{[time]}";
        const std::string when = NextFreeTimeText();
        // The search resumes behind the inserted time, so every placeholder is replaced and the
        // inserted text is never searched itself.
        for (auto at = line.find(placeholder); at != std::string::npos; at = line.find(placeholder, at + when.size()))
            line.replace(at, placeholder.size(), when);
        LocalizeExtensions::SetText(timeText.get(), "<size=28>\n" + line + "</size>");
    }
    // In the free case the line may still hold the text of an earlier show, so it is hidden, not
    // rewritten.
    if (auto* tt = timeText.get()) tt->gameObject()->SetActive(!free);
    // Set in both cases, so the shine of an earlier free show does not linger.
    SetShine(free);
    LocalizeExtensions::SetText(desText.get(), T("LimitDoubleDes_new"));
    ok_.Disconnect();
    if (auto* b = btnOK.get()) {
        // Drops every handler on the OK button, including any connected elsewhere. The dialog can
        // be shown many times, and a handler left over would run OnAdClick twice for one press.
        b->onClick.DisconnectAll();
        ok_ = b->onClick.Connect([this] {
            OnAdClick();
            ViewController::Instance->LeaveOverlayViewPage(kPage, 0.4f);
        });
    }
    if (auto* b = btnNO.get()) {
        if (auto* ve = b->GetComponent<ZelkorGames::ViewSystem::ViewElement>()) ve->OnShow(true);
    }
    AnalyticsManager::LogCustomEvent("show_overload", {});
}

void UI_DialogTimeSoda::SetShine(bool isShine) {
    if (auto* s = shineTargetRenderer.get()) s->SetMaterial(isShine ? shineMaterial : std::string());
}

// The offer is checked at the press, not taken from the button's text: if a free doubling became
// available while the dialog was open, it is used and no advert is shown.
void UI_DialogTimeSoda::OnAdClick() {
    // Read now because the dialog starts leaving right after this call, while the advert's result
    // may come much later.
    const engine::Vector3 at = transform()->position();
    if (VIPManager::IsFreeCoinDoubleAvailable()) {
        VIPManager::StartFreeDouble(at.x, at.y, at.z);
        AnalyticsManager::LogCustomEvent("click_overload_free", {});
        return;
    }
    // One advert at a time: a second press while it runs starts nothing more.
    if (adInFlight_) return;
    adInFlight_ = true;
    AnalyticsManager::LogCustomEvent("click_overload_try", {});
    engine::Ref<UI_DialogTimeSoda> self(this);
    VIPManager::TryShowRewardedAds(
        [self, at](RewardResult result) {
            // Cleared for any result, so a failed or cancelled advert can be tried again. The
            // reward below does not depend on the dialog still existing: it needs only the
            // captured position.
            if (auto* d = self.get()) d->adInFlight_ = false;
            if (result == RewardResult::Success) VIPManager::DoAdLimitDouble(at.x, at.y, at.z, true);
        },
        "", "TimeLimitDoubleCoin_DoubleCoin", "TimeLimitDoubleCoin");
}
