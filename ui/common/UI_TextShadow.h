#pragma once
// A label whose text is copied into a second label (its shadow) whenever it changes.
#include <string>

#include "engine/ui/Image.h"
#include "ui/common/ScreenFields.h"

class UI_TextShadow : public engine::Cloneable<UI_TextShadow> {
public:
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Text> shadowTarget;

    UI_TextShadow() = default;
    UI_TextShadow(const UI_TextShadow& o) : engine::Cloneable<UI_TextShadow>(o), paths_(o.paths_) {}

    void Awake() override;
    void Start() override;
    void Update() override;
    // Template: "shadowTarget" as a path.
    void Configure(const nlohmann::json& fields) override;

private:
    void Copy();
    ScreenPaths paths_;
    std::string last_;
};
