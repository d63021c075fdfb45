/*
 * Enters the shared widget components in the type registry, each under a string equal to its class
 * name.
 */
#include "ui/ScreenFamilies.h"

#include "ui/common/UI_NativeAd.h"
#include "ui/common/UI_React.h"
#include "ui/common/UI_TabControl.h"
#include "ui/common/UI_TextShadow.h"
#include "ui/common/UI_Toggle.h"
#include "ui/common/UI_WelcomeBG.h"
#include "viewsystem/ViewElementLifeCycle.h"

void RegisterCommonWidgetScreens(engine::reflect::TypeRegistry& r) {
    using ZelkorGames::ViewSystem::ViewElementLifeCycle;
    // UI_TabControl and UI_WelcomeBG name ViewElementLifeCycle as a second type; the other widgets
    // pass only themselves.
    Screen<UI_TabControl, ViewElementLifeCycle>(r, "UI_TabControl");
    Screen<UI_SwitchToggle>(r, "UI_SwitchToggle");
    Screen<UI_Toggle>(r, "UI_Toggle");
    Screen<UI_Toggle_StateBehaviour>(r, "UI_Toggle_StateBehaviour");
    Screen<UI_TextShadow>(r, "UI_TextShadow");
    Screen<UI_React>(r, "UI_React");
    Screen<UI_WelcomeBG, ViewElementLifeCycle>(r, "UI_WelcomeBG");
    Screen<UI_NativeAd>(r, "UI_NativeAd");
}
