#include "ui/skins/PlayerSkinView.h"

#include "engine/core/Injector.h"
#include "meta/economy/PlayerSkinData.h"

void PlayerSkinView::VisitInjections(engine::Injector& injector) { injector.Field(playerSkinData); }

void PlayerSkinView::LoadSavedSet() {
    if (!playerSkinData) return;
    headId = playerSkinData->playerStatus.head;
    bodyId = playerSkinData->playerStatus.body;
    boardId = playerSkinData->playerStatus.board;
}
