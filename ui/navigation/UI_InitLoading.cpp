#include "ui/navigation/UI_InitLoading.h"

void UI_InitLoading::Update() {
    if (text && text->text() != DisplayText) text->SetText(DisplayText);
}
