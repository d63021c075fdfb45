#pragma once
// The start-up loading screen. Its display text is shared: the song catalogue writes its progress into it.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "ui/common/ScreenFields.h"

class UI_InitLoading : public engine::Cloneable<UI_InitLoading> {
public:
    static inline std::string DisplayText;
    engine::ui::Text* text = nullptr;

    UI_InitLoading() = default;
    UI_InitLoading(const UI_InitLoading& o) : engine::Cloneable<UI_InitLoading>(o), paths_(o.paths_) {}

    // Clears the text.
    void Awake() override;
    // Shows the shared text.
    void Update() override;
    // Template: "progressText", the path of the text.
    void Configure(const nlohmann::json& fields) override { paths_.Read(fields, {"progressText"}); }

private:
    ScreenPaths paths_;
};
