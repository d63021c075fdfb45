#pragma once
// Keyboard and controller navigation between selectable controls.
namespace engine::ui {

class Selectable;

struct Navigation {
    enum class Mode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
    Mode mode = Mode::Automatic;
    bool wrapAround = false;
    // Targets of the explicit mode (weakly held by the control that owns this value).
    Selectable* selectOnUp = nullptr;
    Selectable* selectOnDown = nullptr;
    Selectable* selectOnLeft = nullptr;
    Selectable* selectOnRight = nullptr;

    static Navigation defaultNavigation() { return {}; }
    bool operator==(const Navigation&) const = default;
};

}  // namespace engine::ui
