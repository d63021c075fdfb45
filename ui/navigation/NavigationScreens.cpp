#include "ui/ScreenFamilies.h"

void RegisterNavigationScreens(engine::reflect::TypeRegistry& r) {
    (void)r;
}
