#pragma once
// What the song catalogue needs of the economy, the ads, analytics and the screens. Those services live in
// the layers above the game, so the start-up fills these hooks; an empty hook does nothing (and a question
// gets the answer of a device without that service).
#include <functional>
#include <string>

#include "platform/analytics/AnalyticsLog.h"

// Result of a rewarded advert; only Success grants the unlock.
enum class SongAdResult { Success = 0, Declined = 1, Faild = 2, Error = 3 };

struct SongServices {
    // Currency (coins).
    std::function<bool(int amount)> verifyCoinEnough;
    std::function<bool(int amount, const std::string& purpose)> consumeCoin;
    // Player level from the sum of the songs' scores.
    std::function<void(bool instantUpdate)> calculateLevel;
    // Rewarded adverts: the reward-scene name, then the advert itself with its completion.
    std::function<void(const std::string& scene)> setRewardScene;
    std::function<void(std::function<void(SongAdResult)> onFinish, const std::string& placement,
                       const std::string& analyticsData)>
        showRewardedAds;
    std::function<void(const std::string& name, const platform::AnalyticsParameters& parameters)> logCustomEvent;
    // Screens.
    std::function<void()> showCurrencyNotEnoughBubble;
    std::function<void()> refreshNotify;
    std::function<void(const std::string& text)> setInitLoadingText;
    std::function<void(const std::string& message)> showToastMessage;
    // Device: internet reachable of any kind (default: yes).
    std::function<bool()> internetReachable;

    // The hooks of this run.
    static SongServices& Current();
    // Back to empty hooks (tests).
    static void Reset();

    bool InternetReachable() const { return internetReachable ? internetReachable() : true; }
    void LogCustomEvent(const std::string& name, const platform::AnalyticsParameters& parameters = {}) const {
        if (logCustomEvent) logCustomEvent(name, parameters);
    }
    void SetInitLoadingText(const std::string& text) const {
        if (setInitLoadingText) setInitLoadingText(text);
    }
};

// The translation of a term in the current language, or the term itself when there is none.
std::string SongTerm(const std::string& term);
