/*
 * Three UI components driven from outside by engine and view callbacks. The padding component
 * funnels layout passes and size changes into one call, UpdateRectBase, and its screen safe-area
 * cache is static, so every instance shares it. The other two hang on element life-cycle hooks:
 * one acts before the show, the other once the show starts.
 */
#pragma once
// Safe-area padding of page roots, and two element hooks that keep layouts right: the margin fixer re-applies
// fixed margins to a stretched element before it shows, the layout rebuilder forces a layout pass one frame
// after an element starts showing.
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/RectTransform.h"
#include "framework/Utility/RectTransformExtensions.h"
#include "viewsystem/ViewElementLifeCycle.h"
#include "viewsystem/ViewSystemSaveData.h"

namespace ZelkorGames::ViewSystem {

class SafePadding : public engine::Cloneable<SafePadding>,
                    public engine::ui::ILayoutSelfController,
                    public engine::ui::IRectChangeListener {
public:
    enum class SupportedOrientations { Single = 0, Dual = 1 };

    SupportedOrientations orientationType = SupportedOrientations::Single;
    PerEdgeValues landscapePaddings;
    PerEdgeValues portraitOrDefaultPaddings;
    bool flipPadding = false;

    void SetPaddingValue(const PerEdgeValues& edgeValues);
    void UpdateRectBase();
    void UpdateRect();
    // The safe area as fractions of the display resolution.
    static engine::Rect ScreenSafeAreaRelative();
    engine::Rect SafeAreaRelative() const { return ScreenSafeAreaRelative(); }
    engine::Rect GetCanvasRect() const;
    static engine::Rect ToScreenRelativeRect(engine::Rect absoluteRect);
    static bool IsLandscape();
    void DelayedUpdate();

    void OnEnable() override;
    void OnRectTransformDimensionsChange() override { UpdateRectBase(); }
    void SetLayoutHorizontal() override { UpdateRectBase(); }
    // The horizontal pass has already run UpdateRectBase, so the vertical one adds no second
    // update.
    void SetLayoutVertical() override {}

private:
    engine::Routine DelayedUpdateRoutine();
    // Gives null when the object carries a plain transform instead of a RectTransform, so check
    // the result before use.
    engine::ui::RectTransform* rect() const { return dynamic_cast<engine::ui::RectTransform*>(transform()); }
    static inline engine::Rect cachedScreenSafeArea;
    static inline engine::Rect cachedScreenSafeAreaRelative;
    static inline bool safeAreaRelativeCached = false;
    bool updating_ = false;
};

class ViewMarginFixer : public engine::Cloneable<ViewMarginFixer, ViewElementLifeCycle> {
public:
    // Each edge pairs a switch with its value, so an edge can be left out while its number stays
    // stored.
    struct Margin {
        bool modifyTop = true;
        float top = 0.f;
        bool modifyBottom = true;
        float bottom = 0.f;
        bool modifyRight = true;
        float right = 0.f;
        bool modifyLeft = true;
        float left = 0.f;
    };

    bool RebuildLayoutAfterFix = false;
    Margin margin;

    // The base hook runs first, then the margins are applied, all before the element becomes
    // visible.
    void OnBeforeShow() override {
        ViewElementLifeCycle::OnBeforeShow();
        ApplyModifyValue();
    }
    void ApplyModifyValue();
    void SetModifyValueFromRectTransform();
    void AutoGuessFixTarget(RectTransformExtensions::AnchorPresets anchor);
};

class ViewSystemLayoutRebuilder : public engine::Cloneable<ViewSystemLayoutRebuilder>, public IViewElementLifeCycle {
public:
    // The interface is implemented directly, so unused hooks need empty bodies; the work hangs on
    // OnStartShow.
    void OnBeforeShow() override {}
    void OnBeforeLeave() override {}
    void OnStartShow() override;
    void OnStartLeave() override {}
    void OnChangePage(bool) override {}
    void OnChangedPage() override {}

private:
    engine::Routine RebuildLayout();
};

}  // namespace ZelkorGames::ViewSystem
