#pragma once
// Registers the colouring aids and the small data assets with the type registry (so that UI templates and
// stored overrides can name them, and copies of templates keep their references inside the copy) and with the
// asset database (by their class names). Safe to call any number of times.
namespace ZelkorGames {

void RegisterPaletteTypes();

}  // namespace ZelkorGames
