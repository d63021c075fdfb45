#pragma once
// Scene objects: a GameObject holds components and always one Transform; objects live in a World and belong
// to a scene (or to none, as templates do). Destroy is deferred to the end of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
struct Scene;

// What is known of one component class, shared by its components once a world lists them: the answers of
// the casts asked of it, so the same question asked of the same class many times a frame (as UI code asks)
// is a short search after its first time. The world keeps its own bookkeeping beside it.
struct ComponentClass {
    struct Cast {
        const std::type_info* to = nullptr;  // none: a free slot
        std::ptrdiff_t offset = 0;           // from the component part to the class as that type
        bool is = false;
    };
    const Cast* Find(const std::type_info* to) const {
        if (casts_.empty()) return nullptr;
        const std::size_t mask = casts_.size() - 1;
        for (std::size_t i = Slot(to) & mask;; i = (i + 1) & mask) {
            if (casts_[i].to == to) return &casts_[i];
            if (!casts_[i].to) return nullptr;
        }
    }
    void Add(const Cast& cast);

private:
    static std::size_t Slot(const std::type_info* to) { return reinterpret_cast<std::uintptr_t>(to) >> 4; }
    void Place(const Cast& cast);
    // Open addressing on the asked type's address: a power of two of slots, at most half of them used.
    std::vector<Cast> casts_;
    std::size_t used_ = 0;
};

// A routine started on a component. It is an IWait: another routine can wait until it ends.
class RoutineHandle : public IWait {
public:
    bool IsRunning() const { return running_; }
    bool KeepWaiting() override { return running_; }

private:
    friend class World;
    bool running_ = true;
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component&);
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    // Whether this component takes part in the frame (a disabled one gets no Update).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults of the three frame hooks note that they ran, so the frame stops calling a hook that the
    // class leaves empty. An override never calls them.
    virtual void Update() { defaultHooks_ |= kDefaultUpdate; }
    virtual void LateUpdate() { defaultHooks_ |= kDefaultLateUpdate; }
    // The immediate-mode drawing pass, once a frame after LateUpdate.
    virtual void OnGUI() { defaultHooks_ |= kDefaultOnGUI; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    // True when the app goes to the background, false when it returns.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // A copy of this component for Instantiate; null when the component cannot be copied.
    virtual std::unique_ptr<Component> CloneComponent() const { return nullptr; }
    // Field values from a scene description or template; fields not present keep their values.
    virtual void Configure(const nlohmann::json& /*fields*/) {}

    // Starts a routine hosted on this component: its first step runs at once, the rest once per frame after
    // Update. It stops when the object is deactivated or destroyed. Null when the object is inactive.
    std::shared_ptr<RoutineHandle> StartRoutine(Routine routine);
    void StopRoutine(const std::shared_ptr<RoutineHandle>& handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

    // The component as a T, or null: dynamic_cast's answer, kept per class while the component is listed.
    template <class T>
    T* As() {
        if constexpr (std::is_base_of_v<T, Component>) {
            return this;
        } else {
            if (!kind_) return dynamic_cast<T*>(this);
            const std::type_info* to = &typeid(T);
            if (const ComponentClass::Cast* c = kind_->Find(to))
                return c->is ? reinterpret_cast<T*>(reinterpret_cast<char*>(this) + c->offset) : nullptr;
            T* as = dynamic_cast<T*>(this);
            kind_->Add({to, as ? reinterpret_cast<char*>(as) - reinterpret_cast<char*>(this) : 0, as != nullptr});
            return as;
        }
    }
    template <class T>
    const T* As() const {
        return const_cast<Component*>(this)->As<T>();
    }

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    // Creation order in the world: the object's serial, then the component's place on it (the transform 0).
    std::uint64_t order_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool destroying_ = false;
    static constexpr std::uint8_t kDefaultUpdate = 1, kDefaultLateUpdate = 2, kDefaultOnGUI = 4, kAllDefault = 7;
    std::uint8_t defaultHooks_ = 0;  // the frame hooks seen to be the defaults
    // The world's entry for this component's class, set while the world lists the component.
    ComponentClass* kind_ = nullptr;
};

// Gives a component class its copy for Instantiate through its copy constructor.
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform&);
    ~Transform() override;

    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world pose is kept, else the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform* GetChild(std::size_t index) const { return children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform* other) const;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Changed();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q;
        Changed();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Changed();
    }
    Vector3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vector3 e) {
        localEuler_ = e;
        localRotation_ = Quaternion::Euler(e);
        Changed();
    }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }
    Vector3 lossyScale() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // InverseTransformPoint of each of n points in place, the ancestors' maps composed once for all of them.
    void InverseTransformPoints(Vector3* points, std::size_t n) const;
    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    void Translate(Vector3 delta) { SetPosition(position() + delta); }

    // Bumped by every change of this transform or an ancestor (for caches such as layout).
    unsigned version() const { return version_; }

