#pragma once
// A coloured button as a person sees it: which of its palette's looks its shadow and face show.
#include <cmath>
#include <string>
#include <utility>

#include "framework/Utility/Gradient.h"
#include "framework/Utility/Palette.h"
#include "ui/common/UI_SkewedImage.h"

namespace ui_testing {

// "Normal", "Highlighted" (which selected shares), "Pressed", "Disabled", or "other" when the colours are
// none of the palette's.
inline std::string ShownLook(const UI_BtnVisualControl& c) {
    const ZelkorGames::SelectablePalette* p = c.palette.get();
    const ZelkorGames::Gradient* face = c.mainGradientComponent.get();
    const engine::ui::Image* shadow = c.shadowImage.get();
    if (!p || !face || !shadow) return "other";
    auto near = [](engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f && std::abs(a.a - b.a) < 1e-4f;
    };
    const std::pair<const char*, ZelkorGames::PaletteSet> looks[] = {
        {"Normal", p->GetNormalColor()}, {"Highlighted", p->GetHighlightedColor()}, {"Pressed", p->GetPressedColor()}, {"Disabled", p->GetDisabledColor()}};
    for (const auto& [name, set] : looks)
        if (near(shadow->color(), set.shadowColor) && near(face->Vertex1(), set.color1) && near(face->Vertex2(), set.color2)) return name;
    return "other";
}

}  // namespace ui_testing
