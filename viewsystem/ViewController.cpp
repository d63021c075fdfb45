/*
 * Moves the UI between full pages and overlays: the base class checks a request and starts a
 * routine, and the derived controller's routines do the work. A full change borrows element
 * instances from the runtime pool, sends away old ones that are not reused, waits, places the new
 * ones and raises the events. An overlay runs beside the full page under its own slot in
 * overlayPageStatusDict, whose transition value decides what later calls may do. Awake has to
 * build the canvas and pools before Start fills the name tables, and no page can be found until
 * Start has run.
 */
#include "viewsystem/ViewController.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITemplate.h"
#include "viewsystem/PageChanger.h"
#include "viewsystem/SafePadding.h"
#include "viewsystem/ViewElement.h"
#include "viewsystem/ViewElementLifeCycle.h"
#include "viewsystem/ViewElementPools.h"
#include "viewsystem/ViewRuntimeOverride.h"
#include "viewsystem/ViewSystemLog.h"
#include "viewsystem/ViewSystemTypes.h"

namespace ZelkorGames::ViewSystem {

using engine::Ref;

namespace {
// Items without an instance give a null entry, so the result is as long as the input and callers
// test entries before using them.
std::vector<ViewElement*> Instances(const std::vector<ViewPageItem*>& items) {
    std::vector<ViewElement*> out;
    for (auto* i : items) out.push_back(i->runtimeViewElement.get());
    return out;
}
bool Holds(const std::vector<ViewElement*>& list, ViewElement* ve) { return std::find(list.begin(), list.end(), ve) != list.end(); }
// Null entries are dropped here, so the stored live lists start out with real elements even if
// some items could not be prepared.
std::vector<Ref<ViewElement>> Refs(const std::vector<ViewElement*>& list) {
    std::vector<Ref<ViewElement>> out;
    for (auto* ve : list)
        if (ve) out.emplace_back(ve);
    return out;
}
}  // namespace

// ================= ViewControllerBase =================

ViewControllerBase::ViewControllerBase() {
    // An exception_ptr can't be inspected directly; rethrowing it inside a try is the standard way
    // to reach its message. The second catch covers thrown values that don't derive from
    // std::exception.
    unhandledExceptionCallback = [](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            engine::Log::Error(ex.what());
        } catch (...) {
            engine::Log::Error("unknown error in a view element routine");
        }
    };
}

ViewControllerBase::~ViewControllerBase() = default;

void ViewControllerBase::BaseAwake() {
    ViewElement::viewController = Ref<ViewControllerBase>(this);
    fullPageChangerPool.clear();
    overlayPageChangerPool.clear();
    // The lambda reads unhandledExceptionCallback when an error arrives, not now, so a callback
    // assigned later takes effect without building the runner again.
    microRoutine = std::make_unique<MicroRoutineRunner>([this](std::exception_ptr e) {
        if (unhandledExceptionCallback) unhandledExceptionCallback(e);
    });
    // Placeholders instead of null: the leave and navigation code walks
    // currentViewPage->viewPageItems and currentViewState->viewPageItems with no null check, and
    // that must work before the first page has been shown.
    currentViewPage = &emptyPage_;
    currentViewState = &emptyState_;
}

void ViewControllerBase::LateUpdate() {
    // Element transitions step once per frame, after all per-frame work.
    if (microRoutine) microRoutine->Step();
}

// Before BaseAwake there is no runner, so the routine is dropped and the caller gets a null
// handle. Once added, a routine advances with the Step in LateUpdate.
MicroRoutineRunner::Handle ViewControllerBase::StartMicroRoutine(engine::Routine routine) {
    if (!microRoutine) return nullptr;
    return microRoutine->AddRoutine(std::move(routine));
}

void ViewControllerBase::StopMicroRoutine(const MicroRoutineRunner::Handle& routine) {
    if (microRoutine) microRoutine->RemoveRoutine(routine);
}

bool ViewControllerBase::CheckTimeProtect() {
    double now = engine::Time::realtimeSinceStartup();
    if (now - lastMethodTime > minimumTimeInterval) lastMethodTime = now;
    return true;
}

// A handle that is still stored but has finished counts as no transition, so both the pointer and
// its running state are tested.
bool ViewControllerBase::IsPageTransition() const { return ChangePageToRoutine && ChangePageToRoutine->IsRunning(); }

// Overlays that share a state share one slot; a page without a state gets a slot of its own. For
// example, pages A and B with state "Popup" both map to "Popup", while a page "Shop" with no state
// maps to "vp_Shop".
std::string ViewControllerBase::GetOverlayStateKey(const ViewPage& vp) const {
    return vp.viewState.empty() ? "vp_" + vp.name : vp.viewState;
}

// Runs code supplied from outside in the middle of a transition. An exception escaping from it
// would end the page routine halfway, before the handle or transition value is reset, so it is
// logged and the routine goes on. An empty callback returns early, since calling it would throw
// and log an error for an argument that is optional.
void ViewControllerBase::Guarded(const char* what, const std::function<void()>& call) {
    if (!call) return;
    try {
        call();
    } catch (const std::exception& e) {
        ViewSystemLog::LogError(std::string("Exception in ") + what + ": " + e.what(), this);
    } catch (...) {
        ViewSystemLog::LogError(std::string("Exception in ") + what, this);
    }
}

// With ignoreTimeScale the wait runs on real time and so still ends while the game's time scale is
// 0; the scaled wait would stand still.
engine::Routine ViewControllerBase::WaitTime(float seconds, bool ignoreTimeScale) {
    if (ignoreTimeScale) co_await engine::WaitForSecondsRealtime{seconds};
    else co_await engine::WaitForSeconds{seconds};
}

// Stops at the first slot in transition, so the warning names one overlay even if several are
// moving.
bool ViewControllerBase::IsOverlayTransition() {
    for (auto& [key, status] : overlayPageStatusDict)
        if (status->IsTransition()) {
            ViewSystemLog::LogWarning("Overlay is Transition Due to " + key + "is Transition", this);
            return true;
        }
    return false;
}

std::vector<std::string> ViewControllerBase::GetCurrentOverpageNames() {
    std::vector<std::string> out;
    for (auto& [key, status] : overlayPageStatusDict) out.push_back(key);
    return out;
}

engine::ui::Canvas* ViewControllerBase::GetCanvas() {
    if (auto* c = GetComponent<engine::ui::Canvas>()) return c;
    return gameObject()->GetComponentInChildren<engine::ui::Canvas>();
}

// Generates the Invoke methods, one per event. Going through Guarded means an exception from a
// listener is logged under the event's name, taken from #Name, and does not break the routine that
// raised the event.
#define VIEW_INVOKE(Name, Args)                                                           \
    void ViewControllerBase::Invoke##Name(ViewControllerBase* sender, const Args& args) { \
        Guarded(#Name, [&] { Name.Invoke(sender, args); });                               \
    }
