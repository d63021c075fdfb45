/*
 * Answers ad requests the way an SDK would: calls return at once, and engine tasks raise the
 * events later by following scripts. Load and Show pick their script through NextLoad and NextShow
 * during the call, update the state of the unit and add a record, then leave the events to After
 * or PlayScript. A unit has to be loaded before Show can display it, and showing it empties it
 * again. App-open ads keep no such state in their unit: each successful load hands the caller its
 * own object. The tasks hold a weak pointer to alive_, which expires with the network, and test it
 * before using the captured this.
 */
#include "platform/ads/AdNetwork.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Task.h"

namespace platform {
namespace {

const char* FormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Banner: return "banner";
        case AdFormat::AppOpen: return "app-open";
    }
    return "?";
}

const char* OutcomeName(AdOutcome o) {
    switch (o) {
        case AdOutcome::Success: return "Success";
        case AdOutcome::Declined: return "Declined";
        case AdOutcome::Faild: return "Faild";
        case AdOutcome::Error: return "Error";
    }
    return "?";
}

// Keeps the steps up to the frame of the first Hidden or Failed, in frame order (stable): events of that
// frame may still follow the close, as a real network's reward can come just after it. A script with
// neither is closed with Hidden in its last frame.
ShowScript Normalised(ShowScript script) {
    // Negative frames count as the display frame, so Failed at -2 is treated like Failed at 0.
    for (ShowStep& s : script.steps) s.frame = std::max(s.frame, 0);
    std::stable_sort(script.steps.begin(), script.steps.end(),
                     [](const ShowStep& a, const ShowStep& b) { return a.frame < b.frame; });
    auto end = std::find_if(script.steps.begin(), script.steps.end(),
                            [](const ShowStep& s) { return s.step == AdStep::Hidden || s.step == AdStep::Failed; });
    if (end == script.steps.end()) {
        // The added close shares the last step's frame: a lone Click at 2 becomes Click at 2,
        // Hidden at 2. An empty script closes at frame 1.
        script.steps.push_back({AdStep::Hidden, script.steps.empty() ? 1 : script.steps.back().frame});
        return script;
    }
    // Copied out first, because erase_if moves elements and would leave the iterator pointing at
    // something else.
    const int last = end->frame;
    std::erase_if(script.steps, [last](const ShowStep& s) { return s.frame > last; });
    return script;
}

// Expects a sorted script. Failed at a later frame, or behind another step of frame 0, is still
// displayed first and fails afterwards.
bool FailsToDisplay(const ShowScript& s) {
    return !s.steps.empty() && s.steps.front().step == AdStep::Failed && s.steps.front().frame == 0;
}

// What a game that polls once a frame makes of it: the reward counts when it came by the close's frame.
AdOutcome OutcomeOf(const ShowScript& s) {
    bool rewarded = false;
    for (const ShowStep& step : s.steps) {
        if (step.step == AdStep::Failed) return AdOutcome::Faild;
        if (step.step == AdStep::Reward) rewarded = true;
    }
    return rewarded ? AdOutcome::Success : AdOutcome::Declined;
}

// The parameters are taken by value because the coroutine goes on after its caller has returned;
// references could dangle by then. The weak pointer lets the network go away while a delivery is
// pending.
engine::Task<> DeliverAfter(float seconds, std::weak_ptr<bool> alive, std::function<void()> deliver) {
    co_await engine::WaitForSecondsRealtime{seconds};
    if (alive.lock()) deliver();
}

// Display in the next frame, then each step in its frame.
engine::Task<> PlayScript(std::weak_ptr<bool> alive, ShowScript script, std::function<void()> onDisplay,
                          std::function<void(AdStep)> onStep) {
    co_await engine::NextFrame{};
    if (!alive.lock()) co_return;
    if (FailsToDisplay(script)) {
        onStep(AdStep::Failed);
        co_return;
    }
    onDisplay();
    // Counts frames since the display, which is frame 0. Steps with equal frames run back to back
    // without a wait: for steps at 1, 1 and 3 the loop waits one frame, then none, then two.
    int frame = 0;
    for (const ShowStep& s : script.steps) {
        while (frame < s.frame) {
            co_await engine::NextFrame{};
            ++frame;
        }
        // Tested again for each step, since the network may have been destroyed during the waits.
        if (!alive.lock()) co_return;
        onStep(s.step);
    }
}

}  // namespace

