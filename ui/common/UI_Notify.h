#pragma once
// A notification mark (the red dot on a button): shown while its condition holds.
#include <functional>

#include "engine/core/GameObject.h"

class UI_Notify : public engine::Cloneable<UI_Notify> {
public:
    std::function<bool()> condition;
    // The dot; the mark's own object when none is set.
    engine::GameObject* dot = nullptr;

    // Drops destroyed marks and refreshes every remaining one.
    static void Refresh();
    // Shows or hides the dot by the condition.
    void RefreshMark();

    void Awake() override;
    void OnDestroy() override;
};