protected:
    virtual void OnTransformParentChanged() {}
    void Changed() { ++version_; }

private:
    friend class GameObject;
    friend class World;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_ = Quaternion::Identity();
    Vector3 localScale_ = Vector3::One();
    Vector3 localEuler_{};
    unsigned version_ = 0;
};

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return *world_; }
    Transform* transform() const { return transform_; }
    // The scene of the root of this object's hierarchy; null for templates and objects of no scene.
    Scene* scene() const { return treeScene_; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    Component* AttachComponent(std::unique_ptr<Component> component);

    // The first live component that is a T. The answer is kept per type until the object's components change
    // (or the kept one dies), since UI code asks the same objects the same questions many times a frame.
    template <class T>
    T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        Lookup* kept = nullptr;
        for (Lookup& l : lookups_)
            if (l.type == type) {
                if (!l.owner || l.owner->IsAlive()) return static_cast<T*>(l.found);
                kept = &l;
                break;
            }
        T* found = nullptr;
        Component* owner = nullptr;
        for (auto& c : components_)
            if (auto* t = c->As<T>(); t && c->IsAlive()) {
                found = t;
                owner = c.get();
                break;
            }
        if (!kept) kept = &lookups_.emplace_back();
        *kept = {type, owner, found};
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = c->As<T>(); t && c->IsAlive()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool activeSelf() const { return activeSelf_; }
    // In a loaded scene and not destroyed: only such objects get life-cycle calls (templates never do).
    bool InLiveScene() const;
    bool IsTemplate() const { return scene() == nullptr; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // Replaces the plain Transform with a subclass (for UI objects); keeps parent, children and pose.
    template <class T>
    T* UseTransform() {
        auto t = std::make_unique<T>();
        T* raw = t.get();
        ReplaceTransform(std::move(t));
        return raw;
    }

private:
    friend class World;
    friend class Transform;
    void ReplaceTransform(std::unique_ptr<Transform> t);
    void PropagateActive(bool wasActive);
    // GetComponentsInChildren's walk, into one list (this object's components, then each child's in turn).
    template <class T>
    void AddComponentsInChildren(bool includeInactive, std::vector<T*>& out) const;
    // Recomputes the cached scene of the root and the active-in-hierarchy flag of this object and everything
    // below it; called on every change of parent, active flag or root scene, so the per-frame queries read
    // flags instead of walking to the root.
    void RefreshHierarchy();

    World* world_;
    std::uint64_t serial_;
    std::size_t slot_ = 0;  // place in the world's list of objects
    std::uint64_t nextComponent_ = 1;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    // GetComponent's answers by type: the component found (none for none) and the pointer as that type.
    struct Lookup {
        const std::type_info* type = nullptr;
        Component* owner = nullptr;
        void* found = nullptr;
    };
    mutable std::vector<Lookup> lookups_;
    void ComponentsChanged() { lookups_.clear(); }
    Scene* scene_ = nullptr;
    Scene* treeScene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    std::string tag_ = "Untagged";
    int layer_ = 0;
};

// Asked several times a frame for every live component, so inline.
inline bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* c = GetComponent<T>()) return c;
    for (Transform* child : transform_->children())
        if (auto* c = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    AddComponentsInChildren(includeInactive, out);
    return out;
}

template <class T>
void GameObject::AddComponentsInChildren(bool includeInactive, std::vector<T*>& out) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
        if (auto* t = c->As<T>(); t && c->IsAlive()) out.push_back(t);
    for (Transform* child : transform_->children()) child->gameObject()->AddComponentsInChildren(includeInactive, out);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
