/*
 * Turns page changes into timed work on one UI element: a page change picks between showing,
 * moving, reshowing and leaving, and each of these runs as a coroutine handed to the controller's
 * runner. The coroutines talk through shared members: the routine handles say what can be
 * cancelled, while isShowed_ and OnLeaveWorking say which state the element is in. Starting a new
 * step first stops the routines it would clash with, so the stop calls must stay ahead of the
 * starts. Every completed leave passes through OnLeaveAnimationFinish, which decides between
 * deactivating, pooling and destroying.
 */
#include "viewsystem/ViewElement.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/Utility/GlobalTimer.h"
#include "viewsystem/ViewController.h"
#include "viewsystem/ViewElementLifeCycle.h"
#include "viewsystem/ViewElementPools.h"
#include "viewsystem/ViewRuntimeOverride.h"
#include "viewsystem/ViewSystemLog.h"
#include "viewsystem/SafePadding.h"

namespace ZelkorGames::ViewSystem {

using engine::Ref;
using engine::Vector2;
using engine::Vector3;

namespace {
float FrameTime() { return GlobalTimer::deltaTime(); }

// std::exception is polymorphic, so typeid on the reference names the thrown type and not the
// base. The spelling of that name depends on the compiler.
std::string FullText(const std::exception& e) { return std::string(typeid(e).name()) + ": " + e.what(); }
}  // namespace

// Copies settings only. Routine handles, cached lookups, the hook list and the shown state start
// from their defaults, so a clone has setupDone_ false and builds its own lists in Setup.
ViewElement::ViewElement(const ViewElement& o)
    : engine::Cloneable<ViewElement>(o),
      sortingOrder(o.sortingOrder),
      PoolKey(o.PoolKey),
      IsUnique(o.IsUnique),
      transition(o.transition),
      animatorTransitionType(o.animatorTransitionType),
      AnimationStateName_In(o.AnimationStateName_In),
      AnimationStateName_Out(o.AnimationStateName_Out),
      AnimationStateName_Loop(o.AnimationStateName_Loop),
      isSkipOutAnimation(o.isSkipOutAnimation),
      canvasInTime(o.canvasInTime),
      canvasOutTime(o.canvasOutTime),
      canvasInEase(o.canvasInEase),
      canvasOutEase(o.canvasOutEase),
      needPool(o.needPool),
      DisableSceneObjectOnComplete(o.DisableSceneObjectOnComplete),
      DestroyIfNoPool(o.DestroyIfNoPool) {}

ViewElement::~ViewElement() = default;

template <class F>
void ViewElement::CallHooks(const char* what, bool full, F fn) {
    // Iterating a copy lets a hook register or unregister hooks from inside its call without
    // invalidating this loop's iterators. Such a change takes effect from the next pass.
    auto hooks = lifeCyclesObjects;
    for (IViewElementLifeCycle* h : hooks) {
        // The try sits inside the loop, so one throwing hook is logged and the hooks after it
        // still run.
        try {
            fn(*h);
        } catch (const std::exception& e) {
            ViewSystemLog::LogError(std::string(what) + ": " + (full ? FullText(e) : std::string(e.what())), this);
        } catch (...) {
            ViewSystemLog::LogError(std::string(what) + ": unknown error", this);
        }
    }
}

// Returns null when there is no controller. ShowRoutine never suspends, so a single step is enough
// to complete it; a routine that suspends, such as a leave with a wait, gets no further than its
// first suspension.
ViewElement::Handle ViewElement::StartMicro(engine::Routine r) {
    ViewControllerBase* vc = viewController.get();
    if (!vc) {
        // Without a controller the routine runs its first step only, as a show without a runner would.
        r.MoveNext();
        return nullptr;
    }
    return vc->StartMicroRoutine(std::move(r));
}

// Clears the handle in either case, so a second call does nothing. With the controller already
// gone the handle is just dropped.
void ViewElement::Stop(Handle& h) {
    if (!h) return;
    if (ViewControllerBase* vc = viewController.get()) vc->StopMicroRoutine(h);
    h = nullptr;
}

// ---- set-up and cached lookups ----

void ViewElement::Awake() { Setup(); }

void ViewElement::OnDestroy() {
    // This covers the page, show and leave routines only, which is why the fade and the two move
    // tweens are stopped separately below.
    NormalizeViewElement();
    StopFade();
    Stop(movePositionRoutine);
    Stop(moveScaleRoutine);
}

// Runs from Awake, and also from OnShow or OnLeave if either comes first. Each call rebuilds the
// lists from scratch, so a hook that was added through RegisterLifeCycleObject and is not a
// component of this object is lost on a repeat.
void ViewElement::Setup() {
    setupDone_ = true;
    parentViewElementGroup = Ref<ViewElementGroup>(gameObject()->GetComponentInParent<ViewElementGroup>());
    lifeCyclesObjects.clear();
    for (auto& c : gameObject()->components())
        if (auto* h = dynamic_cast<IViewElementLifeCycle*>(c.get()); h && c->IsAlive()) lifeCyclesObjects.push_back(h);
    _allGraphics.clear();
    // An element under another object's group keeps this list empty, so the raycast steps in
    // ShowRoutine and OnLeaveAnimationFinish do nothing for it. An element without a group, or the
    // one holding the group itself, collects the graphics below it.
    if (!parentViewElementGroup || parentViewElementGroup.get() == selfViewElementGroup())
        for (auto* g : gameObject()->GetComponentsInChildren<engine::ui::Graphic>(false)) _allGraphics.emplace_back(g);
    CheckAnimatorHasLoopKey();
}

// Remembers whether the animator has the loop parameter, so show and leave set that bool only
// where it exists. The flag is reset first, which keeps it false after a switch to another
// transition type.
void ViewElement::CheckAnimatorHasLoopKey() {
    hasLoopBool = false;
    if (transition != TransitionType::Animator) return;
    if (engine::ui::Animator* a = animator())
        for (const auto& p : a->parameters())
            if (p.name == ButtonAnimationBoolKey) hasLoopBool = true;
}

// Null when the object's transform is not a RectTransform; callers have to test for that.
engine::ui::RectTransform* ViewElement::rectTransform() { return dynamic_cast<engine::ui::RectTransform*>(transform()); }

engine::ui::CanvasGroup* ViewElement::canvasGroup() {
    if (!_canvasGroup) _canvasGroup = Ref<engine::ui::CanvasGroup>(GetComponent<engine::ui::CanvasGroup>());
    return _canvasGroup.get();
}

engine::ui::Animator* ViewElement::animator() {
    if (!_animator || !animatorLooked_) {
        animatorLooked_ = true;
        auto* a = GetComponent<engine::ui::Animator>();
        // An Animator on the object itself wins; a child's is the fallback.
        if (!a) a = gameObject()->GetComponentInChildren<engine::ui::Animator>(true);
        _animator = Ref<engine::ui::Animator>(a);
    }
    return _animator.get();
}

// Adds the component on first use, so callers here use the result without a null test. The lookup
// is repeated if the cached component has died.
ViewRuntimeOverride* ViewElement::runtimeOverride() {
    if (!_runtimeOverride) {
        auto* o = GetComponent<ViewRuntimeOverride>();
        if (!o) o = gameObject()->AddComponent<ViewRuntimeOverride>();
        _runtimeOverride = Ref<ViewRuntimeOverride>(o);
    }
    return _runtimeOverride.get();
}

ViewElementGroup* ViewElement::selfViewElementGroup() {
    // A lookup that found nothing is remembered too, so a group added later is not noticed. The
    // search is repeated only when a group was found and has since been destroyed, which shows as
    // a raw pointer that is set while the reference tests false.
    if (!selfGroupLooked_ || (_selfViewElementGroup.raw() && !_selfViewElementGroup)) {
        selfGroupLooked_ = true;
        hasGroupSetup = true;
        _selfViewElementGroup = Ref<ViewElementGroup>(GetComponent<ViewElementGroup>());
    }
    return _selfViewElementGroup.get();
}

std::vector<engine::ui::Selectable*> ViewElement::GetSelectables() {
    return gameObject()->GetComponentsInChildren<engine::ui::Selectable>(false);
}

void ViewElement::RegisterLifeCycleObject(IViewElementLifeCycle* obj) {
    // Duplicates are ignored, so a hook is called once per pass however often it registers.
    if (std::find(lifeCyclesObjects.begin(), lifeCyclesObjects.end(), obj) == lifeCyclesObjects.end())
        lifeCyclesObjects.push_back(obj);
}

void ViewElement::UnRegisterLifeCycleObject(IViewElementLifeCycle* obj) { std::erase(lifeCyclesObjects, obj); }

void ViewElement::SetActive(bool active) {
    if (gameObject()->activeSelf() != active) gameObject()->SetActive(active);
}

// Leaves OnLeaveWorking untouched. A page change that cuts off a running leave therefore still
// finds the flag set and takes the full show path in ChangePageRoutine.
void ViewElement::NormalizeViewElement() {
    Stop(changePageRoutine);
    Stop(showRoutine);
    Stop(leaveRoutine);
}

// ---- placement ----

void ViewElement::ApplyRectTransform(const ViewElementTransform& t, std::optional<RectTransformFlag> overrideFlag) {
    engine::ui::RectTransform* rt = rectTransform();
    if (!rt) return;
    // An override replaces the flags stored in the placement; the two sets are not merged.
    RectTransformFlag flags = overrideFlag.value_or(t.rectTransformFlag);
    const ViewSystemRectTransformData& d = t.rectTransformData;
    if (IsSet(flags, RectTransformFlag::SizeDelta)) rt->SetSizeDelta(d.sizeDelta);
    if (IsSet(flags, RectTransformFlag::AnchoredPosition)) rt->SetAnchoredPosition3D(d.anchoredPosition);
    if (IsSet(flags, RectTransformFlag::AnchorMax)) rt->SetAnchorMax(d.anchorMax);
    if (IsSet(flags, RectTransformFlag::AnchorMin)) rt->SetAnchorMin(d.anchorMin);
    if (IsSet(flags, RectTransformFlag::LocalEulerAngles)) rt->SetLocalEulerAngles(d.localEulerAngles);
    if (IsSet(flags, RectTransformFlag::LocalScale)) rt->SetLocalScale(d.localScale);
    if (IsSet(flags, RectTransformFlag::Pivot)) rt->SetPivot(d.pivot);
}

void ViewElement::Place(const std::optional<ViewElementTransform>& placement) {
    // An empty parentPath means the placement's own rect data counts. With a path, or with no
    // placement, the element goes to zero position and unit scale under its parent, while size,
    // anchors and pivot stay as they are.
    if (placement && placement->parentPath.empty()) {
        ApplyRectTransform(*placement);
    } else if (engine::ui::RectTransform* rt = rectTransform()) {
        rt->SetAnchoredPosition3D(Vector3::Zero());
        rt->SetLocalScale(Vector3::One());
    }
}

// Adds the frame time before suspending, so the current frame counts. A delay of 0.1 with frames
// of 0.04 gives 0.04, 0.08 and 0.12, which is three suspensions; zero or a negative delay gives
// none.
engine::Routine ViewElement::DelayWait(float delay) {
    float t = 0.f;
    while (t < delay) {
        t += FrameTime();
        co_await engine::NextFrame{};
    }
}

void ViewElement::StartMoveTweens(Vector3 toPosition, Vector3 toScale, bool refixMargins) {
    // Old tweens must end first, or two of them would write the same position or scale on every
    // step.
    Stop(movePositionRoutine);
    Stop(moveScaleRoutine);
    engine::ui::RectTransform* rt = rectTransform();
    if (!rt) return;
    float time = 0.f;
    // Takes the time left by ChangePageRoutine and puts zero back, so it cannot carry over into a
    // later move.
    std::swap(time, pendingTweenTime_);
    // The callbacks hold references that turn null when the object dies, so a tween that outlives
    // its target writes nothing.
    Ref<engine::ui::RectTransform> target(rt);
    Ref<ViewElement> self(this);
    movePositionRoutine = StartMicro(EaseUtility::To(
        rt->anchoredPosition3D(), toPosition, time, EaseStyle::QuadEaseOut,
        [target](Vector3 v) {
            if (auto* r = target.get()) r->SetAnchoredPosition3D(v);
        },
        [self, refixMargins] {
            // The margin fixer is applied after the position tween has ended, and only for moves
            // to zero position under a parent. Moves to explicit rect data skip it.
            if (!refixMargins) return;
            if (ViewElement* e = self.get())
                if (auto* fixer = e->GetComponent<ViewMarginFixer>()) fixer->ApplyModifyValue();
        }));
    moveScaleRoutine = StartMicro(EaseUtility::To(rt->localScale(), toScale, time, EaseStyle::QuadEaseOut, [target](Vector3 v) {
        if (auto* r = target.get()) r->SetLocalScale(v);
    }, nullptr));
}

// ---- change page ----

void ViewElement::ChangePage(bool show, engine::Transform* parent, const ViewElementTransform* rectTransformData,
                             int sortingOrder_, float TweenTime, float delayIn, bool ignoreTransition, bool reshowIfSamePage) {
    sortingOrder = sortingOrder_;
    NormalizeViewElement();
    std::optional<ViewElementTransform> placement;
    // The routine can outlive this call, so it gets its own copy of the placement instead of the
    // caller's pointer. The parent is wrapped in a reference for the same reason.
    if (rectTransformData) placement = *rectTransformData;
    changePageRoutine = StartMicro(ChangePageRoutine(show, Ref<engine::Transform>(parent), std::move(placement), TweenTime, delayIn,
                                                ignoreTransition, reshowIfSamePage));
}

engine::Routine ViewElement::ChangePageRoutine(bool show, Ref<engine::Transform> parent, std::optional<ViewElementTransform> placement,
                                               float tweenTime, float delayIn, bool ignoreTransition, bool reshowIfSamePage) {
    CallHooks("OnChangePage", true, [show](IViewElementLifeCycle& h) { h.OnChangePage(show); });
    if (!show) {
        OnLeave(true, ignoreTransition);
        changePageRoutine = nullptr;
        co_return;
    }
    if (!parent) {
        ViewSystemLog::LogError(gameObject()->name() + " does not set the parent for next viewpage.", this);
        changePageRoutine = nullptr;
        co_return;
    }
    engine::ui::RectTransform* rt = rectTransform();
    // An element whose leave was interrupted counts as not shown. It is moved under the parent and
    // placed before the delay, so it is already in position when OnShow activates it.
    if (!IsShowed() || OnLeaveWorking) {
        if (rt) rt->SetParent(parent.get(), true);
        Place(placement);
        co_await DelayWait(delayIn);
        OnShow(false);
        changePageRoutine = nullptr;
        co_return;
    }
    bool emptyPath = placement && placement->parentPath.empty();
    // Explicit rect data counts as a move even under the same parent, since the target position
    // may differ between pages.
    bool moving = emptyPath || transform()->parent() != parent.get();
    // The sign of tweenTime picks the kind of move: 0.3 slides the visible element over 0.3
    // seconds, while -1 falls to the next branch, which hides it and shows it again at the new
    // place.
    if (moving && tweenTime >= 0.f) {
        if (rt) rt->SetParent(parent.get(), true);
        pendingTweenTime_ = tweenTime;
        if (emptyPath) {
            // Position and scale are masked out because the tweens read their start values from
            // the transform. Applying them here would make each tween start at its own target.
            ApplyRectTransform(*placement, placement->rectTransformFlag & ~RectTransformFlag::AnchoredPosition & ~RectTransformFlag::LocalScale);
            StartMoveTweens(placement->rectTransformData.anchoredPosition, placement->rectTransformData.localScale, false);
        } else {
            StartMoveTweens(Vector3::Zero(), Vector3::One(), true);
        }
    } else if (moving) {
        co_await DelayWait(delayIn);
        // Passing false keeps the element out of the pool and deactivates it, so this routine can
        // still reuse it. The wait below relies on the leave having set OnLeaveWorking by the time
        // this call returns.
        OnLeave(false, ignoreTransition);
        while (OnLeaveWorking) co_await engine::NextFrame{};
        ViewSystemLog::LogWarning("Try to ReShow ", this);
        // The parent is tested again because it may have been destroyed during the waits.
        if (rt && parent) rt->SetParent(parent.get(), true);
        Place(placement);
        co_await DelayWait(delayIn);
        OnShow(false);
    } else if (reshowIfSamePage) {
        // Already shown under the same parent without rect data of its own: the show is replayed
        // on request, otherwise the element is left alone.
        OnShow(false);
    }
    changePageRoutine = nullptr;
}

// ---- show ----

void ViewElement::OnShow(bool manual) {
    if (!setupDone_) Setup();
    Stop(showRoutine);
    // A leave still waiting would otherwise finish later and hide or pool the element that is
    // being shown.
    Stop(leaveRoutine);
    showRoutine = StartMicro(ShowRoutine(manual));
}

void ViewElement::StopFade() { Stop(canvasGroupRoutine); }

engine::Routine ViewElement::ShowRoutine(bool manual) {
    SetIsShowed(true);
    // These hooks run before activation, so they can prepare an element that is still inactive,
    // though IsShowed already returns true.
    CallHooks("OnBeforeShow", true, [](IViewElementLifeCycle& h) { h.OnBeforeShow(); });
    SetActive(true);
    bool skipTransition = false;
    if (ViewElementGroup* g = selfViewElementGroup()) {
        // A group in manual mode ignores shows that come from page changes: the object is switched
        // off again and neither its children nor its transition start. It still counts as shown,
        // and OnStartShow is still called.
        if (g->OnlyManualMode && !manual) {
            if (gameObject()->activeSelf()) SetActive(false);
            skipTransition = true;
        } else {
            g->OnShowChild();
        }
    }
    if (!skipTransition) {
        switch (transition) {
            case TransitionType::Custom: OnShowHandle.Invoke(nullptr); break;
            case TransitionType::CanvasGroupAlpha:
                if (engine::ui::CanvasGroup* cg = canvasGroup()) {
                    // Set before the tween reads its start value, so a show always fades from
                    // zero, even when it interrupts a half-finished fade out.
                    cg->alpha = 0.f;
                    StopFade();
                    Ref<engine::ui::CanvasGroup> target(cg);
                    Ref<ViewElement> self(this);
                    canvasGroupRoutine = StartMicro(EaseUtility::To(
                        cg->alpha, 1.f, canvasInTime, canvasInEase,
                        [target](float a) {
                            if (auto* c = target.get()) c->alpha = a;
                        },
                        [self] {
                            if (ViewElement* e = self.get()) e->canvasGroupRoutine = nullptr;
                        }));
                }
                break;
            case TransitionType::Animator:
                if (engine::ui::Animator* a = animator()) {
                    a->Play(AnimationStateName_In);
                    if (hasLoopBool) a->SetBool(ButtonAnimationBoolKey, true);
                }
                break;
            case TransitionType::ActiveSwitch: break;
        }
    }
    CallHooks("OnStartShow", true, [](IViewElementLifeCycle& h) { h.OnStartShow(); });
    // Runs on each show, after activation, and takes graphics that are not raycast targets out of
    // the canvas's raycast registry.
    for (auto& r : _allGraphics)
        if (engine::ui::Graphic* g = r.get(); g && !g->raycastTarget())
            engine::ui::GraphicRegistry::UnregisterRaycastGraphicForCanvas(g->canvas(), g);
    showRoutine = nullptr;
    // With no co_await in the body, this statement is what makes the function a coroutine.
    co_return;
}

// ---- leave ----

void ViewElement::OnLeave(bool NeedPool, bool ignoreTransition) {
    if (!setupDone_) Setup();
    // Overwrites the setting on each leave. OnLeave(true) leaves the object active and hands it to
    // the pool; OnLeave(false) deactivates it and keeps it out of the pool.
    DisableSceneObjectOnComplete = !NeedPool;
    Stop(leaveRoutine);
    needPoolRequest_ = NeedPool;
    leaveRoutine = StartMicro(LeaveRoutine(ignoreTransition));
}

engine::Routine ViewElement::LeaveRoutine(bool ignoreTransition) {
    // The loop bool is cleared even when the transition is ignored.
    if (transition == TransitionType::Animator && hasLoopBool)
        if (engine::ui::Animator* a = animator()) a->SetBool(ButtonAnimationBoolKey, false);
    OnLeaveWorking = true;
    needPool = needPoolRequest_;
    CallHooks("OnBeforeLeave", false, [](IViewElementLifeCycle& h) { h.OnBeforeLeave(); });
    // The group is told before the active check, so children get the leave even if this object is
    // inactive or skips its own transition.
    if (ViewElementGroup* g = selfViewElementGroup()) g->OnLeaveChild(ignoreTransition);
    if (gameObject()->activeSelf() && !ignoreTransition) {
        switch (transition) {
            case TransitionType::Custom: {
                Ref<ViewElement> self(this);
                OnLeaveHandle.Invoke([self] {
                    if (ViewElement* e = self.get()) e->OnLeaveAnimationFinish();
                });
                break;
            }
            case TransitionType::CanvasGroupAlpha:
                if (engine::ui::CanvasGroup* cg = canvasGroup()) {
                    // Unlike the show, the fade out starts from the current alpha: a leave that
                    // interrupts a fade in at 0.4 goes from 0.4 down to zero.
                    StopFade();
                    Ref<engine::ui::CanvasGroup> target(cg);
                    Ref<ViewElement> self(this);
                    canvasGroupRoutine = StartMicro(EaseUtility::To(
                        cg->alpha, 0.f, canvasOutTime, canvasOutEase,
                        [target](float a) {
                            if (auto* c = target.get()) c->alpha = a;
                        },
                        [self] {
                            if (ViewElement* e = self.get()) e->canvasGroupRoutine = nullptr;
                        }));
                } else {
                    ViewSystemLog::LogError("No Canvas Group Found on this Object", this);
                }
                break;
            case TransitionType::Animator:
                try {
                    if (engine::ui::Animator* a = animator()) {
                        if (animatorTransitionType == AnimatorTransitionType::Trigger) {
                            a->ResetTrigger(AnimationStateName_Out);
                            a->SetTrigger(AnimationStateName_Out);
                        } else if (a->HasState(0, AnimationStateName_Out)) {
                            // Direct mode plays the out state if layer 0 has it and otherwise
                            // falls back to the state named "Disable".
                            a->Play(AnimationStateName_Out);
                        } else {
                            a->Play("Disable");
                        }
                    }
                } catch (...) {
                    // The animation state machine's failures do not stop a leave.
                }
                break;
            case TransitionType::ActiveSwitch: break;
        }
    }
    // isSkipOutAnimation drops only this wait; the transition started above has already begun. The
    // duration is read once, so later changes to the group or clips do not alter a running leave.
    if (!ignoreTransition && !isSkipOutAnimation) {
        float d = GetOutDuration(), t = 0.f;
        while (t < d) {
            t += FrameTime();
            co_await engine::NextFrame{};
        }
    }
    // Despite the name, this hook comes after the wait, just before the element is finished off.
    CallHooks("OnStartLeave", false, [](IViewElementLifeCycle& h) { h.OnStartLeave(); });
    leaveRoutine = nullptr;
    OnLeaveAnimationFinish();
}

void ViewElement::OnLeaveAnimationFinish() {
    SetIsShowed(false);
    OnLeaveWorking = false;
    leaveRoutine = nullptr;
    // Removes every collected graphic, raycast targets included, whereas the show removes only
    // those that are not targets.
    for (auto& r : _allGraphics)
        if (engine::ui::Graphic* g = r.get()) engine::ui::GraphicRegistry::UnregisterRaycastGraphicForCanvas(g->canvas(), g);
    if (DisableSceneObjectOnComplete) SetActive(false);
    // The hide-and-show-again path of ChangePageRoutine ends here, with the element deactivated
    // but still usable.
    if (!needPool) return;
    if (ViewElementRuntimePool* pool = runtimePool.get()) {
        pool->QueueViewElementToRecovery(this);
        // The callback is emptied before it runs, so it fires once, and a new one assigned from
        // inside it is kept for the next recovery.
        if (auto cb = std::exchange(OnBeforeRecoveryToPool, nullptr)) cb();
        // Overridden properties are put back on the way to the pool, so the next page to use this
        // element does not inherit them.
        runtimeOverride()->ResetToDefaultValues();
    } else if (DestroyIfNoPool) {
        gameObject()->world().Destroy(gameObject());
    }
}

void ViewElement::OnChangedPage() {
    CallHooks("OnChangedPage", false, [](IViewElementLifeCycle& h) { h.OnChangedPage(); });
}

// ---- durations ----

float ViewElement::GetOutDuration() {
    // The longest of the group, the fade and the clip wins: a group at 0.4 with a fade of 0.25
    // gives 0.4.
    float d = 0.f;
    if (ViewElementGroup* g = selfViewElementGroup()) d = std::max(0.f, g->GetOutDuration());
    if (transition == TransitionType::CanvasGroupAlpha) d = std::max(d, canvasOutTime);
    if (transition == TransitionType::Animator)
        if (engine::ui::Animator* a = animator(); a && a->runtimeAnimatorController())
            for (const auto& clip : a->runtimeAnimatorController()->animationClips)
                if (clip.name.find("_" + AnimationStateName_Out) != std::string::npos) {
                    // Clips match by substring, so "Panel_Out" fits the state name "Out", and the
                    // first match ends the search. The wait stops slightly before the clip does: a
                    // clip of 1.0 counts as 0.95.
                    d = std::max(d, clip.length - 0.05f);
                    break;
                }
    // Caps how long LeaveRoutine can wait; a 3 second clip still yields 2.
    return std::clamp(d, 0.f, 2.f);
}

// Built like GetOutDuration but with the full clip length and no upper limit, so a 3 second clip
// reports 3.
float ViewElement::GetInDuration() {
    float d = 0.f;
    if (ViewElementGroup* g = selfViewElementGroup()) d = std::max(0.f, g->GetInDuration());
    if (transition == TransitionType::CanvasGroupAlpha) d = std::max(d, canvasInTime);
    if (transition == TransitionType::Animator)
        if (engine::ui::Animator* a = animator(); a && a->runtimeAnimatorController())
            for (const auto& clip : a->runtimeAnimatorController()->animationClips)
                if (clip.name.find("_" + AnimationStateName_In) != std::string::npos) {
                    d = std::max(d, clip.length);
                    break;
                }
    return d;
}

// ---- overrides ----

void ViewElement::ApplyOverrides(const std::vector<ViewElementPropertyOverrideData>& overrideDatas) {
    // Reverting first keeps the previous page's overrides from mixing with the new ones, and makes
    // an empty list a plain reset. It also clears events and reverts navigation, so ApplyEvent and
    // ApplyNavigation have to come after this call.
    RevertOverrides();
    if (!overrideDatas.empty()) runtimeOverride()->ApplyOverride(overrideDatas);
}

void ViewElement::RevertOverrides() {
    ViewRuntimeOverride* o = runtimeOverride();
    o->ClearAllEvent();
    o->ResetToDefaultValues();
    o->RevertToLastNavigation();
}

void ViewElement::ApplyEvent(const std::vector<ViewElementEventData>& eventDatas) {
    // An empty list changes nothing: events set earlier stay until RevertOverrides clears them.
    if (!eventDatas.empty()) runtimeOverride()->SetEvent(eventDatas);
}

void ViewElement::ApplyNavigation(const std::vector<ViewElementNavigationData>& navigationDatas) {
    if (!navigationDatas.empty()) runtimeOverride()->ApplyNavigation(navigationDatas);
}

}  // namespace ZelkorGames::ViewSystem
