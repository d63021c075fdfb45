#include "ui/ScreenFamilies.h"

void RegisterCoverFlowScreens(engine::reflect::TypeRegistry& r) {
    (void)r;
}