VIEW_INVOKE(OnViewStateChange, ViewStateEventArgs)
VIEW_INVOKE(OnViewPageChange, ViewPageEventArgs)
VIEW_INVOKE(OnViewPageChangeStart, ViewPageTrisitionEventArgs)
VIEW_INVOKE(OnViewPageChangeEnd, ViewPageEventArgs)
VIEW_INVOKE(OnOverlayPageShow, ViewPageEventArgs)
VIEW_INVOKE(OnOverlayPageLeave, ViewPageEventArgs)
#undef VIEW_INVOKE

ViewControllerBase::RoutineHandle ViewControllerBase::ChangePage(const std::string& targetViewPageName, Action OnStart,
                                                                 Action OnChanged, Action OnComplete,
                                                                 bool AutoWaitPreviousPageFinish, bool ignoreTimeScale) {
    CheckTimeProtect();
    // currentViewPage is replaced only after the new elements have been placed, so during the
    // first part of a transition this compares the request with the page being left, not with the
    // one coming in.
    if (currentViewPage && currentViewPage->name == targetViewPageName) {
        ViewSystemLog::LogWarning("The ViewPage request to change is same as current ViewPage, nothing will happen!", this);
        return nullptr;
    }
    if (IsPageTransition() && !AutoWaitPreviousPageFinish) {
        ViewSystemLog::LogWarning(
            "Page is in Transition. You can set AutoWaitPreviousPageFinish to 'True' then page will auto transition to next page "
            "while previous page transition finished.",
            this);
        return nullptr;
    }
    RoutineHandle handle;
    if (IsPageTransition()) {
        ViewSystemLog::LogWarning("Page is in Transition but AutoWaitPreviousPageFinish Leaving page is [" +
                                      (currentViewPage ? currentViewPage->name : std::string()) + "] Entering page is [" +
                                      (nextViewPage ? nextViewPage->name : std::string()) + "] next page is [" +
                                      targetViewPageName + "]",
                                  this);
        // WaitPrevious is a member of the derived class, hence the cast. A controller of another
        // type can't queue a request, and the caller gets null.
        auto* self = dynamic_cast<ViewController*>(this);
        if (!self) return nullptr;
        handle = StartRoutine(self->WaitPrevious(targetViewPageName, OnStart, OnChanged, OnComplete, ignoreTimeScale));
    } else {
        handle = StartRoutine(ChangePageBase(targetViewPageName, OnStart, OnChanged, OnComplete, ignoreTimeScale));
    }
    // A change that already ended inside this call was refused (or redirected): no handle, no transition.
    if (!handle || !handle->IsRunning()) return nullptr;
    // Stored after StartRoutine has returned, so code in the part of the routine that runs at once
    // still sees the earlier value. For a queued request this is the handle of the waiting
    // routine, which keeps IsPageTransition true while it waits.
    ChangePageToRoutine = handle;
    return handle;
}

// Does no page work; derived controllers override it. The co_await is what makes this a coroutine,
// and it keeps it running for a frame.
engine::Routine ViewControllerBase::ChangePageBase(std::string, Action, Action, Action, bool) { co_await engine::NextFrame{}; }

ViewControllerBase::RoutineHandle ViewControllerBase::ShowOverlayViewPage(const std::string& viewPageName,
                                                                          bool RePlayOnShowWhileSamePage, Action OnStart,
                                                                          Action OnChanged, Action OnComplete, bool ignoreTimeScale) {
    CheckTimeProtect();
    ViewPage** found = viewPages.Find(viewPageName);
    nextOverlayViewPage = found ? *found : nullptr;
    if (!found) {
        ViewSystemLog::LogError("No overlay viewPage match the name: " + viewPageName + "  found", this);
        return nullptr;
    }
    ViewPage* vp = *found;
    // The slot is looked up by state key, so the page found in it may be a different one. Take A
    // and B sharing state "Popup": while A is still showing, a request for B is refused; once A
    // has settled, B passes both checks because the names differ. A second request for A then
    // passes only with RePlayOnShowWhileSamePage.
    if (auto* slot = overlayPageStatusDict.Find(GetOverlayStateKey(*vp))) {
        if ((*slot)->IsTransition()) {
            ViewSystemLog::LogError("The Overlay page with same state " + vp->name + " is in Transition, ignore the ShowOverlayViewPage call.", this);
            return nullptr;
        }
        if ((*slot)->viewPage && (*slot)->viewPage->name == viewPageName && !RePlayOnShowWhileSamePage) {
            ViewSystemLog::LogError("The Overlay page " + vp->name + " is in already exsit, ignore the ShowOverlayViewPage call.", this);
            return nullptr;
        }
    }
    // If the routine ends without suspending, for example because the page is not an overlay,
    // there is nothing to wait for and the caller gets null.
    RoutineHandle h = StartRoutine(ShowOverlayViewPageBase(vp, RePlayOnShowWhileSamePage, OnStart, OnChanged, OnComplete, ignoreTimeScale));
    return (h && h->IsRunning()) ? h : nullptr;
}

engine::Routine ViewControllerBase::ShowOverlayViewPageBase(ViewPage*, bool, Action, Action, Action, bool) { co_await engine::NextFrame{}; }

ViewControllerBase::RoutineHandle ViewControllerBase::LeaveOverlayViewPage(const std::string& viewPageName, float tweenTimeIfNeed,
                                                                           Action OnComplete, bool ignoreTransition,
                                                                           bool ignoreTimeScale, bool waitForShowFinish) {
    CheckTimeProtect();
    ViewPage** found = viewPages.Find(viewPageName);
    if (!found) {
        ViewSystemLog::LogError("No overlay viewPage match the name: " + viewPageName + "  found", this);
        return nullptr;
    }
    ViewPage* vp = *found;
    std::shared_ptr<OverlayPageStatus> status;
    if (auto* slot = overlayPageStatusDict.Find(GetOverlayStateKey(*vp))) {
        // A show in progress blocks the leave unless the caller agreed to wait for it; the wait
        // itself happens inside LeaveOverlayViewPageBase. A leave in progress is refused either
        // way, so the elements are not sent off twice.
        if ((*slot)->transition == OverlayPageStatus::Transition::Show && !waitForShowFinish) {
            ViewSystemLog::LogError("The Overlay page " + vp->name + " is in Transition, ignore the LeaveOverlayViewPage call.", this);
            return nullptr;
        }
        if ((*slot)->transition == OverlayPageStatus::Transition::Leave) {
            ViewSystemLog::LogError("The Overlay page " + vp->name + " is in Leaving, ignore the LeaveOverlayViewPage call.", this);
            return nullptr;
        }
        status = *slot;
    } else {
        ViewSystemLog::LogError("No live overlay viewPage of name: " + viewPageName + " found, try to fix.", this);
        // Without a slot, a temporary status is built from the page and its state, so that
        // elements still on screen can be sent away. It is not entered in overlayPageStatusDict,
        // and the leave routine compares pointers before it removes a slot for that reason.
        status = std::make_shared<OverlayPageStatus>();
        status->viewPage = vp;
        if (ViewState** s = viewStates.Find(vp->viewState)) status->viewState = *s;
    }
    RoutineHandle h = StartRoutine(LeaveOverlayViewPageBase(status, tweenTimeIfNeed, OnComplete, ignoreTransition, ignoreTimeScale, waitForShowFinish));
    if (!h || !h->IsRunning()) return nullptr;
    // ShowOverlayViewPageBase stops this routine when a page without a state is shown again while
    // its slot still exists.
    status->pageChangeRoutine = h;
    return h;
}

