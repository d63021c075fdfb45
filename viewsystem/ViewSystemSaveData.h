/*
 * Holds the page configuration as plain records with their defaults, plus small helpers that
 * derive values from them. ViewSystemSaveData is the root: it owns the global settings and the
 * lists of states and pages, and each page or state holds its ViewPageItems. An item carries both
 * what was configured, such as names, paths and placements, and references to live objects, which
 * start out empty. Item ids tie the navigation and first-selection records to the items of a page.
 */
#pragma once
// The stored description of every screen: full pages, overlay pages and view states, each a list of placed
// elements, plus the global timing, safe-area and root settings. Read once by the page controller.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Navigation.h"
#include "viewsystem/PropertyOverride.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class RectTransform;
class Selectable;
}  // namespace ui
}  // namespace engine

namespace ZelkorGames::ViewSystem {

class ViewElement;

enum class ViewPageType { FullPage = 0, Overlay = 1 };
enum class ViewPageTransitionTimingType { WithPervious = 0, AfterPervious = 1, Custom = 2 };
// Each platform is one bit, so several can be combined: Android | iOS is 3, and All is the sum 1 +
// 2 + 4 + 8.
enum class PlatformOption : int { Nothing = 0, Android = 1, iOS = 2, UWP = 4, tvOS = 8, All = 15 };
enum class EdgeEvaluationMode { Off = 0, On = 1 };

// Which parts of a rectangle a placement applies.
enum class RectTransformFlag : int {
    SizeDelta = 1,
    AnchoredPosition = 2,
    AnchorMax = 4,
    AnchorMin = 8,
    LocalEulerAngles = 16,
    LocalScale = 32,
    Pivot = 64,
    // Minus one has every bit set, so All also covers bits that have no name here.
    All = -1,
};
// True when the two share at least one bit: flags of 65 (SizeDelta and Pivot) answer true for
// Pivot and false for LocalScale (65 & 32 = 0).
inline bool IsSet(RectTransformFlag flags, RectTransformFlag flag) {
    return (static_cast<int>(flags) & static_cast<int>(flag)) != 0;
}
inline RectTransformFlag operator&(RectTransformFlag a, RectTransformFlag b) {
    return static_cast<RectTransformFlag>(static_cast<int>(a) & static_cast<int>(b));
}
// Together with & this takes a part out: All & ~Pivot keeps every bit but 64.
inline RectTransformFlag operator~(RectTransformFlag a) { return static_cast<RectTransformFlag>(~static_cast<int>(a)); }

// A mode and a weight for each edge, besides one shared weight. The shared influence is a field of
// its own; setting it leaves the four edge weights alone.
struct PerEdgeValues {
    EdgeEvaluationMode left = EdgeEvaluationMode::Off;
    EdgeEvaluationMode bottom = EdgeEvaluationMode::Off;
    EdgeEvaluationMode top = EdgeEvaluationMode::Off;
    EdgeEvaluationMode right = EdgeEvaluationMode::Off;
    float influence = 1.f;
    float influenceLeft = 1.f;
    float influenceBottom = 1.f;
    float influenceTop = 1.f;
    float influenceRight = 1.f;
};

// The stored form of a rectangle. Its corners are not stored but derived from position, size and
// pivot, so a corner setter has to rewrite both size and position.
struct ViewSystemRectTransformData {
    engine::Vector3 localScale{1.f, 1.f, 1.f};
    engine::Vector3 localEulerAngles{};
    engine::Vector3 anchoredPosition{};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 sizeDelta{100.f, 100.f};
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};

    engine::Vector2 anchoredPosition2D() const { return {anchoredPosition.x, anchoredPosition.y}; }
    // Leaves z as it was, so the corner setters never disturb depth.
    void SetAnchoredPosition2D(engine::Vector2 v) {
        anchoredPosition.x = v.x;
        anchoredPosition.y = v.y;
    }
    engine::Vector2 offsetMin() const;
    void SetOffsetMin(engine::Vector2 v);
    engine::Vector2 offsetMax() const;
    void SetOffsetMax(engine::Vector2 v);
};

