/*
 * Turns pointer, selection and enable events into one visible state per control, keeps the toggles
 * of a group exclusive, and decides which graphic on screen takes a press. Each event handler sets
 * its flag and then re-evaluates the state, and a change resets and sets animator triggers. The
 * event system gathers hits from the enabled canvases, sorts them topmost first and resolves
 * handlers from the front one. A press on a navigable control goes back through the event system,
 * which tells the previously selected object before the new one.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine::ui {

Selectable::~Selectable() { std::erase(all_, this); }

bool Selectable::IsInteractable() const {
    return interactable_ && gameObject() && GroupsAllowInteraction(*gameObject());
}

// The order of the tests is the priority. A control that is held, selected and under the pointer
// reports Pressed; once released it reports Selected, and Highlighted shows only when it isn't the
// selected one.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    pointerInside_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    pointerInside_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    pointerDown_ = true;
    // pointerDown_ is set before this because Select() leads to OnSelect, which evaluates too. It
    // then already finds Pressed; set later, the flag would let the Selected trigger fire first.
    if (IsInteractable() && navigation_.mode != Navigation::Mode::None) Select();
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pointerDown_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect() {
    hasSelection_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect() {
    hasSelection_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnEnable() {
    if (std::find(all_.begin(), all_.end(), this) == all_.end()) all_.push_back(this);
    // Forced because shown_ may already equal this state from before the disable, and an unforced
    // call would then send the animator nothing.
    EvaluateAndTransitionToSelectionState(true);
}

void Selectable::OnDisable() {
    std::erase(all_, this);
    pointerInside_ = pointerDown_ = hasSelection_ = false;
    // A control hidden while pressed comes back in its resting state.
    EvaluateAndTransitionToSelectionState(true);
}

// A group higher up can block interaction without calling this control, so the state is polled.
// shown_ keeps an unchanged state from sending its trigger every frame.
void Selectable::Update() {
    if (transition != Transition::None) EvaluateAndTransitionToSelectionState();
}

void Selectable::EvaluateAndTransitionToSelectionState(bool force) {
    if (transition == Transition::None || !gameObject()) return;
    SelectionState state = currentSelectionState();
    if (state == shown_ && !force) return;
    shown_ = state;
    DoStateTransition(state);
}

void Selectable::DoStateTransition(SelectionState state) {
    Animator* animator = GetComponent<Animator>();
    if (!animator || !animator->runtimeAnimatorController()) return;
    const AnimationTriggers& t = animationTriggers;
    const std::string* trigger = &t.normalTrigger;
    switch (state) {
        case SelectionState::Normal: trigger = &t.normalTrigger; break;
        case SelectionState::Highlighted: trigger = &t.highlightedTrigger; break;
        case SelectionState::Pressed: trigger = &t.pressedTrigger; break;
        case SelectionState::Selected: trigger = &t.selectedTrigger; break;
        case SelectionState::Disabled: trigger = &t.disabledTrigger; break;
    }
    // Only the newest state's trigger stays set, so a quick press and release can't replay a stale one.
    for (const std::string* name : {&t.normalTrigger, &t.highlightedTrigger, &t.pressedTrigger, &t.selectedTrigger, &t.disabledTrigger})
        if (!name->empty()) animator->ResetTrigger(*name);
    // A state with an empty trigger name sends nothing, but the other states' triggers have been
    // reset by then.
    if (!trigger->empty()) animator->SetTrigger(*trigger);
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

Toggle::~Toggle() {
    if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

// The flag changes before anyone is told. With A on, switching B on sets B, turns A off (A's
// listeners hear false), then B's listeners hear true. The early return means setting the same
// value raises no event.
void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    if (on && group_) group_->NotifyToggleOn(this);
    onValueChanged.Invoke(isOn_);
}

// The old group is left first, and null just leaves it. A toggle that joins while on switches the
// other members off, so the last one to join while on wins. Joining the same group again moves the
// toggle to the end of its order.
void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* g = group_.get()) g->Unregister(this);
    group_ = Ref<ToggleGroup>(group);
    if (group) {
        group->Register(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // allowSwitchOff limits clicks only; SetIsOn(false) called from code can still leave the group
    // with none on.
    if (isOn_ && group_ && !group_->allowSwitchOff) return;  // the one that is on stays on
    SetIsOn(!isOn_);
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    // This doesn't recurse: SetIsOn(false) never notifies the group.
    for (auto& r : toggles_)
        if (Toggle* t = r.get(); t && t != toggle && t->isOn()) t->SetIsOn(false);
}

void ToggleGroup::Register(Toggle* t) {
    for (auto& r : toggles_)
        if (r.get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    // Entries whose toggle is gone are dropped in the same pass.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return r.raw() == t || !r; });
}

bool ToggleGroup::AnyTogglesOn() const {
    for (auto& r : toggles_)
        if (Toggle* t = r.get(); t && t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (Toggle* t = r.get()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    // Runs over the copy toggles() returns, so a listener that moves a toggle to another group
    // doesn't disturb the loop.
    for (Toggle* t : toggles()) t->SetIsOn(false);
}

// ---- EventSystem ----

namespace {

// False when a rect mask above the graphic cuts the point away (a cell scrolled out of its viewport).
bool InsideMasks(const Graphic& g, Vector2 point) {
    // The walk starts at the graphic's own object, so a mask there cuts it too, and every enabled
    // mask up to the root must contain the point. With a viewport spanning 460 to 1460 in height,
    // a button from 160 to 460 isn't hit at 400.
    for (Transform* t = g.transform(); t; t = t->parent()) {
        auto* mask = t->gameObject()->GetComponent<RectMask2D>();
        if (!mask || !mask->isActiveAndEnabled()) continue;
        if (RectTransform* rt = mask->rectTransform(); rt && !rt->worldRect().Contains(point)) return false;
    }
    return true;
}

// The canvas a graphic is drawn with: the nearest one above it that sorts on its own (or the root canvas).
Canvas* DrawingCanvas(const Graphic& g) {
    // If no canvas on the way up qualifies, this ends as the highest one passed, or null when
    // there is none.
    Canvas* found = nullptr;
    for (Transform* t = g.transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) {
            found = c;
            if (c->overrideSorting || c->isRootCanvas()) return c;
        }
    return found;
}

// True when `a` comes before `b` in a pre-order walk of the hierarchy (parents before their children, siblings
// in order, separate trees by their roots' creation).
bool PreOrderBefore(Transform* a, Transform* b) {
    if (a == b) return false;
    std::vector<Transform*> pathA, pathB;
    for (Transform* t = a; t; t = t->parent()) pathA.push_back(t);
    for (Transform* t = b; t; t = t->parent()) pathB.push_back(t);
    // The paths run from node to root, so reading them backwards starts at the root. The loop
    // below stops at the last shared ancestor, and the children right under it decide: for
    // root/A/x and root/B, A's and B's sibling indices are compared.
    auto ia = pathA.rbegin(), ib = pathB.rbegin();
    if (*ia != *ib) return (*ia)->GetInstanceID() < (*ib)->GetInstanceID();
    while (ia + 1 != pathA.rend() && ib + 1 != pathB.rend() && *(ia + 1) == *(ib + 1)) ++ia, ++ib;
    if (ia + 1 == pathA.rend()) return true;   // a holds b
    if (ib + 1 == pathB.rend()) return false;  // b holds a
    return (*(ia + 1))->GetSiblingIndex() < (*(ib + 1))->GetSiblingIndex();
}

// True when `a` is drawn over `b`, in the order the UI is drawn: canvases by their sorting order, then in
// hierarchy order; inside a canvas later objects over earlier ones.
bool DrawnOver(const RaycastResult& a, const RaycastResult& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    Canvas* ca = DrawingCanvas(*a.graphic);
    Canvas* cb = DrawingCanvas(*b.graphic);
    if (ca != cb && ca && cb) {
        Canvas* ra = ca->rootCanvas();
        Canvas* rb = cb->rootCanvas();
        if (ra != rb) return ra->GetInstanceID() > rb->GetInstanceID();
        // The canvases are compared, not the graphics, so depth inside a canvas doesn't count. At
        // equal sorting order a nested canvas that sorts on its own beats all graphics drawn with
        // its parent canvas, even later siblings. The arguments are swapped because what comes
        // later is drawn over.
        return PreOrderBefore(cb->transform(), ca->transform());
    }
    return PreOrderBefore(b.graphic->transform(), a.graphic->transform());
}

}  // namespace

void EventSystem::OnEnable() { current_ = Ref<EventSystem>(this); }

void EventSystem::OnDisable() {
    // Another system may have become current since; disabling this one must not clear it.
    if (current_.get() == this) current_.reset();
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* old = selected_.get();
    if (old == go) return;
    // Runs while selected_ still holds the old object, so a handler that asks sees the new
    // selection only from OnSelect on.
    ExecuteEvent<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    selected_ = Ref<GameObject>(go);
    ExecuteEvent<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<RaycastResult> hits;
    if (!gameObject()) return hits;
    for (Canvas* canvas : gameObject()->world().FindObjectsOfType<Canvas>()) {
        // A switched-off canvas draws nothing and takes no taps.
        if (!canvas->isActiveAndEnabled()) continue;
        for (Graphic* g : GraphicRegistry::GetRaycastableGraphicsForCanvas(canvas)) {
            // A graphic counts only under the canvas it names as its own, so one listed under two
            // canvases gives a single hit.
            if (g->canvas() != canvas || !g->Raycast(screenPoint) || !InsideMasks(*g, screenPoint)) continue;
            Canvas* drawing = DrawingCanvas(*g);
            // The order comes from the canvas that sorts the graphic; a nested canvas without
            // overrideSorting has its own sortingOrder ignored. Depth is filled in after the sort.
            hits.push_back({g, g->gameObject(), drawing ? drawing->sortingOrder : canvas->sortingOrder, 0});
        }
    }
    // What is drawn on top takes the press: the same order the drawing uses, across canvases too.
    std::stable_sort(hits.begin(), hits.end(), DrawnOver);
    // Three hits get depths 3, 2 and 1, the topmost the highest.
    for (std::size_t i = 0; i < hits.size(); ++i) hits[i].depth = static_cast<int>(hits.size() - i);
    return hits;
}

std::optional<Vector2> EventSystem::PressPointOf(GameObject& target) const {
    if (!inputEnabled_ || !isActiveAndEnabled() || !target.activeInHierarchy()) return std::nullopt;
    auto* rect = dynamic_cast<RectTransform*>(target.transform());
    if (!rect) return std::nullopt;
    const Rect r = rect->worldRect();
    // The centre, then points towards the corners: a badge over the middle leaves the rest pressable.
    for (Vector2 share : {Vector2{0.5f, 0.5f}, Vector2{0.3f, 0.5f}, Vector2{0.7f, 0.5f}, Vector2{0.5f, 0.3f}, Vector2{0.5f, 0.7f}}) {
        // For a rectangle at x 100 and 200 wide, the shares 0.5, 0.3 and 0.7 give x 200, 160 and
        // 240. Points off the screen are skipped.
        const Vector2 at{r.x + r.width * share.x, r.y + r.height * share.y};
        if (!Rect{0.f, 0.f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}.Contains(at)) continue;
        const auto hits = RaycastAll(at);
        // Only the topmost hit counts: the target qualifies when a click there would resolve to
        // it, not when it merely lies somewhere below.
        if (!hits.empty() && GetEventHandler<IPointerClickHandler>(hits.front().gameObject) == &target) return at;
    }
    return std::nullopt;
}

bool EventSystem::Tap(Vector2 screenPoint) {
    if (!inputEnabled_) return false;
    auto hits = RaycastAll(screenPoint);
    if (hits.empty()) return false;
    PointerEventData data;
    data.position = data.pressPosition = screenPoint;
    GameObject* top = hits.front().gameObject;
    GameObject* down = GetEventHandler<IPointerDownHandler>(top);
    ExecuteEvent<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Looked up after the down handlers ran, and separately, so the click may go to another object
    // than the press. The release goes to whichever object got the press, so a control doesn't
    // stay pressed.
    GameObject* click = GetEventHandler<IPointerClickHandler>(top);
    data.pointerPress = Ref<GameObject>(click);
    ExecuteEvent<IPointerUpHandler>(down, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    ExecuteEvent<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    // True means something was hit, even if no handler took the tap.
    return true;
}

}  // namespace engine::ui
