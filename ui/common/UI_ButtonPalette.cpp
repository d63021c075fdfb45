/*
 * Completes the palette control on the same object when the button wakes: parts it lacks are
 * looked up among the children, then the named palette is applied. Without a control nothing
 * happens, and parts already assigned are kept.
 */
#include "ui/common/UI_ButtonPalette.h"

#include "framework/Utility/Palette.h"
#include "ui/common/ScreenFields.h"
#include "ui/common/UiAssets.h"

void UI_ButtonPalette::Configure(const nlohmann::json& fields) { screen_fields::Read(fields, "palette", palette); }

void UI_ButtonPalette::Awake() {
    auto* control = GetComponent<ZelkorGames::PaletteControl>();
    if (!control) return;
    // The button's parts by their names: the face's gradient and the shadow edge under it.
    if (!control->gradient)
        if (engine::Transform* face = transform()->Find("Face")) control->gradient = face->gameObject()->GetComponent<ZelkorGames::Gradient>();
    if (!control->shadowImage)
        if (engine::Transform* edge = transform()->Find("Shadow")) control->shadowImage = edge->gameObject()->GetComponent<engine::ui::Image>();
    if (!control->selectable) control->selectable = GetComponent<engine::ui::Selectable>();
    // Comes last, so that the control has its parts when the palette arrives; an empty name sets
    // none.
    if (!palette.empty()) control->SetPalette(UiAssets::Palette(palette));
}
