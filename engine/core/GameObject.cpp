/*
 * Keeps components, objects and the transform tree consistent with one another and reports changes
 * to the World. An edit of the hierarchy changes links or flags first, then RefreshHierarchy
 * recomputes the cached scene and active flag downwards, and PropagateActive finally compares the
 * result with the state saved before the edit. World-space values are not stored but worked out
 * through the parent chain on each request. Parent and child links are raw pointers, so both ends
 * have to be updated together.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// ---- Component ----

void ComponentClass::Add(const Cast& cast) {
    // Growing before placing leaves free slots, which is what ends the probing in Find and Place.
    // With 8 slots the fifth entry gives (4 + 1) * 2 = 10 > 8, so the table grows to 16.
    if ((used_ + 1) * 2 > casts_.size()) {
        std::vector<Cast> old = std::move(casts_);
        casts_.assign(old.empty() ? 8 : old.size() * 2, Cast{});
        used_ = 0;
        // An entry's slot depends on the mask, so the old ones are placed anew; Place counts them
        // again from zero.
        for (const Cast& c : old)
            if (c.to) Place(c);
    }
    Place(cast);
}

// Needs a non-null type that is not in the table yet, and a free slot; duplicates are not looked
// for. The mask works only because the size is a power of two.
void ComponentClass::Place(const Cast& cast) {
    const std::size_t mask = casts_.size() - 1;
    std::size_t i = Slot(cast.to) & mask;
    while (casts_[i].to) i = (i + 1) & mask;
    casts_[i] = cast;
    ++used_;
}

// Only the enabled flag is carried over. Owner, order, life-cycle flags and class entry start at
// their defaults, so a copy begins unattached and not yet awoken.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }


// The flag is stored even when the object is unattached or inactive; only the hooks are skipped
// then. enabledCalled_ keeps OnEnable and OnDisable paired, so neither runs twice in a row.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!gameObject_ || !gameObject_->InLiveScene() || !gameObject_->activeInHierarchy()) return;
    if (enabled && !enabledCalled_ && !destroying_) {
        gameObject_->world().SetEnabledCalled(this, true);
        World::Guard(this, "OnEnable", [this] { OnEnable(); });
    } else if (!enabled && enabledCalled_) {
        gameObject_->world().SetEnabledCalled(this, false);
        World::Guard(this, "OnDisable", [this] { OnDisable(); });
    }
}

std::shared_ptr<RoutineHandle> Component::StartRoutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !IsAlive()) {
        Log::Warning("Coroutine couldn't be started because the game object '" + (gameObject_ ? gameObject_->name() : name()) +
                     "' is inactive!");
        return nullptr;
    }
    return gameObject_->world().HostRoutine(this, std::move(routine));
}

void Component::StopRoutine(const std::shared_ptr<RoutineHandle>& handle) {
    if (handle && gameObject_) gameObject_->world().StopHostedRoutine(handle);
}

void Component::StopAllRoutines() {
    if (gameObject_) gameObject_->world().StopRoutinesOf(this);
}

// ---- Transform ----

Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_),
      localEuler_(other.localEuler_) {}

// Cuts the links at both ends so that no relative keeps a dangling pointer. Children are not
// destroyed; they are left as roots.
Transform::~Transform() {
    if (parent_) std::erase(parent_->children_, this);
    for (Transform* c : children_) c->parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this)))
        throw std::logic_error("Cannot parent a transform to itself or to one of its children");
    GameObject* go = gameObject();
    bool wasActive = go ? go->activeInHierarchy() : false;
    // The world pose has to be read before relinking, since afterwards the same calls would go
    // through the new parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    Scene* oldScene = go ? go->scene() : nullptr;
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    // A detached object stays in the scene it was in.
    else if (go) go->scene_ = oldScene;
    if (go) go->RefreshHierarchy();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Local scale is world scale over the parent's: 6 under a parent of 2 becomes 3. Where the
        // parent's scale is 0 the world value is kept instead of dividing.
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::One();
        auto div = [](float a, float b) { return b != 0.f ? a / b : a; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    Changed();
    OnTransformParentChanged();
    // Comes last, so the world hears of an activity change only once links, flags and pose are
    // settled.
    if (go) go->PropagateActive(wasActive);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Removal comes before the clamp, so the index counts positions among the other siblings. With
    // three children SetAsLastSibling passes 3, which is clamped to 2, the end of the remaining
    // two.
    std::erase(s, this);
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    Changed();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size()) : 0); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Follows one child name per '/' part and takes the first match at each level, without going back
// to try a later sibling of the same name. An empty path yields this transform, and "a/" yields
// the same as "a".
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->gameObject() && c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

// Scales, rotates, then translates, and hands the result up to the parent. At position x = 10 with
// scale 2, local x = 2 becomes 14.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse, ancestors first. An axis with scale 0 cannot be inverted and
// gives 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 v = localRotation_.Inverse() * (inParent - localPosition_);
    auto div = [](float a, float b) { return b != 0.f ? a / b : 0.f; };
    return {div(v.x, localScale_.x), div(v.y, localScale_.y), div(v.z, localScale_.z)};
}

void Transform::InverseTransformPoints(Vector3* points, std::size_t n) const {
    if (n == 0) return;
    // world -> local as p -> col[0] p.x + col[1] p.y + col[2] p.z + offset, built from the root down.
    Vector3 col[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    Vector3 offset{};
    std::vector<const Transform*> chain;
    for (const Transform* t = this; t; t = t->parent_) chain.push_back(t);
    auto div = [](float a, float b) { return b != 0.f ? a / b : 0.f; };
    // The chain was gathered from this transform upwards, so it is walked backwards to undo the
    // root's map first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Transform& t = **it;
        const Quaternion inverse = t.localRotation_.Inverse();
        Vector3 level[3];
        for (int j = 0; j < 3; ++j) {
            const Vector3 r = inverse * (j == 0 ? Vector3::Right() : j == 1 ? Vector3::Up() : Vector3::Forward());
            level[j] = {div(r.x, t.localScale_.x), div(r.y, t.localScale_.y), div(r.z, t.localScale_.z)};
        }
        auto apply = [&level](Vector3 v) { return level[0] * v.x + level[1] * v.y + level[2] * v.z; };
        // The offset is a point and so has the translation removed, while the columns are
        // directions and do not. For a root at x = 10 with scale 2, the offset becomes -5 and the
        // x column 0.5, so world x = 14 maps to 7 - 5 = 2.
        offset = apply(offset - t.localPosition_);
        for (Vector3& c : col) c = apply(c);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 p = points[i];
        points[i] = col[0] * p.x + col[1] * p.y + col[2] * p.z + offset;
    }
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Changed();
}

void Transform::SetRotation(Quaternion world) {
    // rotation() multiplies the parent's on the left, so its inverse has to go on the left too.
    localRotation_ = parent_ ? parent_->rotation().Inverse() * world : world;
    Changed();
}

// ---- GameObject ----

GameObject::GameObject(World& world, std::string name) : world_(&world), serial_(world.NextObjectSerial()) {
    SetName(std::move(name));
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    t->order_ = serial_ << 24;
    components_.push_back(std::move(t));
    ComponentsChanged();
    world_->ComponentAdded(transform_);
}

GameObject::~GameObject() {
    // Children are owned by the world; only the links are cut here.
    for (auto& c : components_) {
        // Each component is marked and taken off the world's lists while it still exists; the
        // vector frees them only after this body.
        c->MarkDestroyed();
        world_->ComponentRemoved(c.get());
    }
}

bool GameObject::InLiveScene() const { return treeScene_ && treeScene_->isLoaded && !destroyed_; }

// An object's flags are set before its children are visited, because they read them from it. Below
// a parent, the object's own scene_ is ignored in favour of the parent's cached scene.
void GameObject::RefreshHierarchy() {
    const Transform* p = transform_->parent_;
    const GameObject* above = p ? p->gameObject() : nullptr;
    treeScene_ = above ? above->treeScene_ : scene_;
    activeInHierarchy_ = activeSelf_ && (!above || above->activeInHierarchy_);
    for (Transform* child : transform_->children_)
        if (GameObject* go = child->gameObject()) go->RefreshHierarchy();
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    // The serial fills the high bits and the component's place the low 24. For serial 1 the
    // transform has 16777216 and the first attached component 16777217.
    c->order_ = (serial_ << 24) | nextComponent_++;
    components_.push_back(std::move(component));
    // Answers of "none" are kept as well, so without this GetComponent could go on missing the new
    // component.
    ComponentsChanged();
    world_->ComponentAdded(c);
    if (InLiveScene() && activeInHierarchy()) world_->Awaken(c);
    return c;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    RefreshHierarchy();
    PropagateActive(was);
}

// Under an inactive parent, SetActive(true) leaves both states false, and nothing is reported.
void GameObject::PropagateActive(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive || !InLiveScene()) return;
    world_->ActiveChanged(this, now);
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
    Transform* old = transform_;
    Transform* parent = old->parent_;
    int index = old->GetSiblingIndex();
    t->gameObject_ = this;
    t->localPosition_ = old->localPosition_;
    t->localRotation_ = old->localRotation_;
    t->localScale_ = old->localScale_;
    t->localEuler_ = old->localEuler_;
    t->children_ = std::move(old->children_);
    // A moved-from vector has no promised content, and anything left in it would have its parent
    // link nulled by the old transform's destructor.
    old->children_.clear();
    for (Transform* c : t->children_) c->parent_ = t.get();
    if (parent) {
        std::erase(parent->children_, old);
        old->parent_ = nullptr;
        t->parent_ = parent;
        parent->children_.insert(parent->children_.begin() + std::min<std::size_t>(index, parent->children_.size()), t.get());
    }
    transform_ = t.get();
    // Kept because t is emptied when the component list takes it over.
    Transform* added = t.get();
    added->order_ = serial_ << 24;
    for (auto& c : components_)
        if (c.get() == old) {
            // The old transform is taken off the world's lists before the assignment below
            // destroys it. The new one takes over its place in the list.
            c->MarkDestroyed();
            world_->ComponentRemoved(old);
            c = std::move(t);
            break;
        }
    ComponentsChanged();  // a kept answer may be the old transform
    world_->ComponentAdded(added);
}

}  // namespace engine
