#pragma once
// Injection by declaration: a class lists its injectable members in VisitInjections(Injector&), fields first,
// then properties. The injector decides each member's value from its declared type; a member for which
// nothing is found keeps its value.
#include <functional>
#include <optional>
#include <typeindex>
#include <typeinfo>
#include <unordered_set>

#include "engine/core/Object.h"

namespace engine {

class Injector {
public:
    virtual ~Injector() = default;

    template <class T>
    void Field(T*& member) {
        if (!Wanted(typeid(T))) return;
        if (T* v = Cast<T>(Resolve(typeid(T), &Matches<T>))) member = v;
    }
    template <class T>
    void Field(Ref<T>& member) {
        if (!Wanted(typeid(T))) return;
        if (T* v = Cast<T>(Resolve(typeid(T), &Matches<T>))) member = Ref<T>(v);
    }
    // A property: set through its setter after every field of the object has been visited.
    template <class T>
    void Property(std::function<void(T*)> setter) {
        if (!Wanted(typeid(T))) return;
        deferred_.push_back([this, setter = std::move(setter)] {
            if (T* v = Cast<T>(Resolve(typeid(T), &Matches<T>))) setter(v);
        });
    }

    // Visits the object's members and then its deferred properties.
    void InjectInto(Object& object) {
        deferred_.clear();
        object.VisitInjections(*this);
        auto run = std::move(deferred_);
        deferred_.clear();
        for (auto& d : run) d();
    }

    // Limits injection to members of these declared types (none: every member).
    void SetTypeFilter(std::optional<std::unordered_set<std::type_index>> filter) { filter_ = std::move(filter); }

protected:
    using Matcher = bool (*)(const Object*);
    // The object for a member of the declared type, or null. `matches` tells whether an object is of that type.
    virtual Object* Resolve(const std::type_info& declared, Matcher matches) = 0;

private:
    template <class T>
    static bool Matches(const Object* o) {
        return dynamic_cast<const T*>(o) != nullptr;
    }
    template <class T>
    static T* Cast(Object* o) {
        return o ? dynamic_cast<T*>(o) : nullptr;
    }
    bool Wanted(const std::type_info& t) const { return !filter_ || filter_->count(std::type_index(t)) != 0; }

    std::optional<std::unordered_set<std::type_index>> filter_;
    std::vector<std::function<void()>> deferred_;
};

}  // namespace engine
