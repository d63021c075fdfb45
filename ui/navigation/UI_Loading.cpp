/*
 * Binds the loading pages' elements by path and, on each show, starts a delayed routine that
 * reveals the leave button, whose click leaves the overlay.
 */
#include "ui/navigation/UI_Loading.h"

#include "engine/core/Await.h"
#include "framework/Utility/CoroutineManager.h"
#include "viewsystem/ViewController.h"

using ZelkorGames::ViewSystem::ViewController;

namespace {

// The button is held by reference through the wait and looked up again afterwards, as it may be
// gone by then.
engine::Routine ShowLeaveButtonLater(engine::Ref<ZelkorGames::ViewSystem::ViewElement> button) {
    co_await engine::WaitForSeconds{UI_Loading::kLeaveButtonDelay};
    if (auto* ve = button.get()) ve->OnShow(true);
}

}  // namespace

void UI_Loading::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "leaveBtnViewElement", leaveBtnViewElement);
    paths_.Bind(*this, "leaveBtn", leaveBtn);
    if (auto* button = leaveBtn.get())
        leaveClicked_ = button->onClick.Connect([] {
            // The view controller is looked up at the click, not captured when the button is
            // bound.
            if (auto* views = ViewController::Instance.get()) views->LeaveOverlayViewPage(kPage);
        });
}

void UI_Loading::OnStartShow() {
    ViewElementLifeCycle::OnStartShow();
    // On the shared host: the wait outlives the overlay's leave.
    if (auto* host = ZelkorGames::CoroutineManager::Instance()) host->StartRoutine(ShowLeaveButtonLater(leaveBtnViewElement));
}

void UI_LoadingBG::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "itemTipText", itemTipText);
    paths_.Bind(*this, "itemTipIcon", itemTipIcon);
}
