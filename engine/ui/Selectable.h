#pragma once
// Controls the player can interact with: the shared selectable base with interactivity, navigation and the
// animator it drives from its state, buttons and toggles.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Navigation.h"

namespace engine::ui {

class Graphic;
class ToggleGroup;

// The triggers a selectable fires on the animator of its object, one per selection state.
struct AnimationTriggers {
    std::string normalTrigger = "Normal";
    std::string highlightedTrigger = "Highlighted";
    std::string pressedTrigger = "Pressed";
    std::string selectedTrigger = "Selected";
    std::string disabledTrigger = "Disabled";
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
    // How the control shows its state: not at all, or by firing the state's trigger on its object's animator.
    enum class Transition { None = 0, Animation = 1 };

    Selectable() = default;
    Selectable(const Selectable& o)
        : Component(o), transition(o.transition), animationTriggers(o.animationTriggers), interactable_(o.interactable_), navigation_(o.navigation_) {}
    ~Selectable() override;

    Transition transition = Transition::None;
    AnimationTriggers animationTriggers;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Interactable and not switched off by a canvas group above.
    bool IsInteractable() const;
    Navigation navigation() const { return navigation_; }
    void SetNavigation(Navigation n) { navigation_ = n; }
    SelectionState currentSelectionState() const;
    void Select();

    // Every active selectable control, in the order they were enabled.
    static const std::vector<Selectable*>& allSelectables() { return all_; }

    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnSelect() override;
    void OnDeselect() override;

    void OnEnable() override;
    void OnDisable() override;
    // Catches what changes the state without telling the control, such as a canvas group above it.
    void Update() override;

protected:
    // Shows the current state when it differs from the one shown last (or always, when forced).
    void EvaluateAndTransitionToSelectionState(bool force = false);

private:
    void DoStateTransition(SelectionState state);

    bool interactable_ = true;
    Navigation navigation_;
    bool pointerInside_ = false, pointerDown_ = false, hasSelection_ = false;
    SelectionState shown_ = SelectionState::Normal;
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
