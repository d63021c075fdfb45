#pragma once
// Makes the game's page controller from the assets folder: the page configuration in pages/Pages.json and
// the element templates in ui/.
#include <string>

#include "engine/core/World.h"

namespace ZelkorGames::ViewSystem {

class ViewController;

class ViewSystemLoader {
public:
    static constexpr const char* ConfigFile = "pages/Pages.json";
    static constexpr const char* TemplateFolder = "ui";
    // The controller on a new object named as the configuration asks, started (its first frame has not run yet).
    // Throws ViewSystemConfigError or engine::ui::TemplateError with the file and field of a bad asset.
    static ViewController* CreateController(engine::World& world, const std::string& assetsDir);
};

}  // namespace ZelkorGames::ViewSystem
