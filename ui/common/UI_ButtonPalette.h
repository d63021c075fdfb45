#pragma once
// Gives the palette control on its object a palette by name (assets/palettes), since templates name
// palettes rather than hold them, and its parts: the gradient of the child "Face" and the image of the child
// "Shadow".
#include <string>

#include "engine/core/GameObject.h"

class UI_ButtonPalette : public engine::Cloneable<UI_ButtonPalette> {
public:
    std::string palette;
    void Awake() override;
    void Configure(const nlohmann::json& fields) override;
};
