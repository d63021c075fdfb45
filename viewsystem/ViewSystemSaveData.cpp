/*
 * Works out the derived values of the saved page data: rectangle corners from position, size and
 * pivot, item ids, the placement for the active breakpoint, and the control a page selects first.
 * Most functions only read the records; the corner setters, GenerateId and SetViewElement change
 * them, and stateNavDict fills a lookup on its first call. The second half needs the complete
 * element and selectable types, so their headers are included only there.
 */
#include "viewsystem/ViewSystemSaveData.h"

#include <algorithm>
#include <random>

namespace ZelkorGames::ViewSystem {

using engine::Vector2;

// The lower left corner: with size 100, pivot 0.25 and position 0 it lies at -25, and offsetMax at
// 75.
Vector2 ViewSystemRectTransformData::offsetMin() const {
    return anchoredPosition2D() - Vector2::Scale(sizeDelta, pivot);
}

// Moves the lower left corner and leaves the upper right one where it is. The size shrinks by the
// move d, and the position shifts by d * (1 - pivot) to make up for it.
void ViewSystemRectTransformData::SetOffsetMin(Vector2 v) {
    // Has to be taken before the size changes, as offsetMin depends on it.
    Vector2 d = v - offsetMin();
    sizeDelta = sizeDelta - d;
    SetAnchoredPosition2D(anchoredPosition2D() + Vector2::Scale(d, Vector2::One() - pivot));
}

Vector2 ViewSystemRectTransformData::offsetMax() const {
    return anchoredPosition2D() + Vector2::Scale(sizeDelta, Vector2::One() - pivot);
}

// The mirror of SetOffsetMin: the size grows by d and the position shifts by d * pivot, which
// keeps the lower left corner still.
void ViewSystemRectTransformData::SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    sizeDelta = sizeDelta + d;
    SetAnchoredPosition2D(anchoredPosition2D() + Vector2::Scale(d, pivot));
}

ViewPageItem::ViewPageItem() { GenerateId(); }

void ViewPageItem::GenerateId() {
    // An id that is already set is kept, so links stored against it go on matching.
    if (!Id.empty()) return;
    // The first 8 hex digits of a fresh random GUID.
    static std::mt19937_64 rng{std::random_device{}()};
    static constexpr char digits[] = "0123456789abcdef";
    // One draw gives all eight digits, four bits each from the lowest up: bits ending in 0x1f make
    // an id that starts with "f1".
    std::uint64_t bits = rng();
    Id.resize(8);
    for (int i = 0; i < 8; ++i) Id[i] = digits[(bits >> (i * 4)) & 15];
}

// The first variant in list order whose breakpoint is on wins, so the order of the list is the
// priority. The result refers into this item and lasts only as long as the item and its variant
// list stay unchanged.
const ViewElementTransform& ViewPageItem::GetCurrentViewElementTransform(
    const std::map<std::string, bool>* breakPointsStatus) const {
    if (!breakPointsStatus || breakPointViewElementTransforms.empty()) return defaultTransformDatas;
    for (const auto& variant : breakPointViewElementTransforms) {
        auto it = breakPointsStatus->find(variant.breakPointName);
        if (it != breakPointsStatus->end() && it->second) return variant.transformData;
    }
    return defaultTransformDatas;
}

// Built on the first call and kept; changes made to navigationDatasForViewState afterwards do not
// show. Entries with the same item id are joined in list order.
const std::map<std::string, std::vector<ViewElementNavigationData>>& ViewPage::stateNavDict() {
    if (!_navigationDatasForViewStateDict) {
        _navigationDatasForViewStateDict = std::make_unique<std::map<std::string, std::vector<ViewElementNavigationData>>>();
        for (const auto& entry : navigationDatasForViewState) {
            auto& list = (*_navigationDatasForViewStateDict)[entry.viewPageItemId];
            list.insert(list.end(), entry.navigationDatas.begin(), entry.navigationDatas.end());
        }
    }
    return *_navigationDatasForViewStateDict;
}

float ViewSystemBaseSetting::MaxWaitingTime() const { return std::clamp(_maxWaitingTime, 0.f, 1.f); }

}  // namespace ZelkorGames::ViewSystem

// ---- parts that reach the run-time objects ----

#include "engine/ui/Selectable.h"
#include "viewsystem/ViewElement.h"
#include "viewsystem/ViewRuntimeOverride.h"

namespace ZelkorGames::ViewSystem {

ViewPageItem::ViewPageItem(ViewElement* ve) {
    GenerateId();
    SetViewElement(ve);
}

ViewElement* ViewPageItem::viewElement() const {
    engine::GameObject* t = viewElementObject.get();
    return t ? t->GetComponent<ViewElement>() : nullptr;
}

void ViewPageItem::SetViewElement(ViewElement* ve) {
    viewElementObject = engine::Ref<engine::GameObject>(ve ? ve->gameObject() : nullptr);
}

std::string ViewPageItem::displayName() const {
    if (!name.empty()) return name;
    engine::GameObject* t = viewElementObject.get();
    if (!t) return "ViewElement not Set";
    return t->name();
}

// Without a configured item id, the first item in list order whose live element contains a
// Selectable provides it. With an id, the configured transform path and component type are
// resolved on that item's live element, and there is no fallback to the search.
engine::ui::Selectable* ViewPage::firstSelected() const {
    if (_firstSelectSetting.viewPageItemId.empty()) {
        for (const auto& item : viewPageItems)
            if (ViewElement* ve = item.runtimeViewElement.get())
                if (auto* s = ve->gameObject()->GetComponentInChildren<engine::ui::Selectable>()) return s;
        return nullptr;
    }
    const ViewPageItem* match = nullptr;
    // The loop does not stop at a match, so the last item with the id counts.
    for (const auto& item : viewPageItems)
        if (item.Id == _firstSelectSetting.viewPageItemId) match = &item;
    ViewElement* ve = match ? match->runtimeViewElement.get() : nullptr;
    if (!ve) return nullptr;
    ViewRuntimeOverride* o = ve->runtimeOverride();
    engine::Transform* target = o->GetTransform(_firstSelectSetting.targetTransformPath);
    auto [key, obj] = o->GetCachedComponent(target, _firstSelectSetting.targetTransformPath, _firstSelectSetting.targetComponentType);
    return engine::reflect::ObjectAs<engine::ui::Selectable>(obj);
}

}  // namespace ZelkorGames::ViewSystem
