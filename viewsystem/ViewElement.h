#pragma once
// The unit every page is built from: a UI component on an object made from a template. The page controller
// hands it a parent and a placement; the element moves there, waits its delay, runs its show or leave
// transition, calls its hooks in a fixed order and, when a leave ends, deactivates itself or goes back to the
// pool. Its routines run in the controller's micro routine runner.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "framework/Utility/Ease.h"
#include "viewsystem/MicroRoutineRunner.h"
#include "viewsystem/ViewSystemSaveData.h"

namespace engine::ui {
class Animator;
class CanvasGroup;
class Graphic;
class RectTransform;
class Selectable;
}  // namespace engine::ui

namespace ZelkorGames::ViewSystem {

class IViewElementLifeCycle;
class ViewControllerBase;
class ViewElementGroup;
class ViewElementPool;
class ViewElementRuntimePool;
class ViewRuntimeOverride;

class ViewElement : public engine::Cloneable<ViewElement> {
public:
    enum class TransitionType { Animator = 0, CanvasGroupAlpha = 1, ActiveSwitch = 2, Custom = 3 };
    enum class AnimatorTransitionType { Direct = 0, Trigger = 1 };
    using RectTransformFlag = ViewSystem::RectTransformFlag;
    // An editor-bound handler of the custom transition; the leave handler gets the action to call when done.
    using ViewElementEvent = engine::Event<std::function<void()>>;

    ViewElement() = default;
    ViewElement(const ViewElement& o);
    ~ViewElement() override;

    int sortingOrder = 0;
    // Set by the controller at creation and start; weak, so nothing points at a destroyed controller or pool.
    static inline engine::Ref<ViewElementRuntimePool> runtimePool;
    static inline engine::Ref<ViewElementPool> viewElementPool;
    static inline engine::Ref<ViewControllerBase> viewController;
    int PoolKey = 0;
    bool IsUnique = false;
    bool hasGroupSetup = false;
    engine::Ref<ViewElementGroup> parentViewElementGroup;
    std::vector<IViewElementLifeCycle*> lifeCyclesObjects;
    TransitionType transition = TransitionType::ActiveSwitch;
    AnimatorTransitionType animatorTransitionType = AnimatorTransitionType::Direct;
    std::string AnimationStateName_In = "In";
    std::string AnimationStateName_Out = "Out";
    std::string AnimationStateName_Loop = "Loop";
    bool isSkipOutAnimation = false;
    static constexpr const char* ButtonAnimationBoolKey = "IsLoop";
    bool hasLoopBool = false;
    float canvasInTime = 0.25f;
    float canvasOutTime = 0.25f;
    EaseStyle canvasInEase = EaseStyle::QuadEaseOut;
    EaseStyle canvasOutEase = EaseStyle::QuadEaseOut;
    ViewElementEvent OnShowHandle;
    ViewElementEvent OnLeaveHandle;
    bool OnLeaveWorking = false;
    std::function<void()> OnBeforeRecoveryToPool;
    bool needPool = true;
    bool DisableSceneObjectOnComplete = true;
    bool DestroyIfNoPool = true;

    bool IsShowed() const { return isShowed_; }
    void SetIsShowed(bool v) { isShowed_ = v; }

    virtual std::vector<engine::ui::Selectable*> GetSelectables();
    virtual void Setup();
    virtual void ChangePage(bool show, engine::Transform* parent, const ViewElementTransform* rectTransformData,
                            int sortingOrder = 0, float TweenTime = 0.f, float delayIn = 0.f, bool ignoreTransition = false,
                            bool reshowIfSamePage = false);
    virtual void OnShow(bool manual = false);
    virtual void OnLeave(bool NeedPool = true, bool ignoreTransition = false);
    virtual float GetOutDuration();
    virtual float GetInDuration();

    void Reshow() { OnShow(false); }
    void OnChangedPage();
    void OnLeaveAnimationFinish();
    void ApplyRectTransform(const ViewElementTransform& viewElementTransform, std::optional<RectTransformFlag> overrideFlag = {});
    void ApplyOverrides(const ViewElementOverride& overrides) { ApplyOverrides(overrides.GetValues()); }
    void ApplyOverrides(const std::vector<ViewElementPropertyOverrideData>& overrideDatas);
    void RevertOverrides();
    void ApplyEvent(const std::vector<ViewElementEventData>& eventDatas);
    void ApplyNavigation(const std::vector<ViewElementNavigationData>& navigationDatas);
    void RegisterLifeCycleObject(IViewElementLifeCycle* obj);
    void UnRegisterLifeCycleObject(IViewElementLifeCycle* obj);
    void SetActive(bool active);
    void NormalizeViewElement();
    void CheckAnimatorHasLoopKey();

    engine::ui::RectTransform* rectTransform();
    engine::ui::CanvasGroup* canvasGroup();
    engine::ui::Animator* animator();
    ViewRuntimeOverride* runtimeOverride();
    ViewElementGroup* selfViewElementGroup();

    void Awake() override;
    void OnDestroy() override;

private:
    using Handle = MicroRoutineRunner::Handle;
    engine::Routine ChangePageRoutine(bool show, engine::Ref<engine::Transform> parent,
                                      std::optional<ViewElementTransform> placement, float tweenTime, float delayIn,
                                      bool ignoreTransition, bool reshowIfSamePage);
    engine::Routine ShowRoutine(bool manual);
    engine::Routine LeaveRoutine(bool ignoreTransition);
    engine::Routine DelayWait(float delay);
    void Place(const std::optional<ViewElementTransform>& placement);
    void StartMoveTweens(engine::Vector3 toPosition, engine::Vector3 toScale, bool refixMargins);
    void StopFade();
    Handle StartMicro(engine::Routine r);
    void Stop(Handle& h);
    // Calls `fn` on every hook over a copy of the list; a failure is logged (with its full text when `full`).
    template <class F>
    void CallHooks(const char* what, bool full, F fn);

    bool isShowed_ = false;
    bool setupDone_ = false;
    engine::Ref<ViewElementGroup> _selfViewElementGroup;
    bool selfGroupLooked_ = false;
    engine::Ref<ViewRuntimeOverride> _runtimeOverride;
    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
    engine::Ref<engine::ui::Animator> _animator;
    bool animatorLooked_ = false;
    std::vector<engine::Ref<engine::ui::Graphic>> _allGraphics;
    Handle changePageRoutine, showRoutine, leaveRoutine, canvasGroupRoutine;
    Handle movePositionRoutine, moveScaleRoutine;
    float pendingTweenTime_ = 0.f;
    bool needPoolRequest_ = true;
};

}  // namespace ZelkorGames::ViewSystem
