/*
 * Turns one press of the back key into at most one action. Update tries the answers in a fixed
 * order, and the first that applies ends the frame's work, so moving a branch changes what the key
 * does. The stack it draws on is filled and emptied by BackButtonRegister as elements are shown
 * and leave.
 */
#include "ui/navigation/BackButtonController.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/GameSystem/ApplicationController.h"
#include "ui/common/PressableButtons.h"
#include "ui/common/ScriptLocalization.h"
#include "ui/common/UI_MessageBox.h"
#include "viewsystem/ViewController.h"

using ZelkorGames::ViewSystem::ViewController;

namespace {

bool OverlayLive(ViewController* views, const std::string& page) {
    return views && views->IsViewPageExsit(page) && views->IsOverPageLive(page, false);
}

bool Clickable(const engine::ui::Button* b) {
    return b && b->gameObject()->activeInHierarchy() && b->isActiveAndEnabled() && b->IsInteractable();
}

}  // namespace

ViewController* BackButtonController::viewController() { return ViewController::Instance.get(); }

void BackButtonController::RegisterBackButton(engine::ui::Button* btn) {
    // Duplicates are kept on purpose of the count: a button registered twice needs two removals
    // before it is off the stack.
    if (btn) currentBtns.emplace_back(btn);
}

void BackButtonController::UnRegisterBackButton(engine::ui::Button* btn) {
    // Searches from the bottom: with A, B, A on the stack, removing A leaves B, A, and A is still
    // on top. A null btn matches an entry whose button is gone.
    auto it = std::find_if(currentBtns.begin(), currentBtns.end(), [btn](const auto& r) { return r.get() == btn; });
    if (it != currentBtns.end()) currentBtns.erase(it);
}

bool BackButtonController::ClickBtn() {
    // A button whose screen was destroyed would otherwise stay on top and swallow every press.
    std::erase_if(currentBtns, [](const auto& r) { return !r; });
    // Forgets the button of the last press, so that it can't be clicked again when the search
    // finds none.
    currentBtn.reset();
    // Entries that can't take a click are passed over but stay on the stack, ready for when they
    // can again.
    for (auto it = currentBtns.rbegin(); it != currentBtns.rend(); ++it)
        if (Clickable(it->get())) {
            currentBtn = *it;
            break;
        }
    engine::ui::Button* btn = currentBtn.get();
    if (!btn) return false;
    engine::Log::Info("[BackKey] Presses " + screen_buttons::NameOf(*btn));
    engine::ui::PointerEventData data;
    data.pointerPress = engine::Ref<engine::GameObject>(btn->gameObject());
    // The click may change currentBtns through UnRegisterBackButton. That does no harm here, as
    // the search is over and btn is not used afterwards.
    engine::ui::ExecuteEvent<engine::ui::IPointerClickHandler>(btn->gameObject(),
                                                               [&](engine::ui::IPointerClickHandler& h) { h.OnPointerClick(data); });
    return true;
}

// Only the topmost clickable button decides; those below it are not looked at. This runs before
// ClickBtn clears out dead entries, so it relies on Clickable turning down null.
bool BackButtonController::TopButtonCovered() const {
    for (auto it = currentBtns.rbegin(); it != currentBtns.rend(); ++it) {
        engine::ui::Button* b = it->get();
        if (!Clickable(b)) continue;
        // A button on a canvas with something over its place.
        const bool onCanvas = dynamic_cast<engine::ui::RectTransform*>(b->transform()) && b->gameObject()->GetComponentInParent<engine::ui::Canvas>();
        return onCanvas && !screen_buttons::PressPoint(*b).has_value();
    }
    return false;
}

void BackButtonController::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    ViewController* views = viewController();
    // Each answer is logged, so that whoever follows a run sees what the key did.
    if (views && views->IsPageTransition()) {
        // The press is dropped, not stored: nothing happens after the page change unless the key
        // is pressed again.
        engine::Log::Info("[BackKey] Waits: a page change is under way");
        return;
    }
    if (OverlayLive(views, "Continue")) {
        engine::Log::Info("[BackKey] Waits: the continue offer answers by its buttons");
        return;
    }
    // A message box over the top back button is the top one: the key closes the box first.
    if (OverlayLive(views, UI_MessageBox::kPage) && TopButtonCovered()) {
        engine::Log::Info("[BackKey] Closes the message box");
        UI_MessageBox::Close();
        return;
    }
    if (ClickBtn()) return;
    // In a play the back key acts only through its buttons (pause, resume): no quit question over the road.
    auto* app = ZelkorGames::GameSystem::ApplicationController::Instance;
    if (app && app->isInGame()) return;
    // Reached when no button took the click. The check above misses a box with no back button
    // under it, and without this one the quit question would be asked again while it is already
    // up.
    if (OverlayLive(views, UI_MessageBox::kPage)) {
        engine::Log::Info("[BackKey] Closes the message box");
        UI_MessageBox::Close();
        return;
    }
    engine::Log::Info("[BackKey] Asks whether to quit");
    ShowQuitQuestion();
}

void BackButtonController::ShowQuitQuestion() {
    UI_MessageBox::Show(ScriptLocalization::Info(), ScriptLocalization::QuitAppCheckMsg(),
                        {{ScriptLocalization::Confirm(), [] { engine::Application::Quit(); }, BtnColor::Pink, true},
                         {ScriptLocalization::Cancel(), [] {}, BtnColor::Green, true}},
                        "", nullptr, BtnLayout::Horizon, nullptr, true);
}

void BackButtonRegister::Awake() {
    ViewElementLifeCycle::Awake();
    button_ = engine::Ref<engine::ui::Button>(GetComponent<engine::ui::Button>());
}

void BackButtonRegister::OnStartShow() {
    ViewElementLifeCycle::OnStartShow();
    if (registerButton && button_) BackButtonController::Instance()->RegisterBackButton(button_.get());
}

void BackButtonRegister::OnStartLeave() {
    ViewElementLifeCycle::OnStartLeave();
    // HasInstance keeps a late leave from calling on a controller that is not there. If nothing
    // was registered, the removal finds no entry and changes nothing.
    if (BackButtonController::HasInstance()) BackButtonController::Instance()->UnRegisterBackButton(button_.get());
}
