/*
 * Enters the components of the economy, skin, home and song screens in the type registry, each
 * under a string equal to its class name. One call does it all: it makes a Screen entry per type,
 * lets SkinChanger enter itself and then installs the store view, which takes no registry. The
 * widgets that pass no life cycle type are the skin and draw tiles, the mode toggle and the
 * tutorial leave part.
 */
#include "ui/ScreenFamilies.h"

#include "ui/economy/UI_AdGacha.h"
#include "ui/economy/UI_HomeParts.h"
#include "ui/economy/UI_LuckyDrawPage.h"
#include "ui/economy/UI_NotifySceneObject.h"
#include "ui/economy/UI_StoreDailyItem.h"
#include "ui/economy/UI_StoreScrollView.h"
#include "ui/skins/SkinChanger.h"
#include "ui/skins/UI_SkinItem.h"
#include "ui/skins/UI_SkinList.h"
#include "ui/songs/UI_SongWidgets.h"
#include "ui/songs/UI_TutorialVideo.h"
#include "viewsystem/ViewElementLifeCycle.h"

void RegisterEconomyScreens(engine::reflect::TypeRegistry& r) {
    using ZelkorGames::ViewSystem::ViewElementLifeCycle;
    // A type that names ViewElementLifeCycle here must keep it as its second argument, and the
    // string must stay in step with the class.
    Screen<UI_SkinList, ViewElementLifeCycle>(r, "UI_SkinList");
    Screen<UI_SkinItem>(r, "UI_SkinItem");
    Screen<UI_LuckyDrawPage, ViewElementLifeCycle>(r, "UI_LuckyDrawPage");
    Screen<UI_DrawItem>(r, "UI_DrawItem");
    Screen<UI_AdGacha, ViewElementLifeCycle>(r, "UI_AdGacha");
    Screen<UI_StoreScrollView, ViewElementLifeCycle>(r, "UI_StoreScrollView");
    Screen<UI_StoreDailyItem, ViewElementLifeCycle>(r, "UI_StoreDailyItem");
    Screen<UI_NotifySceneObject, ViewElementLifeCycle>(r, "UI_NotifySceneObject");
    Screen<UI_HomeScrollView, ViewElementLifeCycle>(r, "UI_HomeScrollView");
    Screen<UI_HomeLuckyDraw, ViewElementLifeCycle>(r, "UI_HomeLuckyDraw");
    Screen<UI_HomeSideBtns, ViewElementLifeCycle>(r, "UI_HomeSideBtns");
    Screen<UI_HomeSongPack, ViewElementLifeCycle>(r, "UI_HomeSongPack");
    Screen<UI_MusicTimeline, ViewElementLifeCycle>(r, "UI_MusicTimeline");
    Screen<UI_ModeItemToggle>(r, "UI_ModeItemToggle");
    Screen<UI_Tutorial_Quick_Leave>(r, "UI_Tutorial_Quick_Leave");
    Screen<UI_TutorialVideo, ViewElementLifeCycle>(r, "UI_TutorialVideo");
    SkinChanger::Register(r);
    UI_StoreScrollView::InstallStoreView();
}
