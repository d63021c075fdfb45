#include "ui/ScreenFamilies.h"

#include "ui/songs/UI_AISongBar.h"
#include "ui/songs/UI_CoverFlowScrollView.h"
#include "viewsystem/ViewElementLifeCycle.h"

namespace {

template <class T, class Base = engine::Component>
void Screen(engine::reflect::TypeRegistry& r, const char* name) {
    r.Register<T>(name).template Base<Base>().Factory().Configurable();
}

}  // namespace

void RegisterCoverFlowScreens(engine::reflect::TypeRegistry& r) {
    using ZelkorGames::ViewSystem::ViewElementLifeCycle;
    Screen<UI_AISongBar>(r, "UI_AISongBar");
    Screen<UI_SelectMusicSource, ViewElementLifeCycle>(r, "UI_SelectMusicSource");
    Screen<UI_CoverFlowItem>(r, "UI_CoverFlowItem");
    Screen<UI_CoverFlowScrollView>(r, "UI_CoverFlowScrollView");
}
