#pragma once
// The lobby background that changes shape on the store page: "ShapeOff" when the store comes up, "ShapeOn" when
// another page does.
#include <string>

#include "engine/ui/Animator.h"
#include "viewsystem/ViewElementLifeCycle.h"

class UI_WelcomeBG : public engine::Cloneable<UI_WelcomeBG, ZelkorGames::ViewSystem::ViewElementLifeCycle> {
public:
    engine::Ref<engine::ui::Animator> animation;

    UI_WelcomeBG() = default;
    UI_WelcomeBG(const UI_WelcomeBG& o) : engine::Cloneable<UI_WelcomeBG, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o) {}

    // After a page change to the full page of that name.
    void PageChanged(const std::string& fullPage);
    bool wasStore() const { return wasStore_; }

    void Awake() override;
    void OnChangedPage() override;

private:
    bool wasStore_ = true;
};
