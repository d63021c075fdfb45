#pragma once
// Test scene: shows the device's connection as a coloured light (first child's image) and a text (second
// child's text). Built only with the developer switch.
#if defined(TUNEWAY_DEVELOPER)
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class NetworkCheckExample : public engine::Cloneable<NetworkCheckExample> {
public:
    struct Status {
        engine::Color color;
        std::string text;
    };
    // The light and text for a connection state.
    static Status Describe(bool online, bool wifi, bool mobile);
    void Update() override;
};

#endif