ShowScript DefaultShowScript(AdFormat format) {
    ShowScript s;
    if (format == AdFormat::Rewarded) s.steps = {{AdStep::Reward, 1}, {AdStep::Hidden, 1}};
    else s.steps = {{AdStep::Hidden, 1}};
    return s;
}

// Faild and Error give the same script, and OutcomeOf reads both back as Faild; a result queued as
// Error therefore appears in the records as Faild.
ShowScript ScriptFor(AdFormat format, AdOutcome outcome) {
    ShowScript s;
    switch (outcome) {
        case AdOutcome::Success: return DefaultShowScript(format);
        case AdOutcome::Declined: s.steps = {{AdStep::Hidden, 1}}; break;
        case AdOutcome::Faild:
        case AdOutcome::Error: s.steps = {{AdStep::Failed, 0}}; break;
    }
    return s;
}

void AppOpenAd::Show() {
    // show_ is set by LoadAppOpenAd; an ad without it does nothing and is not marked as shown. The
    // flag is set before the call, so a nested Show returns here.
    if (shown_ || !show_) return;
    shown_ = true;
    show_(*this);
}

AdNetwork::AdNetwork() = default;

AdNetwork::~AdNetwork() { *alive_ = false; }

// Load and Show do not depend on this call; it only stores the values that the getters report.
void AdNetwork::Initialize(const std::string& sdkKey, const std::string& userId) {
    sdkKey_ = sdkKey;
    userId_ = userId;
    initialized_ = true;
    engine::Log::Info("[AdNetwork] SDK initialised");
}

// Takes the oldest script queued for the unit, then the default set for the format, then a plain
// LoadScript, which succeeds after 0.5 s. A queued script is used up by the call, a default stays.
LoadScript AdNetwork::NextLoad(AdFormat format, const std::string& adUnit) {
    Unit& u = UnitOf(adUnit);
    if (!u.loadScripts.empty()) {
        LoadScript s = u.loadScripts.front();
        u.loadScripts.pop_front();
        return s;
    }
    auto it = defaultLoad_.find(static_cast<int>(format));
    return it != defaultLoad_.end() ? it->second : LoadScript{};
}

// Looks in four places in turn: the unit's queue, the results queued for the format, the default
// set for the format, and the built-in default. Each result passes through Normalised, so
// OutcomeOf and PlayScript can rely on sorted steps and a closing step.
ShowScript AdNetwork::NextShow(AdFormat format, const std::string& adUnit) {
    Unit& u = UnitOf(adUnit);
    if (!u.showScripts.empty()) {
        ShowScript s = u.showScripts.front();
        u.showScripts.pop_front();
        return Normalised(std::move(s));
    }
    auto& queued = formatResults_[static_cast<int>(format)];
    if (!queued.empty()) {
        AdOutcome o = queued.front();
        queued.pop_front();
        return Normalised(ScriptFor(format, o));
    }
    auto it = defaultShow_.find(static_cast<int>(format));
    return Normalised(it != defaultShow_.end() ? it->second : DefaultShowScript(format));
}

void AdNetwork::After(float seconds, std::function<void()> deliver) {
    DeliverAfter(seconds, alive_, std::move(deliver));
}