engine::Routine ViewControllerBase::LeaveOverlayViewPageBase(std::shared_ptr<OverlayPageStatus>, float, Action, bool, bool, bool) {
    co_await engine::NextFrame{};
}

void ViewControllerBase::TryLeaveAllOverlayPage() {
    // A copy: leaves that end at once remove their slots while this walks.
    for (auto& [key, status] : overlayPageStatusDict.Copy()) {
        // Overlays already leaving are passed over. One that is still showing is not: the leave
        // starts at once, because waitForShowFinish is false in the call below.
        if (status->transition == OverlayPageStatus::Transition::Leave) continue;
        // The base routine is started directly, which skips the checks and error logs of
        // LeaveOverlayViewPage. The fourth argument, ignoreTransition, is handed to the elements'
        // ChangePage; 0.4 is used only for a unique element that goes back to the full page.
        RoutineHandle h = StartRoutine(LeaveOverlayViewPageBase(status, 0.4f, nullptr, true, false, false));
        if (h && h->IsRunning()) status->pageChangeRoutine = h;
    }
}

// ---- changers ----

std::shared_ptr<ViewSystem::FullPageChanger> ViewControllerBase::FullPageChanger() {
    // A recycled changer still carries the settings of its last use, so Reset has to run before it
    // is given out. A new one is made only when the pool is empty.
    if (!fullPageChangerPool.empty()) {
        auto c = fullPageChangerPool.front();
        fullPageChangerPool.pop_front();
        c->Reset();
        return c;
    }
    return ViewSystem::FullPageChanger::Make(_incance.get());
}

std::shared_ptr<ViewSystem::OverlayPageChanger> ViewControllerBase::OverlayPageChanger() {
    if (!overlayPageChangerPool.empty()) {
        auto c = overlayPageChangerPool.front();
        overlayPageChangerPool.pop_front();
        c->Reset();
        return c;
    }
    return ViewSystem::OverlayPageChanger::Make(_incance.get());
}

// Sorts a used changer into the pool of its own kind; null and other kinds are ignored. Don't
// touch a changer after handing it back, because the next caller may receive the same object.
void ViewControllerBase::RecoveryChanger(const std::shared_ptr<PageChanger>& pageChanger) {
    if (!pageChanger) return;
    if (auto f = std::dynamic_pointer_cast<ViewSystem::FullPageChanger>(pageChanger)) fullPageChangerPool.push_back(f);
    else if (auto o = std::dynamic_pointer_cast<ViewSystem::OverlayPageChanger>(pageChanger)) overlayPageChangerPool.push_back(o);
}

// ================= ViewController =================

ViewController::ViewController() = default;
ViewController::~ViewController() = default;

// Fills in element objects that the save data gives by name only; an object that is already set
// wins over the name. A template that fails to load is logged and leaves its item empty, so the
// other items still load and PrepareRuntimeReference skips this one later.
void ViewController::ResolveTemplates() {
    if (!viewSystemSaveData || !templates) return;
    auto resolve = [&](ViewPageItem& item) {
        if (item.viewElementObject || item.viewElementObjectName.empty()) return;
        try {
            item.viewElementObject = Ref<engine::GameObject>(templates->Get(item.viewElementObjectName));
        } catch (const std::exception& e) {
            ViewSystemLog::LogError(std::string("Template cannot be loaded: ") + e.what(), this);
        }
    };
    for (auto& s : viewSystemSaveData->viewStates)
        for (auto& item : s.viewState->viewPageItems) resolve(item);
    for (auto& p : viewSystemSaveData->viewPages)
        for (auto& item : p.viewPage->viewPageItems) resolve(item);
}

void ViewController::Awake() {
    RegisterViewSystemTypes();
    // Without save data an empty set is created, so the setting reference below and the loops in
    // Start have something valid to read.
    if (!viewSystemSaveData) viewSystemSaveData = std::make_shared<ViewSystemSaveData>();
    const ViewSystemBaseSetting& setting = viewSystemSaveData->globalSetting;
    transformCache = Ref<engine::Transform>(transform());
    BaseAwake();
    Instance = Ref<ViewController>(this);
    _incance = Ref<ViewControllerBase>(this);
    if (gameObject()->name() != setting.ViewControllerObjectPath)
        ViewSystemLog::LogWarning("The GameObject which attached ViewController is not match the setting in Base Setting.", this);
    ResolveTemplates();

    engine::World& world = gameObject()->world();
    // The UI root comes from one of three places, tried in order: the object set in the settings,
    // the template named there, or a bare canvas built in code. A named template that fails to
    // load is logged and falls through to the bare canvas.
    engine::GameObject* rootTemplate = setting.UIRoot.get();
    if (!rootTemplate && templates && !setting.UIRootName.empty()) {
        try {
            rootTemplate = templates->Get(setting.UIRootName);
        } catch (const std::exception& e) {
            ViewSystemLog::LogError(std::string("UIRoot cannot be loaded: ") + e.what(), this);
        }
    }
    engine::GameObject* root = nullptr;
    if (rootTemplate) {
        root = engine::ui::UITemplate::Instantiate(world, *rootTemplate, transform());
        root->SetName(rootTemplate->name());
        root->transform()->SetLocalPosition(rootTemplate->transform()->localPosition());
    } else {
        // No root configured: a plain screen canvas does the same job.
        root = world.CreateGameObject("UIRoot", transform());
        root->AddComponent<engine::ui::Canvas>();
        root->AddComponent<engine::ui::GraphicRaycaster>();
    }
    // The search includes inactive objects, so a canvas that is switched off in the template is
    // still found. Page roots are created under this transform, which is why it falls back to the
    // root itself when there is no canvas at all.
    if (auto* canvas = root->GetComponentInChildren<engine::ui::Canvas>(true)) rootCanvasTransform = Ref<engine::Transform>(canvas->transform());
    else rootCanvasTransform = Ref<engine::Transform>(root->transform());

    // The order matters: the object pool is created first because the runtime pool is given it,
    // and the runtime pool is marked ready before ViewElement's static fields point to both. A
    // runtime pool already attached to this object is reused.
    engine::GameObject* poolGo = world.CreateGameObject("ViewElementPool", transform());
    engine::ui::EnsureRectTransform(*poolGo);
    viewElementPool = Ref<ViewElementPool>(poolGo->AddComponent<ViewElementPool>());
    auto* pool = GetComponent<ViewElementRuntimePool>();
    if (!pool) pool = gameObject()->AddComponent<ViewElementRuntimePool>();
    runtimePool = Ref<ViewElementRuntimePool>(pool);
    pool->SetHierachyPool(viewElementPool.get());
    pool->MarkInit();
    ViewElement::runtimePool = runtimePool;
    ViewElement::viewElementPool = viewElementPool;

    InjectionDictionary.clear();
    maxClampTime = setting.MaxWaitingTime();
    minimumTimeInterval = setting.minimumTimeInterval;
    breakPointsStatus.clear();
    // Breakpoints start out as false. One repeated name empties the whole map: with "wide",
    // "tall", "wide" the third emplace fails, the error is logged and no breakpoint is left, not
    // even "tall".
    for (const auto& name : setting.breakPoints())
        if (!breakPointsStatus.emplace(name, false).second) {
            ViewSystemLog::LogError("Error occur while proccess breakpoint An item with the same key has already been added. Key: " + name, this);
            breakPointsStatus.clear();
            break;
        }
    ViewSystemUtilitys::SetupPlatformDefine();
}

