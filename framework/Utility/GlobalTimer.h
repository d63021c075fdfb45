#pragma once
// The shared current time stamp (advanced by frame time, re-read from the system clock now and then),
// count-down timers by id, and the published frame time of the game.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/DataAsset.h"
#include "framework/Utility/SceneSingleton.h"

namespace ZelkorGames {

enum class RefreshTimeMethod : int { SystemDateTime = 0, FrameDeltaTime = 1 };

class GlobalTimerSetting : public engine::CloneableAsset<GlobalTimerSetting> {
public:
    int RegulateRateIfDelta = 60;
    RefreshTimeMethod refreshTimeMethod = RefreshTimeMethod::FrameDeltaTime;
    void FromJson(const nlohmann::json& fields) override;
};

class GlobalTimer : public SceneSingleton<GlobalTimer> {
public:
    class Timer {
    public:
        std::string id;
        std::function<void()> OnComplete;
        std::function<void(int)> OnUpdate;
        bool Finished = false;
        std::int32_t completeTimeStamp = 0;

        int LeftTime() const;
        // Ends the timer without completion; it leaves the list after the frame.
        void Dispose();
        bool disposed() const { return disposed_; }

    private:
        friend class GlobalTimer;
        void Tick();
        bool disposed_ = false;
    };
    using TimerPtr = std::shared_ptr<Timer>;

    std::function<void()> OnResume;

    static float deltaTime() { return Instance()->_deltaTime; }
    static float fixedDeltaTime() { return Instance()->_fixedDeltaTime; }
    // Read from the system clock when still 0; reading it creates no timer object.
    static std::int32_t CurrentTimeStamp();
    static double CurrentTimeStampExact() { return _currentTimeStamp; }
    static void UpdateTimeStampToSystemTime();
    // Back to "not yet read" (tests).
    static void ResetTimeStamp() { _currentTimeStamp = 0.0; }

    static TimerPtr RegisteTimer(const std::string& id, std::int32_t completeTimeStamp, std::function<void(int)> OnUpdate,
                                 std::function<void()> OnComplete, bool AutoRenew);
    static TimerPtr RenewTimer(const std::string& id, std::int32_t completeTimeStamp, std::function<void(int)> OnUpdate,
                               std::function<void()> OnComplete);
    static TimerPtr RenewTimer(const TimerPtr& counter, std::int32_t completeTimeStamp, std::function<void(int)> OnUpdate,
                               std::function<void()> OnComplete);
    const std::vector<TimerPtr>& allTimer() const { return allTimer_; }
    const GlobalTimerSetting& setting() const { return *setting_; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool focused) override;

private:
    float _deltaTime = 0.f;
    float _fixedDeltaTime = 0.02f;
    static inline double _currentTimeStamp = 0.0;
    std::unique_ptr<GlobalTimerSetting> setting_;
    float tempRegulateRate = 0.f;
    std::vector<TimerPtr> allTimer_;
};

enum class TimeStampUnit : int { Second = 0, Minute = 1, Hour = 2, Day = 3 };

// A rough stamp from one system-clock reading plus game time; nothing in the game uses it.
class TimeStampHelper {
public:
    static std::int32_t RoughTimeStamp();
    static bool isEverTimeStamped() { return _first_time_stamp != 0; }
    static void RefreshTimeStampReference();
    static std::int32_t GetRoughTimeStamp(TimeStampUnit unit);

private:
    static inline std::int32_t _first_time_stamp = 0;
    static inline std::int32_t _first_game_time = 0;
};

}  // namespace ZelkorGames
