#include "ui/skins/UI_SkinList.h"

void UI_SkinList::OnGachaFinish() { RefreshView(); }

void UI_SkinList::RefreshView() {
    // The list's cells come with the skin screen; there is nothing to rebuild before them.
}
