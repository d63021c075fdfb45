/*
 * Registers the cloud-save box by name, together with its life-cycle type.
 */
#include "ui/ScreenFamilies.h"

#include "ui/accounts/UI_CloudSaveBox.h"
#include "viewsystem/ViewElementLifeCycle.h"

void RegisterAccountScreens(engine::reflect::TypeRegistry& r) {
    Screen<UI_CloudSaveBox, ZelkorGames::ViewSystem::ViewElementLifeCycle>(r, "UI_CloudSaveBox");
}
