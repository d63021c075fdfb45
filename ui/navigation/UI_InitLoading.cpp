/*
 * Copies a shared string into the bound text, comparing first so that the text is set only when it
 * differs.
 */
#include "ui/navigation/UI_InitLoading.h"

void UI_InitLoading::Awake() {
    engine::Ref<engine::ui::Text> bound;
    paths_.Bind(*this, "progressText", bound);
    if (bound) text = bound.get();
    if (text) text->SetText("");
}

void UI_InitLoading::Update() {
    if (text && text->text() != DisplayText) text->SetText(DisplayText);
}
