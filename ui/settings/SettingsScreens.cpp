/*
 * Adds four screen classes to the type registry passed in, each under its own class name as text;
 * two of them also give ViewElementLifeCycle as a second template argument.
 */
#include "ui/ScreenFamilies.h"

#include "ui/play/UI_ScreenShotPreview.h"
#include "ui/settings/UI_LanguageBox.h"
#include "ui/settings/UI_SettingBox.h"
#include "ui/settings/UI_UserReportingScript.h"
#include "viewsystem/ViewElementLifeCycle.h"

void RegisterSettingsScreens(engine::reflect::TypeRegistry& r) {
    Screen<UI_SettingBox, ZelkorGames::ViewSystem::ViewElementLifeCycle>(r, "UI_SettingBox");
    Screen<UI_LanguageBox>(r, "UI_LanguageBox");
    Screen<UI_UserReportingScript>(r, "UI_UserReportingScript");
    Screen<UI_ScreenShotPreview, ZelkorGames::ViewSystem::ViewElementLifeCycle>(r, "UI_ScreenShotPreview");
}
