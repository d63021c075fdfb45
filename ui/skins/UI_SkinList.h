#pragma once
// The skin screen's list of heads, body paints and board paints with its draw button.
#include "engine/core/GameObject.h"

class UI_SkinList : public engine::Component {
public:
    // After a draw: rebuilds the list and its draw button.
    void OnGachaFinish();
    void RefreshView();
};
