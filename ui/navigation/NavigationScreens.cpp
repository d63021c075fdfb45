/*
 * Enters the navigation components in the type registry, each under a name equal to its class
 * name.
 */
#include "ui/ScreenFamilies.h"

#include "ui/navigation/BackButtonController.h"
#include "ui/navigation/LoadingManager.h"
#include "ui/navigation/TrainsitionCoverController.h"
#include "ui/navigation/UI_InitLoading.h"
#include "ui/navigation/UI_Loading.h"
#include "ui/navigation/UI_NavSlide.h"
#include "ui/navigation/UI_NavigationBar.h"
#include "viewsystem/ViewElementLifeCycle.h"

void RegisterNavigationScreens(engine::reflect::TypeRegistry& r) {
    using ZelkorGames::ViewSystem::ViewElementLifeCycle;
    Screen<LoadingManager>(r, "LoadingManager");
    Screen<UI_InitLoading>(r, "UI_InitLoading");
    // ViewElementLifeCycle goes along as a second type; it is the base of UI_Loading and
    // UI_LoadingBG. TrainsitionCoverController has another base and is entered alone.
    Screen<UI_Loading, ViewElementLifeCycle>(r, "UI_Loading");
    Screen<UI_LoadingBG, ViewElementLifeCycle>(r, "UI_LoadingBG");
    Screen<UI_NavBtn, ViewElementLifeCycle>(r, "UI_NavBtn");
    Screen<BackButtonRegister, ViewElementLifeCycle>(r, "BackButtonRegister");
    Screen<TrainsitionCoverController>(r, "TrainsitionCoverController");
    Screen<UI_NavSlide>(r, "UI_NavSlide");
    Screen<UI_NavSlideDetecter>(r, "UI_NavSlideDetecter");
    Screen<UI_NavSlideHint>(r, "UI_NavSlideHint");
}
