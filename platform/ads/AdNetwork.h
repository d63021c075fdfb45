#pragma once
// Stand-in for the ad network: it answers every rewarded or interstitial show after a short wait with a result
// that tests can script, Success (the reward is granted) unless told otherwise, and records every show and
// every banner. The wait itself is the caller's: Show hands back the delay to wait for before the answer.
#include <deque>
#include <string>
#include <vector>

namespace platform {

enum class AdFormat { Rewarded = 0, Interstitial = 1 };

// What the network reports at the end of a full-screen ad. The names are the ones the game uses.
enum class AdOutcome { Success = 0, Declined = 1, Faild = 2, Error = 3 };

struct AdShowRecord {
    AdFormat format = AdFormat::Rewarded;
    std::string adUnit;
    std::string label;  // the placement label the game attached
    AdOutcome outcome = AdOutcome::Success;
};

struct BannerRecord {
    std::string adUnit;
    std::string label;
    bool shown = true;  // false: the banner was removed
};

struct AdAnswer {
    AdOutcome outcome = AdOutcome::Success;
    float delaySeconds = 0.f;  // real time
};

class AdNetwork {
public:
    // Queues a result for the next show of that format; unscripted shows get the default result.
    void ScriptResult(AdFormat format, AdOutcome outcome);
    void SetDefaultResult(AdOutcome outcome) { defaultOutcome_ = outcome; }
    AdOutcome DefaultResult() const { return defaultOutcome_; }
    // The wait between a show and its answer, in seconds of real time.
    void SetResponseDelay(float seconds) { delay_ = seconds; }
    float ResponseDelay() const { return delay_; }
    // Whether an ad of the format is loaded; true unless set otherwise.
    void SetReady(AdFormat format, bool ready);
    bool IsReady(AdFormat format) const;

    // Shows a full-screen ad: records it and gives its result (the next scripted one, else the default).
    AdAnswer Show(AdFormat format, const std::string& adUnit, const std::string& label);

    void ShowBanner(const std::string& adUnit, const std::string& label);
    void RemoveBanner(const std::string& adUnit);
    bool IsBannerShown() const { return bannerShown_; }

    const std::vector<AdShowRecord>& Shows() const { return shows_; }
    const std::vector<BannerRecord>& Banners() const { return banners_; }
    // Back to the defaults with empty records.
    void Reset();

private:
    std::deque<AdOutcome> scripted_[2];
    bool ready_[2] = {true, true};
    AdOutcome defaultOutcome_ = AdOutcome::Success;
    float delay_ = 0.5f;
    bool bannerShown_ = false;
    std::vector<AdShowRecord> shows_;
    std::vector<BannerRecord> banners_;
};

}  // namespace platform