void ViewController::Start() {
    // The tables hold plain pointers into viewSystemSaveData, so the save data has to live as long
    // as they are used. Clearing first lets the tables be filled from scratch.
    viewStates.Clear();
    viewPages.Clear();
    viewStatesNames.clear();
    // Only a flag is set at a repeated name, so one start logs every duplicate among states and
    // pages before it gives up.
    bool duplicate = false;
    for (auto& s : viewSystemSaveData->viewStates)
        if (!viewStates.Add(s.viewState->name, s.viewState.get())) {
            ViewSystemLog::LogError("Duplicate view state name: " + s.viewState->name, this);
            duplicate = true;
        }
    for (auto& p : viewSystemSaveData->viewPages)
        if (!viewPages.Add(p.viewPage->name, p.viewPage.get())) {
            ViewSystemLog::LogError("Duplicate view page name: " + p.viewPage->name, this);
            duplicate = true;
        }
    if (duplicate) {
        // A repeated name fails the start: no page can be shown.
        viewStates.Clear();
        viewPages.Clear();
        return;
    }
    for (auto& [name, s] : viewStates) viewStatesNames.push_back(name);

    // Unique elements are created ahead of time so that their injectable components can be found
    // by type before any page shows them. Items that are not unique wait until a page asks for
    // them.
    auto prewarm = [&](ViewPageItem& item) {
        ViewElement* t = item.viewElement();
        if (!t) {
            ViewSystemLog::Log("I'm null!!!", this);
            return;
        }
        if (!t->IsUnique) return;
        ViewElement* instance = runtimePool->PrewarmUniqueViewElement(t);
        if (!instance) return;
        for (auto* c : instance->gameObject()->GetComponentsInChildren<engine::Component>(true)) {
            if (!dynamic_cast<IViewElementInjectable*>(c)) continue;
            // Dereferencing gives the component's actual class rather than engine::Component, so
            // lookups need that exact class. When two components have the same class the first one
            // stays and the second is logged and ignored.
            std::type_index type(typeid(*c));
            if (InjectionDictionary.count(type)) {
                ViewSystemLog::LogWarning(std::string("Type ") + type.name() + " has been injected", this);
                continue;
            }
            InjectionDictionary.emplace(type, Ref<engine::Component>(c));
        }
    };
    // States go before pages, so if both hold a component of the same class, the one from the
    // state is the one injected.
    for (auto& [name, s] : viewStates)
        for (auto& item : s->viewPageItems) prewarm(item);
    for (auto& [name, p] : viewPages)
        for (auto& item : p->viewPageItems) prewarm(item);
}

// The cached transforms are reached through ViewSystemUtilitys, not through this object, so they
// have to be dropped when the controller and the pages below it go away.
void ViewController::OnDestroy() { ViewSystemUtilitys::ClearRectTransformCache(); }

void ViewController::LogMissingInjection() {
    ViewSystemLog::LogError("Target type cannot been found, are you sure your ViewElement which attach target Component is unique?");
}

// An empty name means the page has no state and gives null without a lookup; an unknown name gives
// null too.
ViewState* ViewController::FindState(const std::string& name) {
    if (name.empty()) return nullptr;
    ViewState** s = viewStates.Find(name);
    return s ? *s : nullptr;
}

const PerEdgeValues& ViewController::GetSafePaddingSetting(const ViewPage& vp) const {
    return vp.useGlobalSafePadding ? viewSystemSaveData->globalSetting.edgeValues : vp.edgeValues;
}

// Returns pointers into the page's own item list, leaving out items not meant for the current
// platform. The page routines keep these pointers across waits, so the item list must not be
// changed while a transition runs.
std::vector<ViewPageItem*> ViewController::GetAllViewPageItemInViewPage(ViewPage* vp) {
    std::vector<ViewPageItem*> out;
    if (!vp) return out;
    for (auto& item : vp->viewPageItems)
        if (IsIncludedOn(item, platform())) out.push_back(&item);
    return out;
}

std::vector<ViewPageItem*> ViewController::GetAllViewPageItemInViewState(ViewState* vs) {
    std::vector<ViewPageItem*> out;
    if (!vs) return out;
    for (auto& item : vs->viewPageItems)
        if (IsIncludedOn(item, platform())) out.push_back(&item);
    return out;
}

// The list is passed by value, but its pointers lead to the real items, so the instances are
// written into the page or state itself. A caller can therefore ignore the returned list, as
// ChangePageBase does for state items. An item without an element is logged and keeps whatever
// runtimeViewElement it had.
std::vector<ViewPageItem*> ViewController::PrepareRuntimeReference(std::vector<ViewPageItem*> items) {
    for (ViewPageItem* item : items) {
        ViewElement* t = item->viewElement();
        if (!t) {
            ViewSystemLog::LogError("The viewElement in ViewPageItem : " + item->Id +
                                        " is null or missing, that is all we know, please check the page you're trying to change to.",
                                    this);
            continue;
        }
        item->runtimeViewElement = Ref<ViewElement>(runtimePool->RequestViewElement(t));
    }
    return items;
}

// Rebuilds one shared member list and returns a reference to it, so the next call overwrites what
// an earlier caller got. Copy it before running code that might call this again. An element listed
// under both page and state appears twice.
const std::vector<ViewElement*>& ViewController::currentLiveElements() {
    tempCurrentLiveElements.clear();
    for (auto& r : currentLiveElementsInViewPage)
        if (r) tempCurrentLiveElements.push_back(r.get());
    for (auto& r : currentLiveElementsInViewState)
        if (r) tempCurrentLiveElements.push_back(r.get());
    return tempCurrentLiveElements;
}

