#pragma once
// The skin screen's list of heads, body paints and board paints with its draw button.
#include "engine/core/GameObject.h"
#include "viewsystem/ViewElementLifeCycle.h"

class UI_SkinList : public engine::Cloneable<UI_SkinList>, public ZelkorGames::ViewSystem::IViewElementInjectable {
public:
    // After a draw: rebuilds the list and its draw button.
    void OnGachaFinish();
    void RefreshView();
};