void AdNetwork::Load(AdFormat format, const std::string& adUnit) {
    Unit& u = UnitOf(adUnit);
    if (u.loading) return;
    // Recorded after the loading test, so an ignored request leaves no record.
    loads_.push_back({format, adUnit});
    u.loading = true;
    // A unit that is already loaded answers with success after no delay and leaves its queued
    // scripts untouched.
    LoadScript script = u.loaded ? LoadScript{true, 0.f, {}} : NextLoad(format, adUnit);
    After(script.delaySeconds, [this, format, adUnit, script] {
        Unit& unit = UnitOf(adUnit);
        // The state changes before the events are raised, so a handler can already call Show, or
        // Load again after a failure.
        unit.loading = false;
        if (script.success) {
            unit.loaded = true;
            OnLoaded.Invoke(format, adUnit);
        } else {
            engine::Log::Info(std::string("[AdNetwork] ") + FormatName(format) + " " + adUnit + " failed to load: " +
                              script.error);
            OnLoadFailed.Invoke(format, adUnit, script.error);
        }
    });
}

bool AdNetwork::IsReady(AdFormat /*format*/, const std::string& adUnit) const {
    // Uses find instead of UnitOf, which would add an entry for an unknown unit and cannot be
    // called on a const network.
    auto it = units_.find(adUnit);
    return it != units_.end() && it->second.loaded;
}

void AdNetwork::Show(AdFormat format, const std::string& adUnit, const std::string& placement) {
    Unit& u = UnitOf(adUnit);
    AdInfo info{format, adUnit, placement, 0.0};
    ShowScript script;
    if (u.loaded) {
        script = NextShow(format, adUnit);
        // Cleared during the call, not at the display, so IsReady is false at once and a second
        // Show without a new load fails.
        u.loaded = false;
    } else {
        // NextShow is not asked here, so scripts queued for the unit wait for a show that has an
        // ad.
        script.steps = {{AdStep::Failed, 0}};
    }
    info.revenue = script.revenue;
    // The outcome is worked out from the script before it is moved into PlayScript. The record
    // therefore exists when Show returns, before the first event.
    AdOutcome outcome = OutcomeOf(script);
    engine::Log::Info(std::string("[AdNetwork] Show ") + FormatName(format) + " " + adUnit + " (" + placement + ") -> " +
                      OutcomeName(outcome));
    shows_.push_back({format, adUnit, placement, outcome});
    PlayScript(
        alive_, std::move(script), [this, info] { OnDisplayed.Invoke(info); },
        [this, info](AdStep step) {
            switch (step) {
                case AdStep::Reward: OnRewardReceived.Invoke(info); break;
                case AdStep::Click: OnClicked.Invoke(info); break;
                case AdStep::Hidden: OnHidden.Invoke(info); break;
                case AdStep::Failed: OnDisplayFailed.Invoke(info, "The ad failed to display"); break;
            }
        });
}

void AdNetwork::ShowBanner(const std::string& adUnit, const std::string& placement) {
    engine::Log::Info("[AdNetwork] Banner " + adUnit + " (" + placement + ")");
    bannerShown_ = true;
    banners_.push_back({adUnit, placement, true});
    Unit& u = UnitOf(adUnit);
    // The request is recorded either way, but only an empty, idle unit starts a load. That load is
    // not added to loads_.
    if (u.loaded || u.loading) return;
    u.loading = true;
    LoadScript script = NextLoad(AdFormat::Banner, adUnit);
    After(script.delaySeconds, [this, adUnit, script] {
        Unit& unit = UnitOf(adUnit);
        unit.loading = false;
        unit.loaded = script.success;
        if (script.success) OnLoaded.Invoke(AdFormat::Banner, adUnit);
        else OnLoadFailed.Invoke(AdFormat::Banner, adUnit, script.error);
    });
}

void AdNetwork::DestroyBanner(const std::string& adUnit) {
    engine::Log::Info("[AdNetwork] Banner removed " + adUnit);
    bannerShown_ = false;
    // Emptying the unit makes the next ShowBanner load again.
    UnitOf(adUnit).loaded = false;
    banners_.push_back({adUnit, "", false});
}