// An empty path places the element under the page's own root, and the result is null if that root
// doesn't exist. Any other path is searched from the controller's transform, so it can lead
// outside the page.
engine::Transform* ViewController::ParentFor(const ViewElementTransform& placement, ViewPage* page) {
    if (placement.parentPath.empty()) return page && page->runtimePageRoot ? page->runtimePageRoot.get() : nullptr;
    return transformCache ? transformCache->Find(placement.parentPath) : nullptr;
}

// The item must already have an instance, as ve is used unchecked; both callers test for that.
// Overrides and events are applied before ChangePage, so the element is already set up when it
// starts to show. The placement depends on which breakpoints are on at this moment.
void ViewController::ShowItem(ViewPageItem& item, ViewPage* page, bool reshow) {
    ViewElement* ve = item.runtimeViewElement.get();
    ve->ApplyOverrides(item.overrideDatas);
    ve->ApplyEvent(item.eventDatas);
    const ViewElementTransform& placement = item.GetCurrentViewElementTransform(&breakPointsStatus);
    engine::Transform* parent = ParentFor(placement, page);
    item.runtimeParent = Ref<engine::Transform>(parent);
    ve->ChangePage(true, parent, &placement, item.sortingOrder, item.TweenTime, item.delayIn, false, reshow);
}

// The fields are set before the event is raised, so a listener that reads currentViewPage already
// sees the new page. The state event follows only if the state's name changed: going from page A
// to page B, both with state "Main", raises the page event alone.
void ViewController::UpdateCurrentViewStateAndNotifyEvent(ViewPage* vp) {
    lastViewPage = currentViewPage;
    currentViewPage = vp;
    SetNavigationTarget(vp);
    InvokeOnViewPageChange(this, {currentViewPage, lastViewPage});
    // A page without a state ends the one before it: its elements have left, and the next page of that state
    // must bring them back as the state's own (kept and ordered with the page's).
    ViewState* s = FindState(vp->viewState);
    if (!s) s = &emptyState_;
    if (s->name != currentViewState->name) {
        lastViewState = currentViewState;
        currentViewState = s;
        InvokeOnViewStateChange(this, {currentViewState, lastViewState});
    }
}

// The name and callbacks are taken by value because the routine lives on after the caller's
// arguments are gone. Everything up to the first co_await is preparation: borrow the next
// instances, report the start and send off what is not needed again.
engine::Routine ViewController::ChangePageBase(std::string viewPageName, Action OnStart, Action OnChanged, Action OnComplete,
                                               bool ignoreTimeScale) {
    ViewPage** found = viewPages.Find(viewPageName);
    if (!found) {
        ViewSystemLog::LogError("No view page match " + viewPageName + " Found", this);
        ChangePageToRoutine = nullptr;
        co_return;
    }
    ViewPage* vp = *found;
    // An overlay requested as a full page is handed to the overlay routine, and this one ends at
    // once. ChangePage then returns null even though the overlay is being shown.
    if (vp->viewPageType == ViewPageType::Overlay) {
        ViewSystemLog::LogWarning(
            "To shown Page is an Overlay ViewPage use ShowOverlayViewPage() instead method \n current version will redirect to this "
            "method automatically, but this behaviour may be changed in future release.",
            this);
        StartRoutine(ShowOverlayViewPageBase(vp, true, OnStart, OnChanged, OnComplete, ignoreTimeScale));
        ChangePageToRoutine = nullptr;
        co_return;
    }
    nextViewPage = vp;
    const ViewSystemBaseSetting& setting = viewSystemSaveData->globalSetting;
    auto root = ViewSystemUtilitys::CreatePageTransform(ViewSystemUtilitys::GetPageRootName(*vp), rootCanvasTransform.get(),
                                                        vp->canvasSortOrder, setting.UIPageTransformLayerName);
    // The root from the first change is kept, so later visits to the page find the same parent
    // again.
    if (!vp->runtimePageRoot) vp->runtimePageRoot = root.rectTransform;
    if (SafePadding* pad = root.safePadding.get()) {
        pad->portraitOrDefaultPaddings = GetSafePaddingSetting(*vp);
        pad->UpdateRectBase();
    }
    nextViewState = FindState(vp->viewState);
    auto nextPageItems = PrepareRuntimeReference(GetAllViewPageItemInViewPage(vp));
    std::vector<ViewPageItem*> nextStateItems = GetAllViewPageItemInViewState(nextViewState);
    // While the state stays the same its items keep their present instances; asking the pool again
    // could swap elements that are on screen. A page without a state has nextViewState null, which
    // differs from any current state, so the old state's elements leave below.
    if (nextViewState != currentViewState) PrepareRuntimeReference(nextStateItems);

    InvokeOnViewPageChangeStart(this, {currentViewPage, nextViewPage});
    Guarded("OnStart", OnStart);

    // Decides who leaves by comparing instances, not items. If the live page elements are A and B,
    // the next page holds B and C and the state holds S, then only A leaves: B stays live and is
    // moved to its new place by ShowItem. The old state's elements are tested the same way, but
    // only when the state changes.
    std::vector<ViewElement*> P = Instances(nextPageItems), S = Instances(nextStateItems);
    std::vector<ViewElement*> leave;
    for (auto& r : currentLiveElementsInViewPage)
        if (ViewElement* ve = r.get(); ve && !Holds(P, ve) && !Holds(S, ve)) leave.push_back(ve);
    currentLiveElementsInViewPage = Refs(P);
    if (nextViewState != currentViewState) {
        for (auto& r : currentLiveElementsInViewState)
            if (ViewElement* ve = r.get(); ve && !Holds(S, ve) && !Holds(P, ve)) leave.push_back(ve);
        currentLiveElementsInViewState = Refs(S);
    }
    for (ViewElement* ve : leave) ve->ChangePage(false, nullptr, nullptr, 0, 0.f, 0.f, false, false);

    // nextViewPageWaitTime still holds the leave duration worked out for the page now being left,
    // so it must be read here before it is overwritten below. If that page needs 0.3 s to leave,
    // AfterPervious waits 0.3 s, and the field then takes the new page's own value for the change
    // after this one.
    float wait = 0.f;
    switch (vp->viewPageTransitionTimingType) {
        case ViewPageTransitionTimingType::WithPervious: wait = 0.f; break;
        case ViewPageTransitionTimingType::AfterPervious: wait = nextViewPageWaitTime; break;
        case ViewPageTransitionTimingType::Custom: wait = vp->customPageTransitionWaitTime; break;
    }
    std::vector<ViewElement*> templatesOfPage;
    for (auto* item : nextPageItems) templatesOfPage.push_back(item->viewElement());
    // Items with a missing element give null here, and the duration calculation should not receive
    // them.
    std::erase(templatesOfPage, nullptr);
    nextViewPageWaitTime = ViewSystemUtilitys::CalculateOnLeaveDuration(templatesOfPage, maxClampTime);
    co_await WaitTime(wait, ignoreTimeScale);

    // Page items are put in front of state items and the sort is stable, so page items come first
    // when orders are equal. Page orders 0 and 5 with a state order of 0 are shown as page 0,
    // state 0, page 5.
    std::vector<ViewPageItem*> showList = nextPageItems;
    showList.insert(showList.end(), nextStateItems.begin(), nextStateItems.end());
    std::stable_sort(showList.begin(), showList.end(), [](ViewPageItem* a, ViewPageItem* b) { return a->sortingOrder < b->sortingOrder; });
    for (ViewPageItem* item : showList) {
        if (!item->runtimeViewElement) {
            ViewSystemLog::LogError("The runtimeViewElement is null for some reason, ignore this item.", this);
            continue;
        }
        ShowItem(*item, vp, false);
    }
    // Sets the drawing order among siblings: going upwards and moving each element to the end
    // leaves the highest sortingOrder last, and so on top. It runs after ShowItem because elements
    // get their parent there. State elements that stayed on screen are ordered along with the new
    // ones.
    std::vector<ViewElement*> live = currentLiveElements();
    std::stable_sort(live.begin(), live.end(), [](ViewElement* a, ViewElement* b) { return a->sortingOrder < b->sortingOrder; });
    for (ViewElement* ve : live) ve->transform()->SetAsLastSibling();

    // The closing wait is measured on the page's elements; those of the state don't lengthen it.
    std::vector<ViewElement*> shown;
    for (ViewElement* ve : P)
        if (ve) shown.push_back(ve);
    float showDuration = ViewSystemUtilitys::CalculateOnShowDuration(shown, maxClampTime);

    // The current page and state are switched first, so elements asking the controller in
    // OnChangedPage get the new ones. The loop below runs over a copy because such a call may
    // refill the shared live list.
    UpdateCurrentViewStateAndNotifyEvent(vp);
    for (ViewElement* ve : std::vector<ViewElement*>(currentLiveElements())) ve->OnChangedPage();

    // Gives back the elements queued for the pool by now. A null handle means there is nothing to
    // wait for, and the routine goes on in the same frame.
    if (auto h = runtimePool->RecoveryQueuedViewElement(false)) co_await h;
    Guarded("OnChanged", OnChanged);
    co_await WaitTime(showDuration, ignoreTimeScale);
    // Cleared before the end event and the completion callback, so IsPageTransition is false in
    // both, and OnComplete can ask for the next page right away.
    ChangePageToRoutine = nullptr;
    InvokeOnViewPageChangeEnd(this, {currentViewPage, lastViewPage});
    nextViewPage = nullptr;
    nextViewState = nullptr;
    Guarded("OnComplete", OnComplete);
}

