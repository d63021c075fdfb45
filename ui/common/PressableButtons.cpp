/*
 * Finds the controls that can be pressed now and logs how that set changes. ButtonPlaceLog::Update
 * calls AllPressable a few times a second, which passes the world's selectables through PressPoint
 * and names them with NameOf. The new set is compared with the last one in both directions and
 * then replaces it.
 */
#include "ui/common/PressableButtons.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "viewsystem/ViewElement.h"

namespace screen_buttons {

std::string NameOf(const engine::ui::Selectable& button) {
    std::vector<const engine::Transform*> chain;
    std::size_t outer = 0;
    for (const engine::Transform* t = button.transform(); t; t = t->parent()) {
        chain.push_back(t);
        // Overwritten on the way up, so the outermost view element wins; without one it stays 0
        // and the name is the button's own.
        if (t->gameObject()->GetComponent<ZelkorGames::ViewSystem::ViewElement>()) outer = chain.size() - 1;
    }
    std::string name;
    // The chain runs from the button outwards and is read backwards: Leave, Buttons, ResultPanel
    // with outer = 2 gives "ResultPanel/Buttons/Leave".
    for (std::size_t i = outer + 1; i-- > 0;) name += (name.empty() ? "" : "/") + chain[i]->gameObject()->name();
    return name;
}

std::optional<engine::Vector2> PressPoint(engine::ui::Selectable& button) {
    auto* events = engine::ui::EventSystem::current();
    if (!events || !button.isActiveAndEnabled() || !button.IsInteractable()) return std::nullopt;
    return events->PressPointOf(*button.gameObject());
}

std::vector<Pressable> AllPressable(engine::World& world) {
    std::vector<Pressable> found;
    if (!engine::ui::EventSystem::current()) return found;
    for (auto* button : world.FindObjectsOfType<engine::ui::Selectable>())
        if (dynamic_cast<engine::ui::IPointerClickHandler*>(button))
            if (auto at = PressPoint(*button)) found.push_back({button, NameOf(*button), *at});
    return found;
}

}  // namespace screen_buttons

void ButtonPlaceLog::Update() {
    // A few looks a second are enough for a driver that waits on the log.
    sinceScan_ += engine::Time::unscaledDeltaTime();
    // The counter starts at 1, so the first update scans at once; unscaled time keeps the scans
    // going while the game's time is stopped.
    if (sinceScan_ < 0.2f) return;
    sinceScan_ = 0.f;
    decltype(shown_) now;
    for (const auto& p : screen_buttons::AllPressable(gameObject()->world())) {
        // Turns the y axis over for window pixels: on a screen 1920 high, y = 500 becomes 1420. A
        // button that moves by a whole pixel counts as a new place and its old one as gone.
        const std::pair<long, long> place{std::lround(p.at.x), std::lround(static_cast<float>(engine::ui::Screen::height()) - p.at.y)};
        const bool known = std::any_of(shown_.begin(), shown_.end(),
                                       [&](const Shown& s) { return s.button.get() == p.button && s.place == place; });
        if (!known) engine::Log::Info(fmt::format("[Button] {} at {} {}", p.name, place.first, place.second));
        now.push_back({engine::Ref<engine::ui::Selectable>(p.button), place, p.name});
    }
    // What can't be pressed there any more (hidden, covered, moved on) is named too, so that a driver never
    // clicks a place that has gone.
    for (const Shown& s : shown_) {
        const bool still = std::any_of(now.begin(), now.end(),
                                       [&](const Shown& n) { return n.button.get() == s.button.get() && n.place == s.place; });
        // Uses the stored name, as the button itself may no longer exist.
        if (!still) engine::Log::Info(fmt::format("[Button gone] {} at {} {}", s.name, s.place.first, s.place.second));
    }
    shown_ = std::move(now);
}
