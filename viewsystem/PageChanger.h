/*
 * Collects the settings of a page change in chained setters and carries them out through a virtual
 * _Show or, for overlays, _Leave. The base class holds the settings common to both kinds, and the
 * two derived classes choose the controller call and add their own options. Setters only store
 * values; nothing reaches the controller until Show or Leave is called.
 */
#pragma once
// Small reusable builders for page changes: take one from the controller, set what differs from the defaults
// in a chain, end with Show or Leave. A changer goes back to its pool when its operation completes, unless the
// caller replaced the completion action.
#include <functional>
#include <memory>
#include <string>

#include "framework/Utility/Yielders.h"
#include "viewsystem/ViewController.h"

namespace ZelkorGames::ViewSystem {

// Must be owned by a shared_ptr, as Make arranges, because recycling calls shared_from_this, which
// throws on an object without an owner.
class PageChanger : public std::enable_shared_from_this<PageChanger> {
public:
    using Action = std::function<void()>;
    using Handle = ViewControllerBase::RoutineHandle;
    virtual ~PageChanger() = default;

    // One reference serves every changer of both kinds, and each Make call overwrites it. A
    // changer made earlier therefore acts on the controller given to the latest Make.
    static inline engine::Ref<ViewControllerBase> _viewController;
    Action _OnStart;
    Action _OnChanged;
    // Starts as the action that returns the changer to its pool. Setting another one replaces it
    // rather than adding to it, so a caller who still wants recycling must call RecoveryToPool
    // from the new action.
    Action _OnComplete;
    std::string _targetPage;
    bool _ignoreTimeScale = true;
    bool _waitPreviousPageFinish = false;

    virtual PageChanger& Reset();
    virtual Handle _Show() { return nullptr; }
    void RecoveryToPool();

    PageChanger& SetPage(std::string targetPageName) {
        _targetPage = std::move(targetPageName);
        return *this;
    }
    PageChanger& OnStart(Action a) {
        _OnStart = std::move(a);
        return *this;
    }
    PageChanger& OnChanged(Action a) {
        _OnChanged = std::move(a);
        return *this;
    }
    PageChanger& OnComplete(Action a) {
        _OnComplete = std::move(a);
        return *this;
    }
    PageChanger& SetWaitPreviousPageFinish(bool wait) {
        _waitPreviousPageFinish = wait;
        return *this;
    }
    PageChanger& SetIgnoreTimeScale(bool ignore) {
        _ignoreTimeScale = ignore;
        return *this;
    }
    // The overload without an argument gives the raw handle, which is null when there is no
    // controller. In the other one the bool only selects the overload; its value is ignored.
    Handle Show() { return _Show(); }
    // The result as a custom wait hosted by the controller (one frame when the request was refused).
    std::shared_ptr<WaitForStandardYieldInstruction> Show(bool customYieldInstruction);

protected:
    static std::shared_ptr<WaitForStandardYieldInstruction> Wrap(const Handle& h);
};

// The setters are declared again to return the derived type, so a chain can go on with derived
// members. The casts hold because the base setters return *this. SetWaitPreviousPageFinish and
// SetIgnoreTimeScale are not redeclared here, so after them the chain continues as PageChanger,
// where Show still reaches this class's _Show.
class FullPageChanger : public PageChanger {
public:
    static std::shared_ptr<FullPageChanger> Make(ViewControllerBase* controller);
    FullPageChanger& Reset() override {
        PageChanger::Reset();
        return *this;
    }
    Handle _Show() override;

    FullPageChanger& SetPage(std::string name) { return static_cast<FullPageChanger&>(PageChanger::SetPage(std::move(name))); }
    FullPageChanger& OnStart(Action a) { return static_cast<FullPageChanger&>(PageChanger::OnStart(std::move(a))); }
    FullPageChanger& OnChanged(Action a) { return static_cast<FullPageChanger&>(PageChanger::OnChanged(std::move(a))); }
    FullPageChanger& OnComplete(Action a) { return static_cast<FullPageChanger&>(PageChanger::OnComplete(std::move(a))); }
};

class OverlayPageChanger : public PageChanger {
public:
    // Read by _Show only; the next two options, like the wait for the previous page, are read by
    // _Leave only.
    bool _replayWhileSamePage = false;
    bool _ignoreTransition = false;
    float _tweenTime = 0.4f;

    static std::shared_ptr<OverlayPageChanger> Make(ViewControllerBase* controller);
    OverlayPageChanger& Reset() override;
    Handle _Show() override;
    Handle _Leave();

    OverlayPageChanger& SetPage(std::string name) { return static_cast<OverlayPageChanger&>(PageChanger::SetPage(std::move(name))); }
    OverlayPageChanger& OnStart(Action a) { return static_cast<OverlayPageChanger&>(PageChanger::OnStart(std::move(a))); }
    OverlayPageChanger& OnComplete(Action a) { return static_cast<OverlayPageChanger&>(PageChanger::OnComplete(std::move(a))); }
    OverlayPageChanger& SetWaitPreviousPageFinish(bool w) {
        return static_cast<OverlayPageChanger&>(PageChanger::SetWaitPreviousPageFinish(w));
    }
    OverlayPageChanger& SetIgnoreTimeScale(bool i) { return static_cast<OverlayPageChanger&>(PageChanger::SetIgnoreTimeScale(i)); }
    OverlayPageChanger& SetReplayWhileSamePage(bool replay) {
        _replayWhileSamePage = replay;
        return *this;
    }
    OverlayPageChanger& SetIgnoreTransition(bool ignore) {
        _ignoreTransition = ignore;
        return *this;
    }
    OverlayPageChanger& SetTweenTime(float t) {
        _tweenTime = t;
        return *this;
    }
    // Overlay pages have no changed-callback of their own: this always throws std::logic_error.
    [[noreturn]] OverlayPageChanger& _OnChanged(Action);
    Handle Leave() { return _Leave(); }
    std::shared_ptr<WaitForStandardYieldInstruction> Leave(bool customYieldInstruction);
};

}  // namespace ZelkorGames::ViewSystem
