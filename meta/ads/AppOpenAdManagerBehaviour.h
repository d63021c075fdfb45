#pragma once
// The app-open ad shown while the game loads at start: three app-open units load into three slots and, for
// at most 8 seconds of polling, the first loaded one is shown. A player who has not played yet gets none,
// and none is shown on a return from the background. The component also logs the app's foreground and
// background events ("app_start", "app_end" with the time spent) and the app-open impression.
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "framework/Utility/SceneSingleton.h"
#include "platform/ads/AdNetwork.h"
#include "platform/analytics/AnalyticsLog.h"

class AppOpenAdManagerBehaviour : public ZelkorGames::SceneSingleton<AppOpenAdManagerBehaviour> {
public:
    // The global-timer stamp at which the current foreground period began.
    static inline double AppTime = 0.0;

    // Slot 0 uses the first unit, slot 1 the second, any other the third.
    std::string AppPlacement_First = "ca-app-pub-0000000000000000/0000000011";
    std::string AppPlacement_Second = "ca-app-pub-0000000000000000/0000000012";
    std::string AppPlacement_Third = "ca-app-pub-0000000000000000/0000000013";

    std::array<std::shared_ptr<platform::AppOpenAd>, 3> adCaches;
    std::array<std::chrono::system_clock::time_point, 3> adLoadTimes{};
    // The slot of the ad on screen; -1 when none.
    int lastShowAd = -1;
    bool isShowingAd = false;
    // The running ad poll, or none.
    std::shared_ptr<engine::RoutineHandle> tryShowAdCoroutine;
    // Polling time used so far; never reset, so the 8 s budget is spent once per run.
    float time = 0.f;
    std::chrono::system_clock::time_point loadTime{};

    // Empties the slots, starts the app-open SDK (which then loads slots 0, 1 and 2) and starts the poll.
    void Awake() override;

    // Starts the poll, except for a player who never played; a call while a poll runs is ignored.
    void TryShowAdOnceAdIsAvailable();
    // Stops the poll that waits to show an app-open ad, if one runs.
    void StopTryShowAdOnceAdIsAvailable();
    // Slots outside 0 to 2 are ignored.
    void LoadAd(int index, std::function<void()> OnComplete = nullptr);
    // Shows the first loaded slot (0, 1, 2); true when one was shown.
    bool ShowAdIfAvailable();
    // Fewer than 4 hours since loadTime; nothing reads it.
    bool IsAdAvailable() const;
    std::string GetPlacementByIndex(int index) const;
    // Waits until the analytics services are attached, then logs the event; nothing starts it.
    engine::Routine DelayAnalysicEvent(std::string name, platform::AnalyticsParameters parameterValue);

    // Background: "app_end" with the seconds since AppTime; foreground: a new AppTime and "app_start".
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine Poll();
    void Reload(int slot);

    // The ad on screen, kept until the next one is shown.
    std::shared_ptr<platform::AppOpenAd> shownAd_;
    engine::ConnectionList shownAdEvents_;
};
