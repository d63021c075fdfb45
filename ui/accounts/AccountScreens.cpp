#include "ui/ScreenFamilies.h"

void RegisterAccountScreens(engine::reflect::TypeRegistry& r) {
    (void)r;
}
