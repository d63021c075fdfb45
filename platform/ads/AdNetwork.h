#pragma once
// Stand-in for the ad networks: the mediation SDK (banners, interstitials, rewarded ads) and the app-open
// SDK. Like the real SDKs it answers through callbacks that come later, on the main thread: a load answers
// after a delay of real time, a shown ad reports its display (with a revenue) in the next frame and then its
// reward, click, hidden or failed events in the frames a script chooses. Every show ends with hidden or
// failed (in that frame, later events of the same frame still come, as a real reward may follow the close). Scripts are kept per ad unit; a unit without one uses the defaults of its format. Everything asked
// of the network is recorded for tests.
//
// Deliveries run as engine tasks, so the network needs nothing but the frame loop; a network that goes away
// drops what it still owed.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace platform {

enum class AdFormat { Rewarded = 0, Interstitial = 1, Banner = 2, AppOpen = 3 };

// Outcome words for the records and the short scripting form.
enum class AdOutcome { Success = 0, Declined = 1, Faild = 2, Error = 3 };

// What a displayed ad does afterwards.
enum class AdStep { Reward, Click, Hidden, Failed };

struct AdInfo {
    AdFormat format = AdFormat::Rewarded;
    std::string adUnit;
    std::string placement;  // the label the game attached
    double revenue = 0.0;   // US dollars
};

struct LoadScript {
    bool success = true;
    float delaySeconds = 0.5f;  // real time
    std::string error = "No fill";
};

struct ShowStep {
    AdStep step = AdStep::Hidden;
    int frame = 1;  // frames after the display; steps of one frame come in the order given
};

struct ShowScript {
    double revenue = 0.001;
    // A script that starts with Failed at frame 0 fails to display (no display event, no revenue).
    std::vector<ShowStep> steps;
};

// The default behaviour of a format: rewarded ads grant their reward and close a frame after display, the
// others close a frame after display.
ShowScript DefaultShowScript(AdFormat format);
// The short form: Success watches to the end, Declined closes before the reward, Faild and Error fail to
// display.
ShowScript ScriptFor(AdFormat format, AdOutcome outcome);

struct AdLoadRecord {
    AdFormat format = AdFormat::Rewarded;
    std::string adUnit;
};

struct AdShowRecord {
    AdFormat format = AdFormat::Rewarded;
    std::string adUnit;
    std::string label;
    AdOutcome outcome = AdOutcome::Success;  // what the script made of it
};

struct BannerRecord {
    std::string adUnit;
    std::string label;
    bool shown = true;  // false: the banner was destroyed
};

// One loaded app-open ad; its events are those of the app-open SDK's full-screen content.
class AppOpenAd {
public:
    const std::string& adUnit() const { return adUnit_; }
    // Presents the ad; the events follow from the next frame on. A second Show does nothing.
    void Show();

    engine::Event<> OnAdFullScreenContentClosed;
    engine::Event<const std::string&> OnAdFullScreenContentFailed;  // the error's message
    engine::Event<> OnAdFullScreenContentOpened;
    engine::Event<> OnAdImpressionRecorded;
    engine::Event<const std::string&, long long> OnAdPaid;  // currency code, value in millionths

private:
    friend class AdNetwork;
    std::string adUnit_;
    std::function<void(AppOpenAd&)> show_;
    bool shown_ = false;
};

class AdNetwork {
public:
    AdNetwork();
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // --- The mediation SDK ---
    // The SDK key is kept, never logged.
    void Initialize(const std::string& sdkKey, const std::string& userId);
    bool IsInitialized() const { return initialized_; }
    bool HasSdkKey(const std::string& key) const { return !key.empty() && key == sdkKey_; }
    const std::string& UserId() const { return userId_; }

    // A load of a unit that is loading already is ignored; a loaded unit answers loaded again.
    void Load(AdFormat format, const std::string& adUnit);
    bool IsReady(AdFormat format, const std::string& adUnit) const;
    // Shows a loaded ad (it leaves its unit); a unit with nothing loaded fails to display.
    void Show(AdFormat format, const std::string& adUnit, const std::string& placement);

    void ShowBanner(const std::string& adUnit, const std::string& placement);
    void DestroyBanner(const std::string& adUnit);
    bool IsBannerShown() const { return bannerShown_; }
    // The mediation SDK's debugger screen: here a log of the loaded units, counted for tests.
    void ShowMediationDebugger();
    int MediationDebuggerShown() const { return mediationDebuggerShown_; }

    engine::Event<AdFormat, const std::string&> OnLoaded;                       // format, unit
    engine::Event<AdFormat, const std::string&, const std::string&> OnLoadFailed;  // format, unit, error
    engine::Event<const AdInfo&> OnDisplayed;
    engine::Event<const AdInfo&, const std::string&> OnDisplayFailed;  // ad, error
    engine::Event<const AdInfo&> OnClicked;
    engine::Event<const AdInfo&> OnHidden;
    engine::Event<const AdInfo&> OnRewardReceived;

    // --- The app-open SDK ---
    // Calls onComplete in the next frame.
    void InitializeMobileAds(std::function<void()> onComplete);
    // Answers after the unit's load delay with an ad, or with none and the error's message.
    void LoadAppOpenAd(const std::string& adUnit,
                       std::function<void(std::shared_ptr<AppOpenAd>, const std::string& error)> onAnswer);

    // --- Scripts ---
    // Queued per unit, used one per load or show; without one the format's default is used.
    void ScriptLoad(const std::string& adUnit, LoadScript script);
    void ScriptShow(const std::string& adUnit, ShowScript script);
    void SetDefaultLoad(AdFormat format, LoadScript script);
    void SetDefaultShow(AdFormat format, ShowScript script);
    // The next show of the format, whatever its unit (checked after the unit's own scripts).
    void ScriptResult(AdFormat format, AdOutcome outcome);

    const std::vector<AdLoadRecord>& Loads() const { return loads_; }
    const std::vector<AdShowRecord>& Shows() const { return shows_; }
    const std::vector<BannerRecord>& Banners() const { return banners_; }

private:
    struct Unit {
        bool loaded = false;
        bool loading = false;
        std::deque<LoadScript> loadScripts;
        std::deque<ShowScript> showScripts;
    };
    // Ad units name one unit of one format.
    Unit& UnitOf(const std::string& adUnit) { return units_[adUnit]; }
    LoadScript NextLoad(AdFormat format, const std::string& adUnit);
    ShowScript NextShow(AdFormat format, const std::string& adUnit);
    // Runs `deliver` after `seconds` of real time (in a later frame), unless the network has gone.
    void After(float seconds, std::function<void()> deliver);

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool initialized_ = false;
    std::string sdkKey_;
    std::string userId_;
    std::map<std::string, Unit> units_;
    std::map<int, LoadScript> defaultLoad_;
    std::map<int, ShowScript> defaultShow_;
    std::map<int, std::deque<AdOutcome>> formatResults_;
    bool bannerShown_ = false;
    std::vector<AdLoadRecord> loads_;
    std::vector<AdShowRecord> shows_;
    std::vector<BannerRecord> banners_;
    int mediationDebuggerShown_ = 0;
};

}  // namespace platform
