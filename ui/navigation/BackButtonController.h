#pragma once
// The back key (Escape) acts on the topmost back button on screen: screens mark their back or close button
// with a BackButtonRegister, which puts it on the stack while its element is shown. With no such button the
// back key closes an open message box or asks whether to quit.
#include <vector>

#include "engine/ui/Selectable.h"
#include "framework/Utility/SceneSingleton.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"

namespace ZelkorGames::ViewSystem {
class ViewController;
}

class BackButtonController : public ZelkorGames::SceneSingleton<BackButtonController> {
public:
    // In registration order; the top is the last entry and a button may stand in it more than once.
    std::vector<engine::Ref<engine::ui::Button>> currentBtns;
    engine::Ref<engine::ui::Button> currentBtn;

    void RegisterBackButton(engine::ui::Button* btn);
    // Removes the first occurrence (nothing when absent).
    void UnRegisterBackButton(engine::ui::Button* btn);
    // Clicks the topmost button that can take a click, as a tap would; entries whose button is gone leave the
    // stack first. False when there was none.
    bool ClickBtn();
    static ZelkorGames::ViewSystem::ViewController* viewController();

    void Update() override;

private:
    void ShowQuitQuestion();
    // The topmost button of the stack that can take a click stands on screen under something (a message box).
    bool TopButtonCovered() const;
};

class BackButtonRegister : public engine::Cloneable<BackButtonRegister, ZelkorGames::ViewSystem::ViewElementLifeCycle> {
public:
    bool registerButton = false;

    BackButtonRegister() = default;
    BackButtonRegister(const BackButtonRegister& o)
        : engine::Cloneable<BackButtonRegister, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o), registerButton(o.registerButton) {}

    void Awake() override;
    void OnStartShow() override;
    void OnStartLeave() override;
    // Template: "register" (bool).
    void Configure(const nlohmann::json& fields) override { screen_fields::Read(fields, "register", registerButton); }

private:
    engine::Ref<engine::ui::Button> button_;
};