// A placement: where the element hangs and how its rectangle lies there. The flag says which parts
// of the rectangle count; the default takes all of them, including the parts the configuration
// left at their defaults.
struct ViewElementTransform {
    engine::Ref<engine::Transform> parent;
    std::string parentPath;
    ViewSystemRectTransformData rectTransformData;
    RectTransformFlag rectTransformFlag = RectTransformFlag::All;
};

// A placement that replaces the default one while the breakpoint of this name is on.
struct BreakPointViewElementTransform {
    std::string breakPointName;
    ViewElementTransform transformData;
};

// Addresses one property: the path of a transform, a component type on it and a property of that
// component. The records below add what is to be done with it.
struct ViewSystemComponentData {
    std::string targetTransformPath;
    std::string targetComponentType;
    std::string targetPropertyName;
};

struct ViewElementPropertyOverrideData : ViewSystemComponentData {
    PropertyOverride Value;
};

struct ViewElementEventData : ViewSystemComponentData {
    std::string scriptName;
    std::string methodName;
};

struct ViewElementNavigationData : ViewSystemComponentData {
    // The property is preset because this record is about navigation; the path and the component
    // type still have to be filled in.
    ViewElementNavigationData() { targetPropertyName = "m_Navigation"; }
    engine::ui::Navigation::Mode mode = engine::ui::Navigation::Mode::Automatic;
    // Takes the engine's default navigation and replaces only the mode, the one part that is
    // stored.
    engine::ui::Navigation navigation() const {
        auto n = engine::ui::Navigation::defaultNavigation();
        n.mode = mode;
        return n;
    }
};

// Adds the item to look in, since a transform path only has meaning within one element.
struct ViewElementNavigationTarget : ViewSystemComponentData {
    std::string viewPageItemId;
};

// Navigation settings for one item of the view state, found by its id. Several entries may name
// the same item; ViewPage::stateNavDict joins them.
struct ViewElementNavigationDataViewState {
    std::string viewPageItemId;
    std::vector<ViewElementNavigationData> navigationDatas;
};

// A stored set of overrides that screens apply to switch an element between looks.
struct ViewElementOverride {
    std::vector<ViewElementPropertyOverrideData> values;
    const std::vector<ViewElementPropertyOverrideData>& GetValues() const { return values; }
    void Add(ViewElementPropertyOverrideData item) { values.push_back(std::move(item)); }
};

// One placed element of a page or state.
class ViewPageItem {
public:
    ViewPageItem();
    explicit ViewPageItem(ViewElement* ve);

    // Both constructors fill this with eight random hex digits; an id from the configuration
    // replaces them. Records that refer to an item need a configured id, as a generated one
    // differs from run to run.
    std::string Id;
    std::string name;
    // The template that carries the ViewElement, and the name the configuration gave it.
    engine::Ref<engine::GameObject> viewElementObject;
    // The loader gathers the names that are not empty and reads those templates before the
    // controller starts.
    std::string viewElementObjectName;
    // The live element, as opposed to the template above. It may be empty; ViewPage::firstSelected
    // passes over such items.
    engine::Ref<ViewElement> runtimeViewElement;
    std::vector<ViewElementPropertyOverrideData> overrideDatas;
    std::vector<ViewElementEventData> eventDatas;
    engine::Ref<engine::Transform> runtimeParent;
    engine::Ref<engine::Transform> parent;
    std::string parentPath;
    ViewSystemRectTransformData transformData;
    RectTransformFlag transformFlag = RectTransformFlag::All;
    ViewElementTransform defaultTransformDatas;
    // Searched from the front, and the first entry whose breakpoint is on is used; with none on,
    // defaultTransformDatas applies.
    std::vector<BreakPointViewElementTransform> breakPointViewElementTransforms;
    float TweenTime = 0.4f;
    int easeType = 6;  // EaseStyle QuadEaseOut; not read at run time
    float delayIn = 0.f;
    float delayOut = 0.f;
    std::vector<ViewElementNavigationData> navigationDatas;
    // A bit set of PlatformOption values, tested by IsIncludedOn; Nothing excludes no platform.
    PlatformOption excludePlatform = PlatformOption::Nothing;
    int sortingOrder = 0;