engine::Routine ViewController::WaitPrevious(std::string viewPageName, Action OnStart, Action OnChanged, Action OnComplete,
                                             bool ignoreTimeScale) {
    // The running change clears the handle when it ends, though by then it holds this routine's own.
    while (ChangePageToRoutine) co_await engine::NextFrame{};
    // Nothing is running any more, so the request goes through the normal checks without queuing
    // again, and it may still be refused, for example if its page has become the current one. A
    // null handle then means a single frame of waiting instead of the whole change.
    auto h = ChangePage(viewPageName, OnStart, OnChanged, OnComplete, false, ignoreTimeScale);
    if (h) co_await h;
    else co_await engine::NextFrame{};
}

// When Awake found no canvas, rootCanvasTransform is the root itself and this returns null, as it
// does before Awake.
engine::ui::Canvas* ViewController::GetCanvas() {
    return rootCanvasTransform ? rootCanvasTransform->gameObject()->GetComponent<engine::ui::Canvas>() : nullptr;
}

// ---- overlays ----

engine::Routine ViewController::ShowOverlayViewPageBase(ViewPage* vp, bool RePlayOnShowWhileSamePage, Action OnStart,
                                                        Action OnChanged, Action OnComplete, bool ignoreTimeScale) {
    if (!vp) {
        ViewSystemLog::Log("ViewPage is null", this);
        co_return;
    }
    // The type is tested here as well because ShowOverlayViewPageBase can be started without going
    // through the public method. Ending before the first co_await is what turns the caller's
    // handle into null.
    if (vp->viewPageType != ViewPageType::Overlay) {
        ViewSystemLog::LogError("ViewPage " + vp->name + " is not an Overlay page", this);
        co_return;
    }
    const ViewSystemBaseSetting& setting = viewSystemSaveData->globalSetting;
    auto root = ViewSystemUtilitys::CreatePageTransform(ViewSystemUtilitys::GetPageRootName(*vp), rootCanvasTransform.get(),
                                                        vp->canvasSortOrder, setting.UIPageTransformLayerName);
    if (!vp->runtimePageRoot) vp->runtimePageRoot = root.rectTransform;
    if (SafePadding* pad = root.safePadding.get()) {
        pad->portraitOrDefaultPaddings = GetSafePaddingSetting(*vp);
        pad->UpdateRectBase();
    }
    ViewState* state = FindState(vp->viewState);
    std::string key = GetOverlayStateKey(*vp);
    std::vector<ViewPageItem*> pageItems, stateItems;
    std::vector<ViewElement*> leave;
    bool replayMode = false;
    std::shared_ptr<OverlayPageStatus> status;
    // With an existing slot there are three cases: a page without a state is replayed, another
    // page of the same state replaces the old one, and the same page of a state is just shown
    // again. State items are collected only when the slot is new, so the shared elements of a
    // state stay untouched while its pages are swapped.
    if (auto* slot = overlayPageStatusDict.Find(key)) {
        status = *slot;
        pageItems = PrepareRuntimeReference(GetAllViewPageItemInViewPage(vp));
        if (vp->viewState.empty()) {
            // The earlier routine has to be stopped first. If it ran on, its ending would reset
            // the transition of this new show, or remove the slot if it was a leave.
            if (status->pageChangeRoutine) StopRoutine(status->pageChangeRoutine);
            status->pageChangeRoutine = nullptr;
            status->transition = OverlayPageStatus::Transition::Show;
            replayMode = true;
        } else if (status->viewPage && status->viewPage->name != vp->name) {
            // The new page's instances are prepared before this comparison, so an element that
            // both pages use is found in the list and stays. With old page elements A and B and
            // new ones B and C, only A leaves. The old page must be walked before status->viewPage
            // is replaced.
            std::vector<ViewElement*> next = Instances(pageItems);
            for (auto& item : status->viewPage->viewPageItems)
                if (ViewElement* ve = item.runtimeViewElement.get(); ve && !Holds(next, ve)) leave.push_back(ve);
            status->viewPage = vp;
        }
    } else {
        status = std::make_shared<OverlayPageStatus>();
        status->viewPage = vp;
        status->viewState = state;
        status->transition = OverlayPageStatus::Transition::Show;
        pageItems = PrepareRuntimeReference(GetAllViewPageItemInViewPage(vp));
        if (state) stateItems = PrepareRuntimeReference(GetAllViewPageItemInViewState(state));
        // Entered before the callbacks and the first wait, so a second request for the same key
        // meets a slot in the Show transition and is refused.
        overlayPageStatusDict.Set(key, status);
    }
    Guarded("OnStart", OnStart);
    std::vector<ViewElement*> instances;
    std::vector<const ViewPageItem*> constItems;
    for (auto* item : pageItems) {
        if (item->runtimeViewElement) instances.push_back(item->runtimeViewElement.get());
        constItems.push_back(item);
    }
    // The show time is capped at one second and the delay is added on top without a cap here:
    // elements that need 1.6 s with a delay of 0.2 s give a wait of 1.2 s. Items of the state
    // count for neither number.
    float showTime = std::clamp(ViewSystemUtilitys::CalculateOnShowDuration(instances, 1.f), 0.f, 1.f);
    float showDelay = ViewSystemUtilitys::CalculateDelayInTime(constItems);
    for (ViewElement* ve : leave) {
        engine::Log::Warning(ve->gameObject()->name() + " not exsit in next page");
        ve->ChangePage(false, nullptr, nullptr, 0, 0.f, 0.f, false, false);
    }
    std::vector<ViewPageItem*> showList = pageItems;
    showList.insert(showList.end(), stateItems.begin(), stateItems.end());
    // In list order: an overlay has no sorting or stacking pass (an element that must draw above its state's
    // frame carries its own canvas order).
    for (ViewPageItem* item : showList) {
        ViewElement* ve = item->runtimeViewElement.get();
        if (!ve) continue;
        // In a replay the elements are already in place, so running OnShow again is enough. In the
        // other cases ShowItem places them, and RePlayOnShowWhileSamePage tells ChangePage whether
        // to play the show again for an element that is already visible.
        if (replayMode && RePlayOnShowWhileSamePage) ve->OnShow(false);
        else ShowItem(*item, vp, RePlayOnShowWhileSamePage);
    }
    SetNavigationTarget(vp);
    if (auto h = runtimePool->RecoveryQueuedViewElement(false)) co_await h;
    Guarded("OnChanged", OnChanged);
    InvokeOnOverlayPageShow(this, {vp, nullptr});
    co_await WaitTime(showTime + showDelay, ignoreTimeScale);
    // This is the value a leave with waitForShowFinish polls for, and from here on new show
    // requests for the same key pass the transition check.
    status->transition = OverlayPageStatus::Transition::None;
    Guarded("OnComplete", OnComplete);
}

