/*
 * Reduces each page change to whether the page is "Store" and plays a shape animation only when
 * that answer flips.
 */
#include "ui/common/UI_WelcomeBG.h"

#include "viewsystem/ViewController.h"

void UI_WelcomeBG::Awake() {
    ViewElementLifeCycle::Awake();
    animation = engine::Ref<engine::ui::Animator>(GetComponent<engine::ui::Animator>());
}

void UI_WelcomeBG::OnChangedPage() {
    ViewElementLifeCycle::OnChangedPage();
    auto* views = ZelkorGames::ViewSystem::ViewController::Instance.get();
    // No controller or no current page counts as a page other than the store.
    PageChanged(views && views->currentViewPage ? views->currentViewPage->name : "");
}

void UI_WelcomeBG::PageChanged(const std::string& fullPage) {
    const bool isStore = fullPage == "Store";
    // wasStore_ starts true, so a first page other than the store plays "ShapeOn".
    if (isStore == wasStore_) return;
    wasStore_ = isStore;
    // Playing a state leaves every other clip of the layer.
    if (auto* a = animation.get()) a->Play(isStore ? "ShapeOff" : "ShapeOn");
}