    void GenerateId();
    std::string displayName() const;
    ViewElement* viewElement() const;
    void SetViewElement(ViewElement* ve);
    const ViewElementTransform& GetCurrentViewElementTransform(const std::map<std::string, bool>* breakPointsStatus) const;
};

class View {
public:
    virtual ~View() = default;
    std::string name;
    std::vector<ViewPageItem> viewPageItems;
};

class ViewState : public View {
public:
    int targetFrameRate = -1;
};

class ViewPage : public View {
public:
    engine::Ref<engine::ui::RectTransform> runtimePageRoot;
    float customPageTransitionWaitTime = 0.5f;
    std::string viewState;
    ViewPageType viewPageType = ViewPageType::FullPage;
    ViewPageTransitionTimingType viewPageTransitionTimingType = ViewPageTransitionTimingType::WithPervious;
    int canvasSortOrder = 0;
    PerEdgeValues edgeValues;
    bool flipPadding = false;
    bool useGlobalSafePadding = true;
    bool IsNavigation = false;
    // An empty viewPageItemId means that no target is configured, and firstSelected then searches
    // the page's items in order.
    ViewElementNavigationTarget _firstSelectSetting;
    std::vector<ViewElementNavigationDataViewState> navigationDatasForViewState;

    engine::ui::Selectable* firstSelected() const;
    // Not const, because the first call builds the lookup below.
    const std::map<std::string, std::vector<ViewElementNavigationData>>& stateNavDict();

private:
    // Null until stateNavDict is first called. Being a unique_ptr, it also makes ViewPage
    // impossible to copy, so pages are handed round through shared_ptr.
    std::unique_ptr<std::map<std::string, std::vector<ViewElementNavigationData>>> _navigationDatasForViewStateDict;
};

struct ViewStateSaveData {
    engine::Vector2 nodePosition;
    // Starts as an empty state rather than null, which lets the loader go through its items
    // without a check. Copies of this record share the one state.
    std::shared_ptr<ViewState> viewState = std::make_shared<ViewState>();
};

struct ViewPageSaveData {
    engine::Vector2 nodePosition;
    std::shared_ptr<ViewPage> viewPage = std::make_shared<ViewPage>();
};

struct ViewSystemBaseSetting {
    bool UseNavigationSetting = false;
    std::string ViewControllerObjectPath;
    std::string UIPageTransformLayerName = "Default";
    engine::Ref<engine::GameObject> UIRoot;
    std::string UIRootName;
    std::string UIRootScene;
    PerEdgeValues edgeValues;
    bool flipPadding = false;
    // The raw value as configured. It may lie outside the bound, as this default does:
    // MaxWaitingTime() turns 1.5 into 1, so durations should be taken from there.
    float _maxWaitingTime = 1.5f;
    float minimumTimeInterval = 0.2f;
    std::vector<std::string> userBreakPoints;

    // The bound of every computed show or leave duration: the waiting time clamped to 0 .. 1.
    float MaxWaitingTime() const;
    const std::vector<std::string>& breakPoints() const { return userBreakPoints; }
};

struct ViewSystemSaveData {
    ViewSystemBaseSetting globalSetting;
    std::vector<ViewStateSaveData> viewStates;
    std::vector<ViewPageSaveData> viewPages;
};

// Whether an item takes part on the given platform.
inline bool IsIncludedOn(const ViewPageItem& item, PlatformOption platform) {
    return (static_cast<int>(item.excludePlatform) & static_cast<int>(platform)) == 0;
}

}  // namespace ZelkorGames::ViewSystem