engine::Routine ViewController::LeaveOverlayViewPageBase(std::shared_ptr<OverlayPageStatus> status, float tweenTimeIfNeed,
                                                         Action OnComplete, bool ignoreTransition, bool ignoreTimeScale,
                                                         bool waitForShowFinish) {
    if (waitForShowFinish && status->transition == OverlayPageStatus::Transition::Show) {
        ViewSystemLog::Log("Leave Overlay Page wait for pervious page", this);
        while (status->transition != OverlayPageStatus::Transition::None) co_await engine::NextFrame{};
    }
    // Read after the wait, because a show of another page with the same state may have put a
    // different page into this status in the meantime.
    ViewPage* page = status->viewPage;
    // C and D hold the instances of the current full page and state. Null entries do no harm,
    // since they are compared only with elements known to exist.
    std::vector<ViewElement*> C, D;
    for (auto& item : currentViewPage->viewPageItems) C.push_back(item.runtimeViewElement.get());
    for (auto& item : currentViewState->viewPageItems) D.push_back(item.runtimeViewElement.get());
    std::vector<ViewElement*> overlayInstances;
    for (auto& item : page->viewPageItems)
        if (item.runtimeViewElement) overlayInstances.push_back(item.runtimeViewElement.get());
    // Covers the page's own elements and is capped at one second; slower elements don't hold up
    // the end of the leave.
    float finishTime = std::clamp(ViewSystemUtilitys::CalculateOnLeaveDuration(overlayInstances, 1.f), 0.f, 1.f);
    // From here on further leave calls for this slot are refused, and TryLeaveAllOverlayPage
    // passes it over.
    status->transition = OverlayPageStatus::Transition::Leave;

    // Page and state items leave together. The list is not filtered by platform, so an item that
    // was left out when showing has no instance and ends in the warning below.
    std::vector<ViewPageItem*> leaveList;
    for (auto& item : page->viewPageItems) leaveList.push_back(&item);
    if (status->viewState)
        for (auto& item : status->viewState->viewPageItems) leaveList.push_back(&item);
    for (ViewPageItem* item : leaveList) {
        ViewElement* ve = item->runtimeViewElement.get();
        if (!ve) {
            ViewElement* t = item->viewElement();
            ViewSystemLog::LogWarning("ViewElement : " + (t ? t->gameObject()->name() : std::string()) + " is null in runtime.");
            continue;
        }
        // An element goes back only if it is unique and the current page or state lists the same
        // instance. While a full page change is running the return is skipped, because the place
        // it would return to is itself about to be replaced. The page is preferred when both hold
        // the element.
        if (ve->IsUnique && !IsPageTransition() && (Holds(C, ve) || Holds(D, ve))) {
            // A unique element borrowed from the full page goes back to its place there.
            View* owner = Holds(C, ve) ? static_cast<View*>(currentViewPage) : static_cast<View*>(currentViewState);
            ViewPageItem* home = nullptr;
            for (auto& i : owner->viewPageItems)
                if (i.runtimeViewElement.get() == ve) home = &i;
            if (home) {
                // The placement comes from the full page's item, so the element returns to the
                // parent and position defined there. tweenTimeIfNeed sets how long that move
                // takes, and this is the only place it is used.
                const ViewElementTransform& placement = home->GetCurrentViewElementTransform(&breakPointsStatus);
                engine::Transform* parent = ParentFor(placement, currentViewPage);
                home->runtimeParent = Ref<engine::Transform>(parent);
                ve->ChangePage(true, parent, &placement, item->sortingOrder, tweenTimeIfNeed, 0.f, false, false);
                ViewSystemLog::LogWarning("ViewElement : " + ve->gameObject()->name() + "Try to back to origin Transfrom parent : " +
                                     (parent ? parent->gameObject()->name() : std::string()));
                continue;
            }
        }
        ve->ChangePage(false, nullptr, nullptr, item->sortingOrder, 0.f, 0.f, ignoreTransition, false);
    }
    if (auto h = runtimePool->RecoveryQueuedViewElement(false)) co_await h;
    // Selection returns to the page below before the leave animation has finished, if that page
    // uses navigation.
    SetNavigationTarget(currentViewPage);
    InvokeOnOverlayPageLeave(this, {page, nullptr});
    co_await WaitTime(finishTime, ignoreTimeScale);
    status->transition = OverlayPageStatus::Transition::None;
    // The slot is removed only if it still holds this very status. A temporary status was not
    // entered at all, and another one may have taken the key by now; removing by key alone would
    // drop a live overlay.
    std::string key = GetOverlayStateKey(*page);
    if (auto* slot = overlayPageStatusDict.Find(key); slot && *slot == status) overlayPageStatusDict.Remove(key);
    Guarded("OnComplete", OnComplete);
}

