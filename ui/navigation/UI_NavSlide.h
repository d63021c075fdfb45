#pragma once
// Swipe navigation of the lobby: a horizontal drag across the navigation pages moves the bar to the previous or
// the next tab. Vertical drags and drags that start on a marked area (UI_NavSlideDetecter) are ignored; while
// a horizontal swipe is locked the input event system is off, so nothing under the finger is clicked. The
// swipe hint (UI_NavSlideHint) stretches its pictures and shows its arrows as the finger moves.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TweenSequence.h"
#include "framework/Utility/SceneSingleton.h"
#include "ui/common/ScreenFields.h"

class UI_NavigationBar;
class UI_NavSlideDetecter;

class UI_NavSlide : public engine::Cloneable<UI_NavSlide> {
public:
    enum class LockType { None = 0, X = 1, Y = 2 };

    // The live swipe handler (set when it wakes).
    static inline engine::Ref<UI_NavSlide> Instance;

    bool isNavItemSlideActive = true;
    bool allowDrag = true;
    // Thresholds in units of screen height × 0.5625 (the width of a 9:16 portrait screen of that height).
    float _startTransitionGap = 0.05f;
    float _transitionGap = 0.2f;
    // Widest angle from the horizontal (radians) that still counts as a horizontal swipe.
    float lockAngle = 0.34906584f;
    LockType lockType = LockType::None;
    bool isDraging = false;
    engine::Vector2 startPos, delta;
    std::vector<engine::Ref<UI_NavSlideDetecter>> detecters;
    // The bar it drives; the page controller's navigation bar when unset.
    engine::Ref<UI_NavigationBar> bar;

    UI_NavSlide() = default;
    UI_NavSlide(const UI_NavSlide& o);

    void RegisterDetecter(UI_NavSlideDetecter* d);
    void UnRegisterDetecter(UI_NavSlideDetecter* d);
    // Previous tab for a drag to the right, the next one otherwise.
    void ChangePage();
    // The input event system on or off.
    void SwitchGraphicRaycaster(bool isOn);
    // True when no overlay page is live.
    bool CheckPageBeforeNavProccess() const;
    // The horizontal offset that counts; reading it locks the drag once it passes the start gap.
    float clampedDelta();
    void SetNavItemSlideActive(bool on) { isNavItemSlideActive = on; }
    // The two thresholds in pixels.
    float startTransitionGap() const;
    float transitionGap() const;
    // The swipe's progress towards a page change, -1..1, signed like the offset.
    float Ratio();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Template: "isNavItemSlideActive", "allowDrag", "_startTransitionGap", "_transitionGap", "lockAngle".
    void Configure(const nlohmann::json& fields) override;

private:
    UI_NavigationBar* Bar() const;
    bool BarActive() const;
    // Preview 0, no drag, start and offset zero; input back on if this swipe had switched it off.
    void ResetDrag();
    bool inputOffBySwipe_ = false;
};

// An area where a touch starts no swipe (a horizontal list, a slider).
class UI_NavSlideDetecter : public engine::Cloneable<UI_NavSlideDetecter> {
public:
    bool enable = true;
    bool isInside = false;

    UI_NavSlideDetecter() = default;
    UI_NavSlideDetecter(const UI_NavSlideDetecter& o) : engine::Cloneable<UI_NavSlideDetecter>(o), enable(o.enable) {}

    // Whether a screen point lies inside this area while it is active.
    bool Contains(engine::Vector2 screenPoint) const;
    // Template: "enable".
    void Configure(const nlohmann::json& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool registered_ = false;
};

// The hint at the screen's sides that follows a swipe: pictures that stretch with the finger and arrows that
// pop in when a release would change the page.
class UI_NavSlideHint : public ZelkorGames::SceneSingleton<UI_NavSlideHint> {
public:
    enum class SlideState { Normal = 0, NotAvaliable = 1 };

    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::ui::Image> bob_Left, bob_Right;
    engine::Ref<engine::ui::CanvasGroup> bobCanvasGroup_Left, bobCanvasGroup_Right;
    float bobNotAvaliableAlpha = 0.5f;
    engine::Ref<engine::ui::Image> hintArrows_Left, hintArrows_Right;
    engine::Color hintArrowColorFrom{1.f, 1.f, 1.f, 0.f};
    engine::Color hintArrowColorTo{1.f, 1.f, 1.f, 1.f};
    engine::Color hintArrowColorEnd{1.f, 1.f, 1.f, 0.f};
    float scrollDistance = 20.f;
    float lastNormalizedRatio = 0.f;
    float arrowOriginX_Left = 0.f, arrowOriginX_Right = 0.f;
    float tweenBackDuration = 0.25f;
    float tweenOutDuration = 0.5f;
    float tweenOutOffset = 500.f;
    SlideState slideState = SlideState::Normal;

    UI_NavSlideHint() = default;
    UI_NavSlideHint(const UI_NavSlideHint& o);
    std::unique_ptr<engine::Component> CloneComponent() const override { return std::make_unique<UI_NavSlideHint>(*this); }

    void SetView(float normalizedRatio);
    void TweenBack();
    void TweenOut(float sign);
    void TweenOutArror();
    void TweenBackArror();
    void SetSlideState(SlideState state) { slideState = state; }

    void Awake() override;
    void OnDestroy() override;
    // Template: "canvas", "bob_Left", "bob_Right", "bobCanvasGroup_Left", "bobCanvasGroup_Right",
    // "hintArrows_Left", "hintArrows_Right" as paths; the colours, distances and durations as values.
    void Configure(const nlohmann::json& fields) override;

private:
    // Completes what runs on that slot and gives it a fresh sequence.
    std::shared_ptr<engine::ui::TweenSequence>& Fresh(std::shared_ptr<engine::ui::TweenSequence>& slot);
    ScreenPaths paths_;
    std::shared_ptr<engine::ui::TweenSequence> move_, arrow_[2], bob_[2];
};
