/*
 * Keeps track of a page-based UI: which page and view state are last, current and next, which
 * overlay slots are live, and which elements they hold. Requests arrive by page name through
 * ChangePage, ShowOverlayViewPage and LeaveOverlayViewPage and answer with a handle or none; each
 * has a companion routine ending in Base that ViewController overrides. Pages and states are
 * passed around as raw pointers, so whatever owns them has to outlive any change in progress. The
 * by-name getters and GetInjectionInstance give other code access to elements and registered
 * components.
 */
#pragma once
// The page controller: shows one full page at a time with its view state, any number of overlay pages above
// it, raises the change events in a fixed order, and owns the element pools, the micro routine runner and the
// page changers. Reached everywhere through ViewController::Instance.
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "viewsystem/MicroRoutineRunner.h"
#include "viewsystem/ViewSystemSaveData.h"
#include "viewsystem/ViewElement.h"
#include "viewsystem/ViewSystemUtilitys.h"

namespace engine::ui {
class Canvas;
class TemplateLibrary;
}  // namespace engine::ui

namespace ZelkorGames::ViewSystem {

// Forward declarations are enough because these types appear here only behind pointers, shared_ptr
// or Ref. Code that calls into changers or pools has to include PageChanger.h or
// ViewElementPools.h itself.
class FullPageChanger;
class OverlayPageChanger;
class PageChanger;
class ViewElement;
class ViewElementPool;
class ViewElementRuntimePool;

// A list of (name, value) in insertion order: the order in which slots and maps are walked.
template <class V>
class NamedList {
public:
    // Linear scan; null when the key is absent. The pointer leads into the vector, so an Add, a
    // Set of a new key, a Remove or a Clear can leave it dangling: use it before changing the
    // list.
    V* Find(const std::string& key) {
        for (auto& [k, v] : items_)
            if (k == key) return &v;
        return nullptr;
    }
    bool Contains(const std::string& key) { return Find(key) != nullptr; }
    // False when the key is already there.
    bool Add(const std::string& key, V value) {
        if (Contains(key)) return false;
        items_.emplace_back(key, std::move(value));
        return true;
    }
    void Set(const std::string& key, V value) {
        // An existing key keeps its place and only its value changes, while a new key goes to the
        // end. With a, b in the list, Set("a", x) still walks a, b; Remove("a") followed by
        // Add("a", x) walks b, a.
        if (V* v = Find(key)) *v = std::move(value);
        else items_.emplace_back(key, std::move(value));
    }
    void Remove(const std::string& key) {
        // The entries after the removed one move up and keep their order; an absent key changes
        // nothing.
        std::erase_if(items_, [&](const auto& p) { return p.first == key; });
    }
    void Clear() { items_.clear(); }
    std::size_t size() const { return items_.size(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    // A snapshot to walk while the list itself is being changed. Only the pairs are copied: with
    // pointer or shared_ptr values, both lists still refer to the same objects.
    std::vector<std::pair<std::string, V>> Copy() const { return items_; }

private:
    std::vector<std::pair<std::string, V>> items_;
};

class ViewControllerBase : public engine::Component {
public:
    struct ViewStateEventArgs {
        ViewState* currentViewState = nullptr;
        ViewState* lastViewState = nullptr;
    };
    // The very first change has no earlier page, yet handlers may read lastViewPage->name: the
    // tests do so without a null check and get an empty name, as in "PageChange(>Home)". Keep that
    // pointer non-null when raising the event.
    struct ViewPageEventArgs {
        ViewPage* currentViewPage = nullptr;
        ViewPage* lastViewPage = nullptr;
    };
    struct ViewPageTrisitionEventArgs {
        ViewPage* viewPageWillLeave = nullptr;
        ViewPage* viewPageWillShow = nullptr;
    };
    using Action = std::function<void()>;
    // A running change; a step sequence can wait on it. None means the request was refused.
    using RoutineHandle = std::shared_ptr<engine::RoutineHandle>;

    ViewControllerBase();
    ~ViewControllerBase() override;

    static inline float minimumTimeInterval = 0.2f;
    static inline engine::Ref<ViewControllerBase> _incance;
    double lastMethodTime = 0.0;
    std::function<void(std::exception_ptr)> unhandledExceptionCallback;
    std::unique_ptr<MicroRoutineRunner> microRoutine;
    NamedList<ViewPage*> viewPages;
    NamedList<ViewState*> viewStates;
    static inline std::vector<std::string> viewStatesNames;
    ViewPage* lastViewPage = nullptr;
    ViewState* lastViewState = nullptr;
    ViewPage* currentViewPage = nullptr;
    ViewState* currentViewState = nullptr;
    ViewPage* nextViewPage = nullptr;
    ViewPage* nextOverlayViewPage = nullptr;
    ViewState* nextViewState = nullptr;
    // Live overlays by slot key, not by page name. A page with a state uses the state's name and
    // one without uses "vp_" plus its own, so Confirm and Ask, both of state Dialog, share the
    // slot "Dialog", while Tip has "vp_Tip".
    NamedList<std::shared_ptr<OverlayPageStatus>> overlayPageStatusDict;
    RoutineHandle ChangePageToRoutine;
    // Static, so the pools are shared by all controllers and outlive each of them. The
    // ViewSystem:: qualifier is needed because the static functions below carry the same names as
    // the classes and hide them in this scope.
    static inline std::deque<std::shared_ptr<ViewSystem::FullPageChanger>> fullPageChangerPool;
    static inline std::deque<std::shared_ptr<ViewSystem::OverlayPageChanger>> overlayPageChangerPool;

    engine::Event<ViewControllerBase*, const ViewStateEventArgs&> OnViewStateChange;
    engine::Event<ViewControllerBase*, const ViewPageEventArgs&> OnViewPageChange;
    engine::Event<ViewControllerBase*, const ViewPageTrisitionEventArgs&> OnViewPageChangeStart;
    engine::Event<ViewControllerBase*, const ViewPageEventArgs&> OnViewPageChangeEnd;
    engine::Event<ViewControllerBase*, const ViewPageEventArgs&> OnOverlayPageShow;
    engine::Event<ViewControllerBase*, const ViewPageEventArgs&> OnOverlayPageLeave;

    virtual PlatformOption platform() { return ViewSystemUtilitys::platform(); }
    virtual bool IsOverlayTransition();
    virtual RoutineHandle ShowOverlayViewPage(const std::string& viewPageName, bool RePlayOnShowWhileSamePage = false,
                                              Action OnStart = {}, Action OnChanged = {}, Action OnComplete = {},
                                              bool ignoreTimeScale = false);
    // Takes the page as a raw pointer, so the page has to stay valid until the routine has ended,
    // not just until this call returns.
    virtual engine::Routine ShowOverlayViewPageBase(ViewPage* vp, bool RePlayOnShowWhileSamePage, Action OnStart,
                                                    Action OnChanged, Action OnComplete, bool ignoreTimeScale);
    // While the overlay is still showing, the request is refused with a logged error, unless
    // waitForShowFinish is true: then the leave starts after the show has finished.
    virtual RoutineHandle LeaveOverlayViewPage(const std::string& viewPageName, float tweenTimeIfNeed = 0.4f,
                                               Action OnComplete = {}, bool ignoreTransition = false,
                                               bool ignoreTimeScale = false, bool waitForShowFinish = false);
    virtual engine::Routine LeaveOverlayViewPageBase(std::shared_ptr<OverlayPageStatus> overlayPageState, float tweenTimeIfNeed,
                                                     Action OnComplete, bool ignoreTransition, bool ignoreTimeScale,
                                                     bool waitForShowFinish);
    // Returns none for an unknown page name, for the page that is already current, and for a
    // request made during a running change. AutoWaitPreviousPageFinish lifts only the last
    // refusal: the request then waits and runs after the current change has ended.
    virtual RoutineHandle ChangePage(const std::string& targetViewPageName, Action OnStart = {}, Action OnChanged = {},
                                     Action OnComplete = {}, bool AutoWaitPreviousPageFinish = false, bool ignoreTimeScale = false);
    // The name comes by value, so the routine has its own copy even if the caller's string is gone
    // by the time it resumes.
    virtual engine::Routine ChangePageBase(std::string viewPageName, Action OnStart, Action OnChanged, Action OnComplete,
                                           bool ignoreTimeScale);
    virtual void TryLeaveAllOverlayPage();
    virtual bool HasOverlayPageLive() { return overlayPageStatusDict.size() > 0; }
    virtual bool IsOverPageLive(const std::string& key) { return overlayPageStatusDict.Contains(key); }
    virtual std::vector<std::string> GetCurrentOverpageNames();
    virtual engine::ui::Canvas* GetCanvas();
    virtual bool IsViewPageExsit(const std::string& viewPageName) = 0;
    virtual void InvokeOnViewStateChange(ViewControllerBase* sender, const ViewStateEventArgs& args);
    virtual void InvokeOnViewPageChange(ViewControllerBase* sender, const ViewPageEventArgs& args);
    virtual void InvokeOnViewPageChangeStart(ViewControllerBase* sender, const ViewPageTrisitionEventArgs& args);
    virtual void InvokeOnViewPageChangeEnd(ViewControllerBase* sender, const ViewPageEventArgs& args);
    virtual void InvokeOnOverlayPageShow(ViewControllerBase* sender, const ViewPageEventArgs& args);
    virtual void InvokeOnOverlayPageLeave(ViewControllerBase* sender, const ViewPageEventArgs& args);

    // True while a full-page change (or a wait for one) is in progress.
    bool IsPageTransition() const;
    MicroRoutineRunner::Handle StartMicroRoutine(engine::Routine routine);
    void StopMicroRoutine(const MicroRoutineRunner::Handle& routine);
    bool CheckTimeProtect();
    std::string GetOverlayStateKey(const ViewPage& vp) const;

    static std::shared_ptr<ViewSystem::FullPageChanger> FullPageChanger();
    static std::shared_ptr<ViewSystem::OverlayPageChanger> OverlayPageChanger();
    static void RecoveryChanger(const std::shared_ptr<PageChanger>& pageChanger);

    void LateUpdate() override;

protected:
    // Creation of the base: element references, changer pools, the runner.
    void BaseAwake();
    // Runs a caller's callback or an event's handlers; a failure is logged and the flow goes on.
    void Guarded(const char* what, const std::function<void()>& call);
    engine::Routine WaitTime(float seconds, bool ignoreTimeScale);
    ViewPage emptyPage_;
    ViewState emptyState_;
};

class ViewController : public ViewControllerBase {
public:
    ViewController();
    ~ViewController() override;

    static inline engine::Ref<ViewController> Instance;
    static inline engine::Ref<ViewElementRuntimePool> runtimePool;
    engine::Ref<ViewElementPool> viewElementPool;
    static inline float maxClampTime = 1.f;
    // Set before the controller's object is activated: the configuration and where its templates come from.
    std::shared_ptr<ViewSystemSaveData> viewSystemSaveData;
    std::shared_ptr<engine::ui::TemplateLibrary> templates;
    engine::Ref<engine::Transform> transformCache;
    engine::Ref<engine::Transform> rootCanvasTransform;
    std::map<std::type_index, engine::Ref<engine::Component>> InjectionDictionary;
    float nextViewPageWaitTime = 0.f;
    std::vector<engine::Ref<ViewElement>> currentLiveElementsInViewPage;
    std::vector<engine::Ref<ViewElement>> currentLiveElementsInViewState;
    std::map<std::string, bool> breakPointsStatus;

    // The live elements of the page, then of the state (one list, reused).
    const std::vector<ViewElement*>& currentLiveElements();

    engine::Routine ShowOverlayViewPageBase(ViewPage* vp, bool RePlayOnShowWhileSamePage, Action OnStart, Action OnChanged,
                                            Action OnComplete, bool ignoreTimeScale) override;
    engine::Routine LeaveOverlayViewPageBase(std::shared_ptr<OverlayPageStatus> overlayPageState, float tweenTimeIfNeed,
                                             Action OnComplete, bool ignoreTransition, bool ignoreTimeScale,
                                             bool waitForShowFinish) override;
    engine::Routine ChangePageBase(std::string viewPageName, Action OnStart, Action OnChanged, Action OnComplete,
                                   bool ignoreTimeScale) override;
    engine::Routine WaitPrevious(std::string viewPageName, Action OnStart, Action OnChanged, Action OnComplete, bool ignoreTimeScale);
    void TryLeaveAllOverlayPage() override;
    engine::ui::Canvas* GetCanvas() override;
    bool IsViewPageExsit(const std::string& viewPageName) override { return viewPages.Contains(viewPageName); }

    // Restated here because the overloads below would otherwise hide the inherited one. This one
    // expects a slot key and the others a page: for a stateless page Tip, "vp_Tip" matches here,
    // while the two-argument forms take "Tip".
    bool IsOverPageLive(const std::string& key) override { return ViewControllerBase::IsOverPageLive(key); }
    bool IsOverPageLive(const std::string& viewPageName, bool includeLeavingPage);
    bool IsOverPageLive(ViewPage* viewPage, bool includeLeavingPage);
    // On success viewPageName receives the page that now holds the state's slot, so the caller
    // passes a string to be overwritten.
    bool IsOverPageStateLive(const std::string& viewStateName, std::string& viewPageName, bool includeLeavingPage = false);

    void UpdateCurrentViewStateAndNotifyEvent(ViewPage* vp);
    std::vector<ViewPageItem*> PrepareRuntimeReference(std::vector<ViewPageItem*> items);

    ViewElement* GetViewPageElementByName(ViewPage* viewPage, const std::string& viewPageItemName);
    ViewElement* GetViewPageElementByName(const std::string& viewPageName, const std::string& viewPageItemName);
    ViewElement* GetCurrentViewPageElementByName(const std::string& viewPageItemName);
    ViewElement* GetViewStateElementByName(ViewState* viewState, const std::string& viewStateItemName);
    ViewElement* GetViewStateElementByName(const std::string& viewStateName, const std::string& viewStateItemName);
    ViewElement* GetCurrentViewStateElementByName(const std::string& viewStateItemName);
    template <class T>
    T* GetViewPageElementComponentByName(const std::string& viewPageName, const std::string& itemName) {
        return ComponentOf<T>(GetViewPageElementByName(viewPageName, itemName));
    }
    template <class T>
    T* GetCurrentViewPageElementComponentByName(const std::string& itemName) {
        return ComponentOf<T>(GetCurrentViewPageElementByName(itemName));
    }
    template <class T>
    T* GetViewStateElementComponentByName(const std::string& viewStateName, const std::string& itemName) {
        return ComponentOf<T>(GetViewStateElementByName(viewStateName, itemName));
    }
    template <class T>
    T* GetCurrentViewStateElementComponentByName(const std::string& itemName) {
        return ComponentOf<T>(GetCurrentViewStateElementByName(itemName));
    }
    template <class T>
    T* GetInjectionInstance() {
        // The key is the exact type T. A component stored under its derived type is not found by
        // asking for its base, and a stored Ref that has become null counts as missing; both cases
        // log and return null.
        auto it = InjectionDictionary.find(std::type_index(typeid(T)));
        if (it == InjectionDictionary.end() || !it->second) {
            LogMissingInjection();
            return nullptr;
        }
        // If the entry exists but its object is not a T, the cast gives null and nothing is
        // logged, so callers check the result in any case.
        return dynamic_cast<T*>(it->second.get());
    }

    const PerEdgeValues& GetSafePaddingSetting(const ViewPage& vp) const;
    void SetBreakPoint(const std::string& breakPoint) { breakPointsStatus[breakPoint] = true; }
    // Writes false instead of erasing the entry. A name found in breakPointsStatus is therefore
    // not necessarily active: readers have to look at the value, not just at the presence of the
    // key.
    void RemoveBreakPoint(const std::string& breakPoint) { breakPointsStatus[breakPoint] = false; }
    std::vector<ViewPageItem*> GetAllViewPageItemInViewPage(ViewPage* vp);
    std::vector<ViewPageItem*> GetAllViewPageItemInViewState(ViewState* vs);
    void SetNavigationTarget(ViewPage* vp);
    void SetUpNavigationOnViewPage(ViewPage* vp);
    void DisableCurrentPageNavigation();
    void DisableAllOverlayPageNavigation();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    template <class T>
    static T* ComponentOf(ViewElement* ve);
    static void LogMissingInjection();
    ViewState* FindState(const std::string& name);
    engine::Transform* ParentFor(const ViewElementTransform& placement, ViewPage* page);
    void ResolveTemplates();
    void ShowItem(ViewPageItem& item, ViewPage* page, bool reshow);
    // Since currentLiveElements() hands out a reference to a reused list, a caller that needs the
    // result beyond the next call has to copy it.
    std::vector<ViewElement*> tempCurrentLiveElements;
};

template <class T>
T* ViewController::ComponentOf(ViewElement* ve) {
    // A null element passes through as a null component, so the ComponentByName getters need no
    // check of their own, but their callers do.
    return ve ? ve->template GetComponent<T>() : nullptr;
}

}  // namespace ZelkorGames::ViewSystem
