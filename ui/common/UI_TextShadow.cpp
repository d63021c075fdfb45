/*
 * Compares the label's text with last_, the text copied most recently, on every Update and copies
 * it to the shadow when they differ; Start makes the first copy without comparing.
 */
#include "ui/common/UI_TextShadow.h"

void UI_TextShadow::Configure(const nlohmann::json& fields) { paths_.Read(fields, {"shadowTarget"}); }

void UI_TextShadow::Awake() {
    text = engine::Ref<engine::ui::Text>(GetComponent<engine::ui::Text>());
    paths_.Bind(*this, "shadowTarget", shadowTarget);
}

void UI_TextShadow::Copy() {
    engine::ui::Text* label = text.get();
    if (!label) return;
    last_ = label->text();
    if (auto* shadow = shadowTarget.get()) shadow->SetText(last_);
}

void UI_TextShadow::Start() { Copy(); }

void UI_TextShadow::Update() {
    if (engine::ui::Text* label = text.get(); label && label->text() != last_) Copy();
}
