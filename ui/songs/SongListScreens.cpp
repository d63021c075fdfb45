#include "ui/ScreenFamilies.h"

void RegisterSongListScreens(engine::reflect::TypeRegistry& r) {
    (void)r;
}
