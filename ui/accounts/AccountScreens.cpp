#include "ui/ScreenFamilies.h"

#include "ui/accounts/UI_CloudSaveBox.h"
#include "viewsystem/ViewElementLifeCycle.h"

namespace {

template <class T, class Base = engine::Component>
void Screen(engine::reflect::TypeRegistry& r, const char* name) {
    r.Register<T>(name).template Base<Base>().Factory().Configurable();
}

}  // namespace

void RegisterAccountScreens(engine::reflect::TypeRegistry& r) {
    Screen<UI_CloudSaveBox, ZelkorGames::ViewSystem::ViewElementLifeCycle>(r, "UI_CloudSaveBox");
}
