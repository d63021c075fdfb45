#include "ui/ScreenFamilies.h"

void RegisterEconomyScreens(engine::reflect::TypeRegistry& r) {
    (void)r;
}
