/*
 * Enters the song bar, the music source chooser and the cover flow with its item in the type
 * registry, each under its own class name.
 */
#include "ui/ScreenFamilies.h"

#include "ui/songs/UI_AISongBar.h"
#include "ui/songs/UI_CoverFlowScrollView.h"
#include "viewsystem/ViewElementLifeCycle.h"

void RegisterCoverFlowScreens(engine::reflect::TypeRegistry& r) {
    using ZelkorGames::ViewSystem::ViewElementLifeCycle;
    Screen<UI_AISongBar>(r, "UI_AISongBar");
    Screen<UI_SelectMusicSource, ViewElementLifeCycle>(r, "UI_SelectMusicSource");
    Screen<UI_CoverFlowItem>(r, "UI_CoverFlowItem");
    Screen<UI_CoverFlowScrollView>(r, "UI_CoverFlowScrollView");
}
