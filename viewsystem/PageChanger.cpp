/*
 * Turns the fields gathered by a changer into one call on the shared view controller, and hands
 * back either that call's routine handle or a wait object built from it. Make creates a changer
 * and resets it to its defaults, among them a completion action that resets it again and gives it
 * to the controller's pool. With no controller set, showing or leaving returns a null handle.
 */
#include "viewsystem/PageChanger.h"

#include <stdexcept>

namespace ZelkorGames::ViewSystem {

PageChanger& PageChanger::Reset() {
    _OnStart = nullptr;
    _OnChanged = nullptr;
    _targetPage.clear();
    _ignoreTimeScale = true;
    _waitPreviousPageFinish = false;
    // The default completion returns the changer to its pool (held weakly: a dropped changer just goes).
    std::weak_ptr<PageChanger> self = weak_from_this();
    _OnComplete = [self] {
        if (auto s = self.lock()) s->RecoveryToPool();
    };
    return *this;
}

void PageChanger::RecoveryToPool() {
    // Resetting first drops the last user's callbacks and page name, so whoever takes the changer
    // from the pool next starts from the defaults.
    Reset();
    ViewControllerBase::RecoveryChanger(shared_from_this());
}

std::shared_ptr<WaitForStandardYieldInstruction> PageChanger::Wrap(const Handle& h) {
    engine::Component* host = _viewController.get();
    if (h) return std::make_shared<WaitForStandardYieldInstruction>(host, h);
    return std::make_shared<WaitForStandardYieldInstruction>(host, engine::NextFrame{});
}

std::shared_ptr<WaitForStandardYieldInstruction> PageChanger::Show(bool) { return Wrap(_Show()); }

std::shared_ptr<FullPageChanger> FullPageChanger::Make(ViewControllerBase* controller) {
    auto c = std::make_shared<FullPageChanger>();
    _viewController = engine::Ref<ViewControllerBase>(controller);
    // Reset needs an owning shared_ptr to exist, because weak_from_this is empty inside a
    // constructor; without it the default completion could never reach the pool.
    c->Reset();
    return c;
}

PageChanger::Handle FullPageChanger::_Show() {
    ViewControllerBase* vc = _viewController.get();
    if (!vc) return nullptr;
    return vc->ChangePage(_targetPage, _OnStart, _OnChanged, _OnComplete, _waitPreviousPageFinish, _ignoreTimeScale);
}

std::shared_ptr<OverlayPageChanger> OverlayPageChanger::Make(ViewControllerBase* controller) {
    auto c = std::make_shared<OverlayPageChanger>();
    _viewController = engine::Ref<ViewControllerBase>(controller);
    c->_tweenTime = 0.4f;
    c->Reset();
    return c;
}

OverlayPageChanger& OverlayPageChanger::Reset() {
    _replayWhileSamePage = false;
    _ignoreTransition = false;
    _tweenTime = 0.4f;
    // The base part also installs the default completion action, so an overlay changer returns to
    // the pool the same way.
    PageChanger::Reset();
    return *this;
}

PageChanger::Handle OverlayPageChanger::_Show() {
    ViewControllerBase* vc = _viewController.get();
    if (!vc) return nullptr;
    // The qualifier is needed: in this class the plain name _OnChanged means the throwing method,
    // which hides the base callback field.
    return vc->ShowOverlayViewPage(_targetPage, _replayWhileSamePage, _OnStart, PageChanger::_OnChanged, _OnComplete, _ignoreTimeScale);
}

PageChanger::Handle OverlayPageChanger::_Leave() {
    ViewControllerBase* vc = _viewController.get();
    if (!vc) return nullptr;
    return vc->LeaveOverlayViewPage(_targetPage, _tweenTime, _OnComplete, _ignoreTransition, _ignoreTimeScale, _waitPreviousPageFinish);
}

OverlayPageChanger& OverlayPageChanger::_OnChanged(Action) {
    throw std::logic_error("Overpage doesn't have callback of OnChanged.");
}

std::shared_ptr<WaitForStandardYieldInstruction> OverlayPageChanger::Leave(bool) { return Wrap(_Leave()); }

}  // namespace ZelkorGames::ViewSystem
