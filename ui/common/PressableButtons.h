#pragma once
// Buttons as a person finds them on screen: by their name path under the page element that holds them
// ("ResultPanel/Buttons/Leave"), and pressable when shown, interactable and with nothing over them (the event
// system's hit test at their place leads to them).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

namespace screen_buttons {

struct Pressable {
    engine::ui::Selectable* button = nullptr;
    std::string name;     // name path below the outermost view element that holds it
    engine::Vector2 at;   // screen pixels, origin bottom-left
};

// The button's name path below the outermost view element above it (its own name when there is none).
std::string NameOf(const engine::ui::Selectable& button);
// Where a press reaches the button now; nothing when it is hidden, not interactable, covered or input is off.
std::optional<engine::Vector2> PressPoint(engine::ui::Selectable& button);
// Every button and toggle that can be pressed now, in the order of the world.
std::vector<Pressable> AllPressable(engine::World& world);

}  // namespace screen_buttons

// Logs "[Button] <name path> at X Y" in window pixels (from the top left) each time a button becomes
// pressable, and "[Button gone] <name path> at X Y" when it stops being pressable there, so that a driver of
// a real window clicks it wherever the layout puts it.
class ButtonPlaceLog : public engine::Cloneable<ButtonPlaceLog> {
public:
    void Update() override;

private:
    struct Shown {
        engine::Ref<engine::ui::Selectable> button;
        std::pair<long, long> place;
        std::string name;
    };
    std::vector<Shown> shown_;
    float sinceScan_ = 1.f;
};
