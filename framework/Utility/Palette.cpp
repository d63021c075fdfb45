/*
 * Turns the state of a button into colours and writes them to its graphics. PaletteControl works
 * out one state from the selectable and its own pointer and selection flags, and Update repaints
 * when that state differs from the stored one. A paint takes the matching PaletteSet from the
 * palette and hands it to ChangeColor. Direct paints leave lastSelectionState alone; only Update
 * stores it.
 */
#include "framework/Utility/Palette.h"

#include <nlohmann/json.hpp>

#include "framework/Utility/ColorPair.h"

namespace ZelkorGames {

using engine::Color;

void SelectablePalette::ChangeColor(const PaletteSet& paletteSet, engine::ui::Image* shadowImage,
                                    engine::ui::Shadow* shadowComponent, Gradient* mainGradientComponent) {
    if (shadowImage && !SameColor(shadowImage->color(), paletteSet.shadowColor)) shadowImage->SetColor(paletteSet.shadowColor);
    if (shadowComponent && !SameColor(shadowComponent->effectColor(), paletteSet.shadowColor))
        shadowComponent->SetEffectColor(paletteSet.shadowColor);
    if (mainGradientComponent) {
        if (!SameColor(mainGradientComponent->Vertex1(), paletteSet.color1)) mainGradientComponent->SetVertex1(paletteSet.color1);
        if (!SameColor(mainGradientComponent->Vertex2(), paletteSet.color2)) mainGradientComponent->SetVertex2(paletteSet.color2);
    }
}

// Fields that are absent keep their present value, and names outside the table are ignored.
// Colours are written in table order, so those before a bad one are already set when it throws.
void SelectablePalette::FromJson(const nlohmann::json& fields) {
    const std::pair<const char*, Color*> colors[] = {
        {"addHighlightedColor", &addHighlightedColor}, {"addPressedColor", &addPressedColor},
        {"normalColorV1", &normalColorV1},             {"normalColorV2", &normalColorV2},
        {"disabledColorV1", &disabledColorV1},         {"disabledColorV2", &disabledColorV2},
        {"shadowNormalColor", &shadowNormalColor},     {"shadowDisabledColor", &shadowDisabledColor},
    };
    for (const auto& [name, color] : colors) {
        auto it = fields.find(name);
        if (it == fields.end()) continue;
        try {
            *color = ColorFromJson(*it);
        } catch (const std::exception& e) {
            // Adds the field name to the message, so the caller can tell which of the eight
            // colours was bad.
            throw std::invalid_argument(std::string("\"") + name + "\": " + e.what());
        }
    }
}

// ---- PaletteControl ----

void PaletteControl::SetPalette(SelectablePalette* newPalette) {
    palette = newPalette;
    // Update reacts only to a change of state, and a new palette changes none, so the paint has to
    // happen here. With a null palette the old colours stay.
    OnSelectionStateChagne(currentSelectionState());
}

void PaletteControl::InstantClearState() {
    isPointerInside = false;
    isPointerDown = false;
    hasSelection = false;
}

// The order of the tests is the priority: a selected button under the pointer is Selected, not
// Highlighted. Without a selectable the state is never Disabled.
PaletteControl::SelectionState PaletteControl::currentSelectionState() const {
    if (selectable && !selectable->IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown) return SelectionState::Pressed;
    if (hasSelection) return SelectionState::Selected;
    if (isPointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void PaletteControl::OnSelectionStateChagne(SelectionState state) {
    const SelectablePalette* p = palette.get();
    if (!p) return;
    PaletteSet set;
    switch (state) {
        case SelectionState::Normal: set = p->GetNormalColor(); break;
        case SelectionState::Highlighted: set = p->GetHighlightedColor(); break;
        case SelectionState::Pressed: set = p->GetPressedColor(); break;
        case SelectionState::Selected: set = p->GetSelectedColor(); break;
        case SelectionState::Disabled: set = p->GetDisabledColor(); break;
    }
    SelectablePalette::ChangeColor(set, shadowImage.get(), shadowComponent.get(), gradient.get());
}

void PaletteControl::Awake() {
    if (!selectable) selectable = GetComponent<engine::ui::Selectable>();
}

void PaletteControl::OnEnable() {
    isPointerDown = false;
    // OnDisable clears the flags without painting, so the colours from before hiding would
    // otherwise show until the next Update.
    OnSelectionStateChagne(currentSelectionState());
}

// A button hidden while pressed comes back in its resting state.
void PaletteControl::OnDisable() { InstantClearState(); }

void PaletteControl::Update() {
    SelectionState now = currentSelectionState();
    // Colours painted by an ApplyTo call also survive here, until the state changes.
    if (now == lastSelectionState) return;
    lastSelectionState = now;
    OnSelectionStateChagne(now);
}

}  // namespace ZelkorGames
