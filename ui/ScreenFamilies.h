#pragma once
// Each family of screens registers its own types; the screens' registry calls them all once.
#include "engine/reflect/TypeRegistry.h"

void RegisterCommonWidgetScreens(engine::reflect::TypeRegistry& r);
void RegisterNavigationScreens(engine::reflect::TypeRegistry& r);
void RegisterSongListScreens(engine::reflect::TypeRegistry& r);
void RegisterCoverFlowScreens(engine::reflect::TypeRegistry& r);
void RegisterEconomyScreens(engine::reflect::TypeRegistry& r);
void RegisterAccountScreens(engine::reflect::TypeRegistry& r);
void RegisterSettingsScreens(engine::reflect::TypeRegistry& r);
