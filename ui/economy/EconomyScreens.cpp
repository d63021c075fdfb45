#include "ui/ScreenFamilies.h"

#include "ui/economy/UI_AdGacha.h"
#include "ui/economy/UI_LuckyDrawPage.h"
#include "ui/skins/UI_SkinItem.h"
#include "ui/skins/UI_SkinList.h"
#include "viewsystem/ViewElementLifeCycle.h"

namespace {

template <class T, class Base = engine::Component>
void Screen(engine::reflect::TypeRegistry& r, const char* name) {
    r.Register<T>(name).template Base<Base>().Factory().Configurable();
}

}  // namespace

void RegisterEconomyScreens(engine::reflect::TypeRegistry& r) {
    using ZelkorGames::ViewSystem::ViewElementLifeCycle;
    Screen<UI_SkinList, ViewElementLifeCycle>(r, "UI_SkinList");
    Screen<UI_SkinItem>(r, "UI_SkinItem");
    Screen<UI_LuckyDrawPage, ViewElementLifeCycle>(r, "UI_LuckyDrawPage");
    Screen<UI_DrawItem>(r, "UI_DrawItem");
    Screen<UI_AdGacha, ViewElementLifeCycle>(r, "UI_AdGacha");
}
