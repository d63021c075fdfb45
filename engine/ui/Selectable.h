#pragma once
// Controls the player can interact with: the shared selectable base with interactivity and navigation, buttons
// and toggles.
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Navigation.h"

namespace engine::ui {

class Graphic;
class ToggleGroup;

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    Selectable() = default;
    Selectable(const Selectable& o) : Component(o), interactable_(o.interactable_), navigation_(o.navigation_) {}
    ~Selectable() override;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Interactable and not switched off by a canvas group above.
    bool IsInteractable() const;
    Navigation navigation() const { return navigation_; }
    void SetNavigation(Navigation n) { navigation_ = n; }
    SelectionState currentSelectionState() const;
    void Select();

    // Every active selectable control, in the order they were enabled.
    static const std::vector<Selectable*>& allSelectables() { return all_; }

    void OnPointerEnter(const PointerEventData&) override { pointerInside_ = true; }
    void OnPointerExit(const PointerEventData&) override { pointerInside_ = false; }
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override { pointerDown_ = false; }
    void OnSelect() override { hasSelection_ = true; }
    void OnDeselect() override { hasSelection_ = false; }

    void OnEnable() override;
    void OnDisable() override;

private:
    bool interactable_ = true;
    Navigation navigation_;
    bool pointerInside_ = false, pointerDown_ = false, hasSelection_ = false;
    static inline std::vector<Selectable*> all_;
};

class Button : public Cloneable<Button, Selectable>, public IPointerClickHandler {
public:
    Button() = default;
    Button(const Button& o) : Cloneable<Button, Selectable>(o) {}
    // Raised on a click of an active, interactable button.
    Event<> onClick;
    void Press();
    void OnPointerClick(const PointerEventData&) override { Press(); }
};

class Toggle : public Cloneable<Toggle, Selectable>, public IPointerClickHandler {
public:
    Toggle() = default;
    Toggle(const Toggle& o) : Cloneable<Toggle, Selectable>(o), isOn_(o.isOn_) {}
    ~Toggle() override;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);
    Event<bool> onValueChanged;
    void OnPointerClick(const PointerEventData&) override;

private:
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

// At most one toggle of the group is on; with allowSwitchOff all may be off.
class ToggleGroup : public Cloneable<ToggleGroup> {
public:
    bool allowSwitchOff = false;
    void NotifyToggleOn(Toggle* toggle);
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    bool AnyTogglesOn() const;
    // The registered toggles that still live, in registration order.
    std::vector<Toggle*> toggles() const;
    // The first toggle that is on, or null.
    Toggle* ActiveToggle() const;
    // Turns every toggle off (each raises its change), whatever allowSwitchOff says.
    void SetAllTogglesOff();

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine::ui
