#pragma once
// Press feedback: the control shrinks while it is held and springs back when let go (or left).
#include <memory>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TweenSequence.h"

class UI_React : public engine::Cloneable<UI_React>,
                 public engine::ui::IPointerDownHandler,
                 public engine::ui::IPointerUpHandler,
                 public engine::ui::IPointerExitHandler {
public:
    enum class ReactStyle { None = -1, ScaleDown = 0 };

    // The transform to scale; its own when unset.
    engine::Ref<engine::Transform> root;
    engine::Ref<engine::ui::Selectable> selectable;
    ReactStyle reactStyle = ReactStyle::ScaleDown;
    float scaleDownPressed = 0.95f;
    bool isPress = false;

    UI_React() = default;
    UI_React(const UI_React& o)
        : engine::Cloneable<UI_React>(o), root(o.root), reactStyle(o.reactStyle), scaleDownPressed(o.scaleDownPressed) {}

    void Press();
    void Release();

    void Awake() override;
    void OnDestroy() override;
    void OnPointerDown(const engine::ui::PointerEventData&) override { Press(); }
    void OnPointerUp(const engine::ui::PointerEventData&) override {
        if (isPress) Release();
    }
    void OnPointerExit(const engine::ui::PointerEventData&) override {
        if (isPress) Release();
    }
    // Template: "reactStyle" ("None" or "ScaleDown") and "scaleDownPressed".
    void Configure(const nlohmann::json& fields) override;

private:
    bool Interactable() const;
    engine::Transform* Root() const;
    std::shared_ptr<engine::ui::TweenSequence> tween_;
};
