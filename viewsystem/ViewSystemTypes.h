#pragma once
// Registers the view system's components with the type registry so that UI templates can carry them.
namespace ZelkorGames::ViewSystem {

void RegisterViewSystemTypes();

}  // namespace ZelkorGames::ViewSystem