void ViewController::TryLeaveAllOverlayPage() { ViewControllerBase::TryLeaveAllOverlayPage(); }

bool ViewController::IsOverPageLive(const std::string& viewPageName, bool includeLeavingPage) {
    if (viewPageName.empty()) return false;
    ViewPage** found = viewPages.Find(viewPageName);
    if (!found) {
        ViewSystemLog::LogError("No view page match " + viewPageName + " Found", this);
        return false;
    }
    return IsOverPageLive(*found, includeLeavingPage);
}

// Finding a slot is not enough, because pages of one state share it: while B is open under
// "Popup", asking for A finds the slot but fails on the name. A leaving page counts as live only
// if the caller asks for that.
bool ViewController::IsOverPageLive(ViewPage* viewPage, bool includeLeavingPage) {
    if (!viewPage) return false;
    auto* slot = overlayPageStatusDict.Find(GetOverlayStateKey(*viewPage));
    if (!slot || !(*slot)->viewPage || (*slot)->viewPage->name != viewPage->name) return false;
    if ((*slot)->transition == OverlayPageStatus::Transition::Leave) return includeLeavingPage;
    return true;
}

// Takes the slot key itself, which is the state's name; an overlay without a state is stored under
// "vp_" plus its page name. viewPageName is filled in whenever a slot exists, even if the result
// is false because the page is leaving.
bool ViewController::IsOverPageStateLive(const std::string& viewStateName, std::string& viewPageName, bool includeLeavingPage) {
    viewPageName.clear();
    auto* slot = overlayPageStatusDict.Find(viewStateName);
    if (!slot) return false;
    viewPageName = (*slot)->viewPage ? (*slot)->viewPage->name : std::string();
    if ((*slot)->transition == OverlayPageStatus::Transition::Leave) return includeLeavingPage;
    return true;
}

// ---- lookups ----

namespace {
// Null means either that no item has this name or that the item has no instance at the moment. Two
// items with the same name throw, and the lookups below don't catch it, so the exception reaches
// their caller.
ViewElement* ItemByName(View* view, const std::string& name) {
    if (!view) return nullptr;
    ViewPageItem* match = nullptr;
    for (auto& item : view->viewPageItems)
        if (item.displayName() == name) {
            if (match) throw std::runtime_error("More than one item named " + name + " in " + view->name);
            match = &item;
        }
    return match ? match->runtimeViewElement.get() : nullptr;
}
}  // namespace

ViewElement* ViewController::GetViewPageElementByName(ViewPage* viewPage, const std::string& name) { return ItemByName(viewPage, name); }
ViewElement* ViewController::GetViewPageElementByName(const std::string& page, const std::string& name) {
    ViewPage** p = viewPages.Find(page);
    return p ? ItemByName(*p, name) : nullptr;
}
ViewElement* ViewController::GetCurrentViewPageElementByName(const std::string& name) { return ItemByName(currentViewPage, name); }
ViewElement* ViewController::GetViewStateElementByName(ViewState* viewState, const std::string& name) { return ItemByName(viewState, name); }
ViewElement* ViewController::GetViewStateElementByName(const std::string& state, const std::string& name) {
    ViewState** s = viewStates.Find(state);
    return s ? ItemByName(*s, name) : nullptr;
}
ViewElement* ViewController::GetCurrentViewStateElementByName(const std::string& name) { return ItemByName(currentViewState, name); }

// ---- navigation ----

void ViewController::SetNavigationTarget(ViewPage* vp) {
    // Pages without navigation, or without a first selectable, leave the present selection as it
    // is. The same happens when no event system is active.
    if (!vp || !vp->IsNavigation) return;
    engine::ui::Selectable* first = vp->firstSelected();
    if (!first) return;
    if (auto* es = engine::ui::EventSystem::current()) es->SetSelectedGameObject(first->gameObject());
}

// Everything on screen is switched off first and then the chosen page is switched on. The order
// matters because the page may itself be the current one or an open overlay, and disabling last
// would undo its own settings.
void ViewController::SetUpNavigationOnViewPage(ViewPage* vp) {
    if (!vp) return;
    DisableCurrentPageNavigation();
    DisableAllOverlayPageNavigation();
    for (auto& item : vp->viewPageItems)
        if (ViewElement* ve = item.runtimeViewElement.get()) ve->ApplyNavigation(item.navigationDatas);
    // Elements of the state take their navigation from the page, looked up by item Id, so pages
    // sharing a state can each link it differently. State items the page doesn't mention get
    // nothing applied here.
    if (ViewState* s = FindState(vp->viewState)) {
        const auto& nav = vp->stateNavDict();
        for (auto& item : s->viewPageItems) {
            auto it = nav.find(item.Id);
            if (it == nav.end()) continue;
            if (ViewElement* ve = item.runtimeViewElement.get()) ve->ApplyNavigation(it->second);
        }
    }
}

// Uses both pointers unchecked, which works before the first page change because BaseAwake sets
// the empty placeholders.
void ViewController::DisableCurrentPageNavigation() {
    for (auto& item : currentViewPage->viewPageItems)
        if (ViewElement* ve = item.runtimeViewElement.get()) ve->runtimeOverride()->DisableNavigation();
    for (auto& item : currentViewState->viewPageItems)
        if (ViewElement* ve = item.runtimeViewElement.get()) ve->runtimeOverride()->DisableNavigation();
}

// Goes through each open overlay's page and state, so the shared elements of a state are switched
// off too. Items without an instance are skipped.
void ViewController::DisableAllOverlayPageNavigation() {
    for (auto& [key, status] : overlayPageStatusDict) {
        if (status->viewPage)
            for (auto& item : status->viewPage->viewPageItems)
                if (ViewElement* ve = item.runtimeViewElement.get()) ve->runtimeOverride()->DisableNavigation();
        if (status->viewState)
            for (auto& item : status->viewState->viewPageItems)
                if (ViewElement* ve = item.runtimeViewElement.get()) ve->runtimeOverride()->DisableNavigation();
    }
}

}  // namespace ZelkorGames::ViewSystem
