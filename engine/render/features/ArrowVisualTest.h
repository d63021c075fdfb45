#pragma once
// Holds an arrow material and a list of textures for looking at arrow looks; it does nothing itself.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Texture2D.h"

class ArrowVisualTest : public engine::Cloneable<ArrowVisualTest> {
public:
    std::shared_ptr<engine::Material> arrowMtl;
    std::vector<std::shared_ptr<engine::ui::Texture2D>> tex;
};
