#pragma once
// The coin doubling's two screens: the button among the side buttons with a live count-down in one of three
// looks (doubling running, free doubling ready, time until the next free one), and the dialog "TimeSoda"
// that starts a doubling, free or after a rewarded advert.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "framework/Utility/GlobalTimer.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"
#include "viewsystem/ViewSystemSaveData.h"

class MainGamePlayData;
class UIManager;
class UI_SkewedImage;
namespace platform {
class Localize;
class LocalizationParamsManager;
}  // namespace platform
namespace ZelkorGames::ViewSystem {
class ViewElement;
}

class UI_AdLimitDoubleBtn : public engine::Cloneable<UI_AdLimitDoubleBtn, ZelkorGames::ViewSystem::ViewElementLifeCycle> {
public:
    static constexpr const char* kDoublingTimer = "CoinDoubleing";
    static constexpr const char* kNextFreeTimer = "NextFreeDouble";

    UI_AdLimitDoubleBtn() = default;
    UI_AdLimitDoubleBtn(const UI_AdLimitDoubleBtn& o);

    UIManager* uIManager = nullptr;                // injected; not used here
    MainGamePlayData* mainGamePlaydata = nullptr;  // injected; not used here
    engine::Ref<engine::ui::Button> button;
    engine::Ref<platform::LocalizationParamsManager> countTextLocalizeParam;
    engine::Ref<platform::Localize> countTextLocalize;
    ZelkorGames::ViewSystem::ViewElementOverride doubleingOverride, normalOverride, freeDoubleOverride;
    engine::Ref<ZelkorGames::ViewSystem::ViewElement> viewElement;
    ZelkorGames::GlobalTimer::TimerPtr doubleingTimer, nextFreeTimer;
    std::string message;
    int t = 0;

    void RefreshView();
    void UpdateTime(int timeLeft);
    // While a doubling runs, nothing; else the dialog "TimeSoda".
    void OnBtnClick();
    // The time text of a number of seconds, in the largest two units.
    static std::string FormatTime(int timeLeft);

    void VisitInjections(engine::Injector& injector) override;
    void Awake() override;
    void OnDestroy() override;
    void OnStartShow() override;
    void Configure(const nlohmann::json& fields) override;

private:
    // Each button counts down on timers of its own, so two live buttons don't stop each other's.
    std::string TimerId(const char* base) const;
    void DisposeTimers();
    ScreenPaths paths_;
    engine::Connection click_, doublingStarted_;
};

class UI_DialogTimeSoda : public engine::Cloneable<UI_DialogTimeSoda, ZelkorGames::ViewSystem::ViewElementLifeCycle>,
                          public ZelkorGames::ViewSystem::IViewElementInjectable {
public:
    static constexpr const char* kPage = "TimeSoda";

    UI_DialogTimeSoda() = default;
    UI_DialogTimeSoda(const UI_DialogTimeSoda& o);

    engine::Ref<engine::ui::Button> btnOK;
    engine::Ref<engine::ui::Button> btnNO;
    engine::Ref<platform::Localize> desText, timeText, btnOKText;
    engine::Ref<UI_SkewedImage> shineTargetRenderer;
    std::string shineMaterial = "Shine";

    void OnAdClick();
    void SetShine(bool isShine);
    // The free doubling's time in the player's local time, as the device shows dates and times.
    static std::string NextFreeTimeText();

    void Awake() override;
    void OnDestroy() override;
    void OnStartShow() override;
    void Configure(const nlohmann::json& fields) override;

private:
    ScreenPaths paths_;
    engine::Connection no_, ok_;
    bool adInFlight_ = false;
};
