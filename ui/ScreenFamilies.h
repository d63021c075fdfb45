#pragma once
// Each family of screens registers its own types; the screens' registry calls them all once.
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

// A component that templates make by name and configure through its own field reading.
template <class T, class Base = engine::Component>
void Screen(engine::reflect::TypeRegistry& r, const char* name) {
    r.Register<T>(name).template Base<Base>().Factory().Configurable();
}

void RegisterCommonWidgetScreens(engine::reflect::TypeRegistry& r);
void RegisterNavigationScreens(engine::reflect::TypeRegistry& r);
void RegisterSongListScreens(engine::reflect::TypeRegistry& r);
void RegisterCoverFlowScreens(engine::reflect::TypeRegistry& r);
void RegisterEconomyScreens(engine::reflect::TypeRegistry& r);
void RegisterAccountScreens(engine::reflect::TypeRegistry& r);
void RegisterSettingsScreens(engine::reflect::TypeRegistry& r);
