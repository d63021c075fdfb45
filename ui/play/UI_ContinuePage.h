#pragma once
// The overlay page "Continue": a 10-second count-down, a button that continues the play after a rewarded
// advert and one that declines. The answer goes to the play's isContinueResult, which the continue flow
// waits for; any answer ends the count-down. UI_ContinuePage_Tut is the tutorial's one-button variant.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "framework/Utility/JuicyText.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"

class AudioController;
namespace engine::audio {
class AudioClip;
}
namespace platform {
class Localize;
}
namespace ZelkorGames {
class SelectablePalette;
}

class UI_ContinuePage : public engine::Cloneable<UI_ContinuePage, ZelkorGames::ViewSystem::ViewElementLifeCycle> {
public:
    static constexpr float kCountDownSeconds = 10.f;

    UI_ContinuePage() = default;
    UI_ContinuePage(const UI_ContinuePage& o);

    engine::Ref<engine::ui::Button> adBtn;
    engine::Ref<engine::ui::Button> noBtn;
    engine::Ref<platform::Localize> btnText;
    // Held while an advert runs.
    bool pauseCountDown = false;
    std::string btnPalette_Ad = "PinkYellow";
    float counter = 0.f;
    int countDownDuration = 10;
    engine::Ref<ZelkorGames::JuicyText> countDownText;
    std::shared_ptr<engine::audio::AudioClip> tickSfx;
    AudioController* audioController = nullptr;  // injected
    // Ticks heard (the digit shown at each), for the headless player and tests.
    int tickCount = 0;

    // The continue button: free while the first-death flag holds, else after a rewarded advert; only
    // Success continues. A press while its advert runs does nothing.
    void TryContinue();
    // The decline button.
    void OnNoClick();
    static void Answer(bool continuePlay);
    bool adInFlight() const { return adInFlight_; }

    void VisitInjections(engine::Injector& injector) override;
    void Awake() override;
    void OnDestroy() override;
    void OnStartShow() override;
    void Configure(const nlohmann::json& fields) override;

private:
    engine::Routine CountDownTask();
    ScreenPaths paths_;
    engine::ConnectionList buttons_;
    std::shared_ptr<engine::RoutineHandle> countDown_;
    bool adInFlight_ = false;
};

class UI_ContinuePage_Tut : public engine::Cloneable<UI_ContinuePage_Tut, ZelkorGames::ViewSystem::ViewElementLifeCycle> {
public:
    UI_ContinuePage_Tut() = default;
    UI_ContinuePage_Tut(const UI_ContinuePage_Tut& o)
        : engine::Cloneable<UI_ContinuePage_Tut, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o), paths_(o.paths_) {}

    engine::Ref<engine::ui::Button> continueButtn;

    void Awake() override;
    void Configure(const nlohmann::json& fields) override { paths_.Read(fields, {"continueButtn"}); }

private:
    ScreenPaths paths_;
    engine::Connection click_;
};
