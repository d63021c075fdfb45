/*
 * Ties hook components to the element they belong to and lets a group drive the elements nested
 * below it. A hook registers itself on Awake and unregisters on destruction; a group builds a list
 * of the elements it owns, and its show, leave and duration calls then walk that list.
 */
#include "viewsystem/ViewElementLifeCycle.h"

#include <algorithm>

#include "viewsystem/ViewElement.h"

namespace ZelkorGames::ViewSystem {

void ViewElementLifeCycle::Awake() {
    ViewElement* ve = GetComponent<ViewElement>();
    if (!ve) ve = gameObject()->GetComponentInParent<ViewElement>();
    viewElement = engine::Ref<ViewElement>(ve);
    if (ve) ve->RegisterLifeCycleObject(this);
}

void ViewElementLifeCycle::OnDestroy() {
    // The Ref reads null if the element was destroyed first, and then there is nothing to
    // unregister from.
    if (ViewElement* ve = viewElement.get()) ve->UnRegisterLifeCycleObject(this);
}

void ViewElementGroup::SetupChild() {
    viewElement = engine::Ref<ViewElement>(GetComponent<ViewElement>());
    std::vector<ViewElementGroup*> deeper;
    for (auto* g : gameObject()->GetComponentsInChildren<ViewElementGroup>(false))
        if (g != this) deeper.push_back(g);
    // Deeper groups first, so that their lists are known before this one is made.
    for (auto* g : deeper) g->SetupChild();
    childViewElements.clear();
    for (auto* ve : gameObject()->GetComponentsInChildren<ViewElement>(false))
        if (ve != viewElement.get()) childViewElements.emplace_back(ve);
    // Leaves each element to its nearest group. With group A above group B above element E, B
    // lists E, so A drops E but keeps B's own element, which B leaves out of its list.
    for (auto* g : deeper)
        for (auto& owned : g->childViewElements)
            std::erase_if(childViewElements, [&](const engine::Ref<ViewElement>& r) { return r.get() == owned.get(); });
}

void ViewElementGroup::DropDead() {
    std::erase_if(childViewElements, [](const engine::Ref<ViewElement>& r) { return !r; });
}

void ViewElementGroup::OnShowChild() {
    DropDead();
    // Iterates over a copy, because a hook run by OnShow may rebuild or shrink childViewElements.
    auto children = childViewElements;
    for (auto& c : children)
        if (ViewElement* ve = c.get()) ve->OnShow(false);
}

void ViewElementGroup::OnLeaveChild(bool ignoreTransition) {
    DropDead();
    auto children = childViewElements;
    for (auto& c : children)
        if (ViewElement* ve = c.get()) ve->OnLeave(false, ignoreTransition);
}

// The longest child sets the time: 0.4 and 1.3 give 1.3, and an empty group gives 0.
float ViewElementGroup::GetInDuration() {
    float d = 0.f;
    for (auto& c : childViewElements)
        if (ViewElement* ve = c.get()) d = std::max(d, ve->GetInDuration());
    return d;
}

float ViewElementGroup::GetOutDuration() {
    float d = 0.f;
    for (auto& c : childViewElements)
        if (ViewElement* ve = c.get()) d = std::max(d, ve->GetOutDuration());
    return d;
}

std::vector<ViewElement*> ViewElementGroup::GetChildElement() const {
    std::vector<ViewElement*> out;
    for (auto& c : childViewElements)
        if (ViewElement* ve = c.get()) out.push_back(ve);
    return out;
}

}  // namespace ZelkorGames::ViewSystem
