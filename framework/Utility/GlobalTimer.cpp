/*
 * Keeps one shared time stamp and runs count-down timers against it. Each Update moves the stamp,
 * ticks the timers and then re-reads the system clock if enough frame time has built up;
 * LateUpdate drops the finished timers. Registering a timer also ticks it once on the spot, and
 * renewing disposes the holder of the id before registering again. A separate helper estimates the
 * stamp from one clock reading plus elapsed game time.
 */
#include "framework/Utility/GlobalTimer.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "framework/Utility/Utility.h"

namespace ZelkorGames {

void GlobalTimerSetting::FromJson(const nlohmann::json& f) {
    // A missing key keeps the member's present value, so an asset may list just what it overrides.
    RegulateRateIfDelta = f.value("RegulateRateIfDelta", RegulateRateIfDelta);
    if (f.contains("refreshTimeMethod")) {
        auto& m = f.at("refreshTimeMethod");
        if (m.is_string()) {
            std::string s = m.get<std::string>();
            if (s == "SystemDateTime") refreshTimeMethod = RefreshTimeMethod::SystemDateTime;
            else if (s == "FrameDeltaTime") refreshTimeMethod = RefreshTimeMethod::FrameDeltaTime;
            else throw std::invalid_argument("unknown refreshTimeMethod \"" + s + "\"");
        } else {
            refreshTimeMethod = static_cast<RefreshTimeMethod>(m.get<int>());
        }
    }
}

int GlobalTimer::Timer::LeftTime() const {
    // A stamp already passed gives 0, not a negative number, and Tick relies on that 0 to detect
    // completion.
    std::int32_t now = CurrentTimeStamp();
    return now >= completeTimeStamp ? 0 : completeTimeStamp - now;
}

void GlobalTimer::Timer::Dispose() {
    if (disposed_) return;
    // Neither callback runs here. Finished makes Tick skip the timer and LateUpdate remove it.
    completeTimeStamp = 0;
    Finished = true;
    disposed_ = true;
}

void GlobalTimer::Timer::Tick() {
    if (Finished) return;
    int left = LeftTime();
    // The last update reports 0 and comes before OnComplete.
    if (OnUpdate) OnUpdate(left);
    if (left == 0) {
        if (OnComplete) OnComplete();
        Finished = true;
    }
}

std::int32_t GlobalTimer::CurrentTimeStamp() {
    // 0.0 means "not yet read". Truncation hides the fraction added by frame time: 28810.9 reads
    // as 28810.
    if (_currentTimeStamp == 0.0) _currentTimeStamp = GameSystem::Utility::GetTimeStamp();
    return static_cast<std::int32_t>(std::trunc(_currentTimeStamp));
}

void GlobalTimer::UpdateTimeStampToSystemTime() { _currentTimeStamp = GameSystem::Utility::GetTimeStamp(); }

void GlobalTimer::Awake() {
    engine::AssetDatabase::RegisterType<GlobalTimerSetting>("GlobalTimerSetting");
    setting_ = engine::AssetDatabase::LoadResource<GlobalTimerSetting>("GlobalTimerSetting");
    // Without an asset the defaults apply, so setting_ is set before Update reads it.
    if (!setting_) setting_ = std::make_unique<GlobalTimerSetting>();
    UpdateTimeStampToSystemTime();
}

void GlobalTimer::Update() {
    _deltaTime = engine::Time::deltaTime();
    _fixedDeltaTime = engine::Time::fixedDeltaTime();
    // Frame time adds up here in both refresh modes.
    tempRegulateRate += _deltaTime;
    if (setting_->refreshTimeMethod == RefreshTimeMethod::FrameDeltaTime) _currentTimeStamp += _deltaTime;
    else UpdateTimeStampToSystemTime();
    // Last registered first, so callbacks may register, renew or dispose timers during the pass.
    for (std::size_t i = allTimer_.size(); i-- > 0;) {
        // A callback can change the list, so the index is checked against the present size.
        if (i >= allTimer_.size() || !allTimer_[i]) continue;
        // Renewal inside a callback erases this timer from the list; the copied pointer keeps it
        // alive until Tick returns.
        TimerPtr keep = allTimer_[i];
        keep->Tick();
    }
    // The comparison is strict: at the default 60 and frames of 1 s, the re-read comes in frame
    // 61. It follows the ticks, so timers see the corrected stamp in the next frame.
    if (tempRegulateRate > static_cast<float>(setting_->RegulateRateIfDelta)) {
        UpdateTimeStampToSystemTime();
        tempRegulateRate = 0.f;
    }
}

void GlobalTimer::LateUpdate() {
    std::erase_if(allTimer_, [](const TimerPtr& t) { return !t || t->Finished; });
}

void GlobalTimer::OnApplicationFocus(bool focused) {
    if (!focused) return;
    // The stamp is refreshed first, so OnResume already reads the new time.
    UpdateTimeStampToSystemTime();
    if (OnResume) OnResume();
}

GlobalTimer::TimerPtr GlobalTimer::RegisteTimer(const std::string& id, std::int32_t completeTimeStamp,
                                                std::function<void(int)> OnUpdate, std::function<void()> OnComplete,
                                                bool AutoRenew) {
    GlobalTimer* self = Instance();
    // Finished timers count as well, so an id stays taken until LateUpdate removes its timer.
    for (auto& t : self->allTimer_)
        if (t && t->id == id) {
            // RenewTimer erases the holder and calls back here; the id is then free, which ends
            // the recursion.
            if (AutoRenew) return RenewTimer(id, completeTimeStamp, std::move(OnUpdate), std::move(OnComplete));
            engine::Log::Error("Counter with given id is already exist!");
            return nullptr;
        }
    auto timer = std::make_shared<Timer>();
    timer->id = id;
    timer->completeTimeStamp = completeTimeStamp;
    timer->OnUpdate = std::move(OnUpdate);
    timer->OnComplete = std::move(OnComplete);
    self->allTimer_.push_back(timer);
    // The timer is listed before this tick, so an OnComplete that renews the same id can find it.
    // A stamp already passed completes within this call.
    timer->Tick();
    return timer;
}

GlobalTimer::TimerPtr GlobalTimer::RenewTimer(const std::string& id, std::int32_t completeTimeStamp,
                                              std::function<void(int)> OnUpdate, std::function<void()> OnComplete) {
    GlobalTimer* self = Instance();
    for (std::size_t i = 0; i < self->allTimer_.size(); ++i)
        if (self->allTimer_[i] && self->allTimer_[i]->id == id) {
            // This copy outlives the erase, so the old timer can still be marked disposed for
            // whoever holds it.
            TimerPtr old = self->allTimer_[i];
            self->allTimer_.erase(self->allTimer_.begin() + static_cast<std::ptrdiff_t>(i));
            old->Dispose();
            break;
        }
    return RegisteTimer(id, completeTimeStamp, std::move(OnUpdate), std::move(OnComplete), true);
}

GlobalTimer::TimerPtr GlobalTimer::RenewTimer(const TimerPtr& counter, std::int32_t completeTimeStamp,
                                              std::function<void(int)> OnUpdate, std::function<void()> OnComplete) {
    return RenewTimer(counter->id, completeTimeStamp, std::move(OnUpdate), std::move(OnComplete));
}

void TimeStampHelper::RefreshTimeStampReference() {
    // Both readings belong together: with stamp 1000 taken at game time 5, game time 8.2 gives
    // 1003.
    _first_time_stamp = GameSystem::Utility::GetTimeStamp();
    _first_game_time = static_cast<std::int32_t>(std::floor(engine::Time::time()));
}

std::int32_t TimeStampHelper::RoughTimeStamp() {
    if (_first_time_stamp == 0) RefreshTimeStampReference();
    return _first_time_stamp + static_cast<std::int32_t>(std::floor(engine::Time::time())) - _first_game_time;
}

std::int32_t TimeStampHelper::GetRoughTimeStamp(TimeStampUnit unit) {
    float s = static_cast<float>(RoughTimeStamp());
    // Each larger unit is floored from the smaller one: 7259 seconds give 120 minutes, 2 hours and
    // 0 days.
    switch (unit) {
        case TimeStampUnit::Second:
            return static_cast<std::int32_t>(s);
        case TimeStampUnit::Minute:
            return static_cast<std::int32_t>(std::floor(s / 60.f));
        case TimeStampUnit::Hour:
            return static_cast<std::int32_t>(std::floor(std::floor(s / 60.f) / 60.f));
        case TimeStampUnit::Day:
            return static_cast<std::int32_t>(std::floor(std::floor(std::floor(s / 60.f) / 60.f) / 24.f));
    }
    throw std::runtime_error("Invalid TimeStampUnit");
}

}  // namespace ZelkorGames
