/*
 * Enters the full song list, its rows and feedback card, and the welcome gift in the type registry
 * under their class names; the row, list and gift also pass ViewElementLifeCycle to Screen.
 */
#include "ui/ScreenFamilies.h"

#include "ui/songs/UI_FirstGift.h"
#include "ui/songs/UI_SongItem.h"
#include "ui/songs/UI_SongItem_Full.h"
#include "ui/songs/UI_SongListFull.h"
#include "viewsystem/ViewElementLifeCycle.h"

void RegisterSongListScreens(engine::reflect::TypeRegistry& r) {
    using ZelkorGames::ViewSystem::ViewElementLifeCycle;
    Screen<UI_SongItem, ViewElementLifeCycle>(r, "UI_SongItem");
    Screen<UI_SongItem_Full>(r, "UI_SongItem_Full");
    Screen<UI_SongItemFeedback>(r, "UI_SongItemFeedback");
    Screen<UI_SongListFull, ViewElementLifeCycle>(r, "UI_SongListFull");
    Screen<UI_FirstGift, ViewElementLifeCycle>(r, "UI_FirstGift");
}
