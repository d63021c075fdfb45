#pragma once
// The features of the game's renderer with their settings: the refraction-limited grab (after the opaque
// meshes, at half size, so refracting effects drawn later can sample it) and the bloom (blur from level 2
// up, at a quarter of the size, two passes).
#include "engine/render/Renderer.h"

class Grab_RefractionLimit;
class ZelkorSimpleBloom;

namespace engine::render {

struct DefaultRenderFeatures {
    Grab_RefractionLimit* refractionGrab = nullptr;
    ZelkorSimpleBloom* bloom = nullptr;
};

DefaultRenderFeatures AddDefaultRenderFeatures(Renderer& renderer);

}  // namespace engine::render
