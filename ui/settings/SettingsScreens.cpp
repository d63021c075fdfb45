#include "ui/ScreenFamilies.h"

void RegisterSettingsScreens(engine::reflect::TypeRegistry& r) {
    (void)r;
}
