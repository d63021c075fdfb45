#pragma once
// Turns the input's touches into taps on the UI: a touch that ends near where it began, soon after, taps the
// topmost control under it through the event system on the same object.
#include <map>

#include "engine/core/GameObject.h"

namespace engine::ui {

class PointerInputModule : public Cloneable<PointerInputModule> {
public:
    // How far (screen pixels) and how long (seconds of real time) a touch may travel and last to be a tap.
    float tapSlop = 24.f;
    float tapTime = 0.6f;

    void Update() override;

private:
    struct Press {
        Vector2 start;
        double time = 0.0;
    };
    std::map<int, Press> presses_;
};

}  // namespace engine::ui
