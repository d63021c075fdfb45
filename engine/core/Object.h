#pragma once
// Base of everything the engine owns and hands out by reference: scene objects, components and data assets.
// Each object has an instance id and a life token; Ref<T> holds the token weakly, so it turns false the moment
// its object is destroyed.
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Injector;

class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object& other);
    virtual ~Object();

    int GetInstanceID() const { return instanceId_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // False once the object has been destroyed (its memory may live on until the end of the frame).
    bool IsAlive() const { return alive_ != nullptr; }
    std::weak_ptr<void> LifeToken() const { return alive_; }

    // Classes list their injectable members here (fields first, then properties).
    virtual void VisitInjections(Injector&) {}

protected:
    friend class World;
    friend class GameObject;
    void MarkDestroyed() { alive_.reset(); }

private:
    int instanceId_;
    std::string name_;
    std::shared_ptr<int> alive_;
};

// A weak handle: false once its object is gone. Compare with == like the object it points at.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object) token_ = object->LifeToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    // The raw pointer even when the object is gone: only for identity (sets, logs), never to dereference.
    T* raw() const { return ptr_; }
    void reset() { ptr_ = nullptr; token_.reset(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> token_;
};

template <class T>
Ref<T> MakeRef(T* p) {
    return Ref<T>(p);
}

}  // namespace engine
