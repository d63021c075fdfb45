#pragma once
// Registers the engine's scene and UI types with the type registry, so that templates and stored overrides can
// name them. Safe to call any number of times.
namespace engine::ui {

void RegisterUITypes();

}  // namespace engine::ui