void AdNetwork::ShowMediationDebugger() {
    ++mediationDebuggerShown_;
    std::string loaded;
    // The map lists units by name. Its size also counts units that were only scripted or
    // requested, as UnitOf creates an entry on first use.
    for (const auto& [unit, state] : units_)
        if (state.loaded) loaded += (loaded.empty() ? "" : ", ") + unit;
    engine::Log::Info("[AdNetwork] Mediation debugger: " + std::to_string(units_.size()) + " ad units, loaded: " +
                      (loaded.empty() ? "none" : loaded));
}

void AdNetwork::InitializeMobileAds(std::function<void()> onComplete) {
    After(0.f, [done = std::move(onComplete)] {
        if (done) done();
    });
}

void AdNetwork::LoadAppOpenAd(const std::string& adUnit,
                              std::function<void(std::shared_ptr<AppOpenAd>, const std::string&)> onAnswer) {
    loads_.push_back({AdFormat::AppOpen, adUnit});
    // The script is taken now, so overlapping loads of one unit use its scripts in the order of
    // the calls. There is no loading test: each call gets its own answer.
    LoadScript script = NextLoad(AdFormat::AppOpen, adUnit);
    After(script.delaySeconds, [this, adUnit, script, answer = std::move(onAnswer)] {
        if (!answer) return;
        if (!script.success) {
            answer(nullptr, script.error);
            return;
        }
        auto ad = std::make_shared<AppOpenAd>();
        ad->adUnit_ = adUnit;
        // show_ is stored inside the ad, so capturing the shared pointer there would make the ad
        // own itself and never be freed.
        std::weak_ptr<AppOpenAd> weak = ad;
        ad->show_ = [this, weak, alive = std::weak_ptr<bool>(alive_)](AppOpenAd& self) {
            // The caller owns the ad and may keep it longer than the network; Show then raises no
            // events.
            if (!alive.lock()) return;
            ShowScript s = NextShow(AdFormat::AppOpen, self.adUnit());
            AdOutcome outcome = OutcomeOf(s);
            engine::Log::Info("[AdNetwork] Show app-open " + self.adUnit() + " -> " + OutcomeName(outcome));
            shows_.push_back({AdFormat::AppOpen, self.adUnit(), "", outcome});
            // Rounds to the nearest millionth, as the product may fall just beside a whole number:
            // 0.001 dollars gives 1000.
            const long long micros = std::llround(s.revenue * 1'000'000.0);
            PlayScript(
                alive_, std::move(s),
                [weak, micros] {
                    if (auto a = weak.lock()) {
                        a->OnAdFullScreenContentOpened.Invoke();
                        a->OnAdImpressionRecorded.Invoke();
                        a->OnAdPaid.Invoke("USD", micros);
                    }
                },
                [weak](AdStep step) {
                    // If the caller has dropped the ad, its remaining events are skipped. Reward
                    // and Click steps raise no event for app-open ads.
                    auto a = weak.lock();
                    if (!a) return;
                    if (step == AdStep::Hidden) a->OnAdFullScreenContentClosed.Invoke();
                    else if (step == AdStep::Failed) a->OnAdFullScreenContentFailed.Invoke("The ad failed to present");
                });
        };
        answer(ad, "");
    });
}

void AdNetwork::ScriptLoad(const std::string& adUnit, LoadScript script) {
    UnitOf(adUnit).loadScripts.push_back(std::move(script));
}

void AdNetwork::ScriptShow(const std::string& adUnit, ShowScript script) {
    // Stored as given; NextShow normalises it when it is used.
    UnitOf(adUnit).showScripts.push_back(std::move(script));
}

void AdNetwork::SetDefaultLoad(AdFormat format, LoadScript script) { defaultLoad_[static_cast<int>(format)] = script; }
void AdNetwork::SetDefaultShow(AdFormat format, ShowScript script) { defaultShow_[static_cast<int>(format)] = script; }

void AdNetwork::ScriptResult(AdFormat format, AdOutcome outcome) {
    formatResults_[static_cast<int>(format)].push_back(outcome);
}

}  // namespace platform
