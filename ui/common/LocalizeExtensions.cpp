/*
 * Stores the text as a parameter on the localised object, adding the parameter holder when
 * missing, before selecting the term that shows it.
 */
#include "ui/common/LocalizeExtensions.h"

#include "engine/core/GameObject.h"
#include "platform/localization/Localize.h"

void LocalizeExtensions::SetText(platform::Localize* localize, const std::string& text) {
    if (!localize || !localize->gameObject()) return;
    auto* params = localize->GetComponent<platform::LocalizationParamsManager>();
    if (!params) params = localize->gameObject()->AddComponent<platform::LocalizationParamsManager>();
    params->SetParameterValue("Param", text, false);
    localize->SetTerm("Param");
}
