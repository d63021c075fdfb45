#pragma once
// A flat picture in the 3-D scene with a tint. The renderer draws it; game code only sets what it shows.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class SpriteRenderer : public Cloneable<SpriteRenderer> {
public:
    std::string sprite;
    Color color = Color::White();
    // Drawn over the scene, after its other sprites, hidden by nothing (a mark in a camera's corner).
    bool overlay = false;
};

}  // namespace engine
