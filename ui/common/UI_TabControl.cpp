/*
 * Numbers the toggles below the object as tabs and turns each "on" event into a current index and
 * an OnTabChange. Choosing a tab in code takes the same route: ChangeTo only switches the toggle
 * on, and the listener does the rest. ChangeTo also sets ignoreTabReset, which keeps OnStartShow
 * from going back to the default tab until OnBeforeLeave clears it.
 */
#include "ui/common/UI_TabControl.h"

#include "engine/core/Log.h"

void UI_TabControl::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"defaultSelectToggle"});
    screen_fields::Read(fields, "resetToDefalutWhileShow", resetToDefalutWhileShow);
}

void UI_TabControl::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "defaultSelectToggle", defaultSelectToggle);
    RefreshTabs();
}

void UI_TabControl::RefreshTabs() {
    toggleGroup = engine::Ref<engine::ui::ToggleGroup>(GetComponent<engine::ui::ToggleGroup>());
    toggles.clear();
    // Only this control's own listeners go: the toggles' animators and switches keep theirs.
    listening_.clear();
    if (!gameObject()) return;
    for (engine::ui::Toggle* t : gameObject()->GetComponentsInChildren<engine::ui::Toggle>(true)) toggles.emplace_back(t);
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        engine::ui::Toggle* t = toggles[i].get();
        if (toggleGroup) t->SetGroup(toggleGroup.get());
        // Each listener keeps the index from this pass, so RefreshTabs must run again after
        // toggles are added, removed or reordered.
        const int index = static_cast<int>(i);
        listening_.push_back(t->onValueChanged.Connect([this, index](bool on) {
            // The tab being turned off reports too; it is ignored.
            if (!on) return;
            currentSelectedToggleIndex = index;
            OnTabChange.Invoke(index);
        }));
    }
    MaxToggleIndex = static_cast<int>(toggles.size());
}

void UI_TabControl::ChangeTo(int index) {
    if (toggles.empty()) {
        engine::Log::Error("toggles is null");
        return;
    }
    if (index < 0 || index >= static_cast<int>(toggles.size())) {
        engine::Log::Error("toggles length is less than index");
        return;
    }
    engine::ui::Toggle* t = toggles[index].get();
    if (!t) {
        engine::Log::Error("toggle item is null");
        return;
    }
    t->SetIsOn(true);
    // Reached only for a valid tab, so a failed call doesn't cancel the reset.
    ignoreTabReset = true;
}

void UI_TabControl::SwitchTab() {
    // With three tabs, 2 gives 3, which wraps to 0. With no tabs it also gives 0, and ChangeTo
    // logs the error.
    int next = currentSelectedToggleIndex + 1;
    if (next >= MaxToggleIndex) next = 0;
    ChangeTo(next);
}

void UI_TabControl::OnStartShow() {
    ViewElementLifeCycle::OnStartShow();
    if (!resetToDefalutWhileShow || ignoreTabReset) return;
    engine::ui::Toggle* d = defaultSelectToggle.get();
    if (!d) return;
    d->SetIsOn(true);
    // Sets the index directly, so it is right even if no change event came. A default outside the
    // list leaves it alone.
    for (std::size_t i = 0; i < toggles.size(); ++i)
        if (toggles[i].get() == d) currentSelectedToggleIndex = static_cast<int>(i);
}

void UI_TabControl::OnBeforeLeave() {
    ViewElementLifeCycle::OnBeforeLeave();
    ignoreTabReset = false;
}
