#pragma once
// The start-up loading screen. Its display text is shared: the song catalogue writes its progress into it.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

class UI_InitLoading : public engine::Cloneable<UI_InitLoading> {
public:
    static inline std::string DisplayText;
    engine::ui::Text* text = nullptr;

    // Shows the shared text.
    void Update() override;
};
