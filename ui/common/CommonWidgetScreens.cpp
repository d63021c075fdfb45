#include "ui/ScreenFamilies.h"

void RegisterCommonWidgetScreens(engine::reflect::TypeRegistry& r) {
    (void)r;
}
