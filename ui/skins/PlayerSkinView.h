#pragma once
// A character wearing a head, a body paint and a board paint: the player in the play and the previews.
#include <string>

#include "engine/core/GameObject.h"

class PlayerSkinData;

class PlayerSkinView : public engine::Cloneable<PlayerSkinView> {
public:
    PlayerSkinData* playerSkinData = nullptr;  // injected
    bool isUIPreview = false;
    // What the view shows now.
    std::string headId;
    std::string bodyId;
    std::string boardId;

    void VisitInjections(engine::Injector& injector) override;
    // Applies the player's current head, body paint and board paint.
    void LoadSavedSet();
};
