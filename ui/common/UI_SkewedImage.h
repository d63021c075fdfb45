#pragma once
// The game's slanted look and coloured buttons: an image whose quad is sheared by two angles, a texture
// image whose four corners move by four offsets, and a button's gradient and shadow coloured from a palette
// by the visual state its animator reports.
#include <string>

#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Selectable.h"
#include "framework/Utility/Gradient.h"
#include "framework/Utility/Palette.h"
#include "ui/common/ScreenFields.h"

class UI_SkewedImage : public engine::Cloneable<UI_SkewedImage, engine::ui::Image> {
public:
    float skewX = 0.f;
    float skewY = 0.f;
    void SetSkew(float x, float y);
    void Configure(const nlohmann::json& fields) override;

protected:
    // After the image's own mesh: x moves by height × tan(skewX) × (height fraction), y by width × tan(skewY) ×
    // (width fraction). A rectangle without width or height keeps its mesh.
    void OnPopulateMesh(engine::ui::VertexHelper& vh) override;
};

class UI_SkewedRawImage : public engine::Cloneable<UI_SkewedRawImage, engine::ui::RawImage> {
public:
    engine::Vector3 offsetLeftButtom() const { return offsets_[0]; }
    engine::Vector3 offsetLeftTop() const { return offsets_[1]; }
    engine::Vector3 offsetRightTop() const { return offsets_[2]; }
    engine::Vector3 offsetRightButtom() const { return offsets_[3]; }
    void SetOffsetLeftButtom(engine::Vector3 v) { Set(0, v); }
    void SetOffsetLeftTop(engine::Vector3 v) { Set(1, v); }
    void SetOffsetRightTop(engine::Vector3 v) { Set(2, v); }
    void SetOffsetRightButtom(engine::Vector3 v) { Set(3, v); }
    // 0 left-bottom, 1 left-top, 2 right-top, anything else right-bottom.
    engine::Vector3 GetOffsetVector(int i) const { return offsets_[i >= 0 && i <= 2 ? i : 3]; }

protected:
    void OnPopulateMesh(engine::ui::VertexHelper& vh) override;

private:
    void Set(int i, engine::Vector3 v);
    engine::Vector3 offsets_[4] = {};
};

// A button colour palette: the framework's selectable palette with the captions of its editor.
class UI_BtnVisualControlPalette : public engine::CloneableAsset<UI_BtnVisualControlPalette, ZelkorGames::SelectablePalette> {
public:
    std::string mainGradientCaption = "Main Gradient Color";
    std::string shadowCaption = "Shadow Image Color";
};

class UI_BtnVisualControl : public engine::Cloneable<UI_BtnVisualControl> {
public:
    static constexpr const char* kNoPaletteWarning = "這個按鈕好像有用調色盤，但並沒有設定調色盤參數喔！";

    UI_BtnVisualControl() = default;
    UI_BtnVisualControl(const UI_BtnVisualControl& o);

    engine::Ref<engine::ui::Toggle> toggle;
    engine::Ref<engine::ui::Button> button;
    bool usePalette = true;
    engine::Ref<ZelkorGames::SelectablePalette> palette;
    engine::Ref<ZelkorGames::Gradient> mainGradientComponent;
    engine::Ref<engine::ui::Image> shadowImage;
    engine::Ref<engine::ui::Shadow> shadowComponent;
    engine::Vector3 effectOffsetAndScale{0.f, 0.f, 1.f};

    void ChangeToNormalColor();
    void ChangeToHighlightedColor();
    void ChangeToPressedColor();
    void ChangeToSelectedColor();
    void ChangeToDisabledColor();
    void SetPalette(ZelkorGames::SelectablePalette* p);
    void ChangeColor(engine::Color shadowC, engine::Color mainGradientC1, engine::Color mainGradientC2);

    void Awake() override;
    void Start() override;
    void OnDestroy() override { toggled_.Disconnect(); }
    // Template: "palette" (a palette name), "usePalette", and the paths "mainGradientComponent",
    // "shadowImage", "shadowComponent".
    void Configure(const nlohmann::json& fields) override;

private:
    // Whether the colours may be written, warning once per call when a palette is wanted but missing.
    const ZelkorGames::SelectablePalette* Ready() const;
    void OnClickEffect() {}
    ScreenPaths paths_;
    std::string paletteName_;
    engine::Connection toggled_;
};

// An animator state's hook: entering "Loop", "Highlighted", "Pressed", "Selected" or "Disabled" paints the
// button of the animator's object. It joins the animator on its own object; at start it paints the state the
// animator stands in, which the animator entered before the hook joined it.
class UI_BtnVisualControl_StateBehaviour : public engine::Cloneable<UI_BtnVisualControl_StateBehaviour>,
                                           public engine::ui::IStateMachineBehaviour {
public:
    UI_BtnVisualControl_StateBehaviour() = default;
    // A copy joins its own animator and finds its own control.
    UI_BtnVisualControl_StateBehaviour(const UI_BtnVisualControl_StateBehaviour& o)
        : engine::Cloneable<UI_BtnVisualControl_StateBehaviour>(o), engine::ui::IStateMachineBehaviour() {}
    void OnStateEnter(engine::ui::Animator& animator, const engine::ui::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::ui::Animator> joined_;
    engine::Ref<UI_BtnVisualControl> control_;
    bool looked_ = false;
};
