#pragma once
// Per-state colours of a button: a palette asset holds the normal and disabled colours and what highlighting
// and pressing add; the control on the button follows its state and paints the shadow image, the drop shadow
// and the gradient with the matching set.
#include "engine/core/DataAsset.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "framework/Utility/Gradient.h"

namespace ZelkorGames {

struct PaletteSet {
    engine::Color shadowColor;
    engine::Color color1;
    engine::Color color2;
    bool operator==(const PaletteSet&) const = default;
};

class SelectablePalette : public engine::CloneableAsset<SelectablePalette> {
public:
    engine::Color addHighlightedColor{0.05f, 0.05f, 0.05f, 0.f};
    engine::Color addPressedColor{0.1f, 0.1f, 0.1f, 0.f};
    engine::Color normalColorV1 = engine::Color::Clear();
    engine::Color normalColorV2 = engine::Color::Clear();
    engine::Color disabledColorV1 = engine::Color::Clear();
    engine::Color disabledColorV2 = engine::Color::Clear();
    engine::Color shadowNormalColor = engine::Color::Clear();
    engine::Color shadowDisabledColor = engine::Color::Clear();

    // The sums below are per component and not clamped.
    engine::Color highlightedColorV1() const { return normalColorV1 + addHighlightedColor; }
    engine::Color highlightedColorV2() const { return normalColorV2 + addHighlightedColor; }
    engine::Color pressedColorV1() const { return normalColorV1 + addPressedColor; }
    engine::Color pressedColorV2() const { return normalColorV2 + addPressedColor; }
    engine::Color selectedColorV1() const { return highlightedColorV1(); }
    engine::Color selectedColorV2() const { return highlightedColorV2(); }
    engine::Color shadowHighlightedColor() const { return shadowNormalColor + addHighlightedColor; }
    engine::Color shadowPressedColor() const { return shadowNormalColor + addPressedColor; }
    engine::Color shadowSelectedColor() const { return shadowHighlightedColor(); }

    PaletteSet GetNormalColor() const { return {shadowNormalColor, normalColorV1, normalColorV2}; }
    PaletteSet GetHighlightedColor() const { return {shadowHighlightedColor(), highlightedColorV1(), highlightedColorV2()}; }
    PaletteSet GetPressedColor() const { return {shadowPressedColor(), pressedColorV1(), pressedColorV2()}; }
    PaletteSet GetSelectedColor() const { return GetHighlightedColor(); }
    PaletteSet GetDisabledColor() const { return {shadowDisabledColor, disabledColorV1, disabledColorV2}; }

    // Writes only the colours that differ, so nothing rebuilds its mesh for nothing. Any target may be null.
    static void ChangeColor(const PaletteSet& paletteSet, engine::ui::Image* shadowImage,
                            engine::ui::Shadow* shadowComponent, Gradient* mainGradientComponent);

    // Colours by field name (see ColorPair.h for the colour forms).
    void FromJson(const nlohmann::json& fields) override;
};

class PaletteControl : public engine::Cloneable<PaletteControl>,
                       public engine::ui::IPointerEnterHandler,
                       public engine::ui::IPointerExitHandler,
                       public engine::ui::IPointerDownHandler,
                       public engine::ui::IPointerUpHandler,
                       public engine::ui::ISelectHandler,
                       public engine::ui::IDeselectHandler {
public:
    enum class SelectionState : int { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    engine::Ref<Gradient> gradient;
    engine::Ref<engine::ui::Image> shadowImage;
    engine::Ref<engine::ui::Shadow> shadowComponent;
    engine::Ref<SelectablePalette> palette;
    engine::Ref<engine::ui::Selectable> selectable;
    SelectionState lastSelectionState = SelectionState::Normal;
    bool isPointerInside = false;
    bool isPointerDown = false;
    bool hasSelection = false;

    // Swaps the palette and repaints the current state at once.
    void SetPalette(SelectablePalette* newPalette);
    // Paint one state now, whatever the button's state.
    void ApplyToNormal() { OnSelectionStateChagne(SelectionState::Normal); }
    void ApplyToHighlighted() { OnSelectionStateChagne(SelectionState::Highlighted); }
    void ApplyToPressed() { OnSelectionStateChagne(SelectionState::Pressed); }
    void ApplyToSelected() { OnSelectionStateChagne(SelectionState::Selected); }
    void ApplyToDisabled() { OnSelectionStateChagne(SelectionState::Disabled); }
    void InstantClearState();
    SelectionState currentSelectionState() const;
    // Paints the state's set.
    void OnSelectionStateChagne(SelectionState state);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerEnter(const engine::ui::PointerEventData&) override { isPointerInside = true; }
    void OnPointerExit(const engine::ui::PointerEventData&) override { isPointerInside = false; }
    void OnPointerDown(const engine::ui::PointerEventData&) override { isPointerDown = true; }
    void OnPointerUp(const engine::ui::PointerEventData&) override { isPointerDown = false; }
    void OnSelect() override { hasSelection = true; }
    void OnDeselect() override { hasSelection = false; }
};

}  // namespace ZelkorGames
