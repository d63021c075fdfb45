#pragma once
// A tab strip over the toggles of a toggle group: each toggle on this object or below it is a tab; the one
// turned on becomes the current tab and OnTabChange is raised. Each show starts on the default tab, unless a
// tab was chosen through ChangeTo before or during that show.
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"

class UI_TabControl : public engine::Cloneable<UI_TabControl, ZelkorGames::ViewSystem::ViewElementLifeCycle> {
public:
    engine::Ref<engine::ui::ToggleGroup> toggleGroup;
    std::vector<engine::Ref<engine::ui::Toggle>> toggles;
    int currentSelectedToggleIndex = 0;
    int MaxToggleIndex = 0;
    engine::Ref<engine::ui::Toggle> defaultSelectToggle;
    bool resetToDefalutWhileShow = true;
    bool ignoreTabReset = false;
    // Raised with the new tab's index when a tab turns on.
    engine::Event<int> OnTabChange;

    UI_TabControl() = default;
    UI_TabControl(const UI_TabControl& o)
        : engine::Cloneable<UI_TabControl, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o),
          resetToDefalutWhileShow(o.resetToDefalutWhileShow),
          paths_(o.paths_) {}

    // Collects the toggles below, puts them in the group and listens to each.
    void RefreshTabs();
    // Turns that tab on and keeps it for the coming show; a bad index is logged and changes nothing.
    void ChangeTo(int index);
    // The next tab, from the last back to the first.
    void SwitchTab();

    void Awake() override;
    void OnStartShow() override;
    void OnBeforeLeave() override;
    // Template: "defaultSelectToggle" as a path, "resetToDefalutWhileShow" as a value.
    void Configure(const nlohmann::json& fields) override;

private:
    ScreenPaths paths_;
    std::vector<engine::Connection> listening_;
};
