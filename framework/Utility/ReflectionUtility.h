#pragma once
// Fast member access through the accessor caches, filtering members by their marks, and reading a member's
// value with a type check.
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "framework/Utility/ReflectionAccessors.h"

namespace ZelkorGames {

// Any member of a registered type: a field or property, a method or an event.
using AnyMember = std::variant<const engine::reflect::MemberInfo*, const engine::reflect::MethodInfo*,
                               const engine::reflect::EventInfo*>;

struct GetValueResult {
    bool hasValue = false;
    engine::reflect::Value value;  // none when the member holds none or no value of the asked type
};

class ReflectionUtility {
public:
    static engine::reflect::Value FastInvoke(const engine::reflect::MethodInfo& method,
                                             const engine::reflect::Instance& instance,
                                             const std::vector<engine::reflect::Value>& parameters);
    // A property through the property accessor cache, a field through the field accessor cache; `cache` has
    // no effect.
    static engine::reflect::Value FastGetValue(const engine::reflect::MemberInfo& member,
                                               const engine::reflect::Instance& instance, bool cache = true);
    // A property through its cached accessor; a field is written directly.
    static void FastSetValue(const engine::reflect::MemberInfo& member, const engine::reflect::Instance& instance,
                             const engine::reflect::Value& value);

    // The value kind of a field or property; NotImplementedError for a method or an event.
    static engine::reflect::ValueKind GetMemberInfoType(const AnyMember& member);

    // The elements that carry a mark of type Attribute (or of a type derived from it), in order. Elements are
    // members (any of AnyMember's kinds, or AnyMember itself) or types.
    template <class Attribute, class T>
    static std::vector<T> FilterWithAttribute(const std::vector<T>& target) {
        std::vector<T> out;
        for (const T& element : target)
            for (const auto& mark : AttributesOf(element))
                if (dynamic_cast<const Attribute*>(mark.get())) {
                    out.push_back(element);
                    break;
                }
        return out;
    }

    // Reads a field or property of `forObject` directly. A value of none has a value (none); a value of
    // another type than T has none, and so has a member that is neither a field nor a property.
    template <class T>
    static GetValueResult TryGetValue(const AnyMember& member, const engine::reflect::Instance& forObject) {
        GetValueResult result;
        engine::reflect::Value v;
        if (!ReadMember(member, forObject, v)) return result;
        if (IsNone(v)) {
            result.hasValue = true;
        } else if (Holds<T>(v)) {
            result.hasValue = true;
            result.value = std::move(v);
        }
        return result;
    }
    // The same, with the value stored as a T (a default T for none). Returns hasValue.
    template <class T>
    static bool TryGetValue(const AnyMember& member, const engine::reflect::Instance& forObject, T& value) {
        GetValueResult r = TryGetValue<T>(member, forObject);
        if (r.hasValue) value = As<T>(r.value);
        return r.hasValue;
    }
    // NotImplementedError when there is no value of type T.
    template <class T>
    static T GetValue(const AnyMember& member, const engine::reflect::Instance& forObject) {
        GetValueResult r = TryGetValue<T>(member, forObject);
        if (!r.hasValue) throw NotImplementedError("The member holds no value of the asked type");
        return As<T>(r.value);
    }

private:
    static const engine::reflect::Attributes& AttributesOf(const engine::reflect::MemberInfo* m) { return m->attributes; }
    static const engine::reflect::Attributes& AttributesOf(const engine::reflect::MethodInfo* m) { return m->attributes; }
    static const engine::reflect::Attributes& AttributesOf(const engine::reflect::EventInfo* e) { return e->attributes; }
    static const engine::reflect::Attributes& AttributesOf(const engine::reflect::TypeInfo* t) { return t->attributes(); }
    static const engine::reflect::Attributes& AttributesOf(const AnyMember& m) {
        return std::visit([](auto* p) -> const engine::reflect::Attributes& { return AttributesOf(p); }, m);
    }

    // False for members that are neither fields nor properties.
    static bool ReadMember(const AnyMember& member, const engine::reflect::Instance& forObject,
                           engine::reflect::Value& out);
    static bool IsNone(const engine::reflect::Value& v) {
        if (std::holds_alternative<std::monostate>(v)) return true;
        if (auto* r = std::get_if<engine::reflect::ObjectRef>(&v)) return !r->get();
        return false;
    }

    template <class T>
    static bool Holds(const engine::reflect::Value& v) {
        using engine::reflect::ValueTraits;
        if constexpr (std::is_same_v<T, engine::reflect::Value>) {
            return true;
        } else if constexpr (std::is_pointer_v<T>) {
            auto* r = std::get_if<engine::reflect::ObjectRef>(&v);
            return r && engine::reflect::ObjectAs<std::remove_pointer_t<T>>(*r) != nullptr;
        } else if constexpr (std::is_enum_v<T>) {
            auto* e = std::get_if<engine::reflect::EnumValue>(&v);
            const engine::reflect::TypeInfo* t = engine::reflect::TypeRegistry::Global().Find<T>();
            return e && t && e->typeName == t->fullName();
        } else {
            return engine::reflect::KindOf(v) == ValueTraits<T>::kind;
        }
    }
    template <class T>
    static T As(const engine::reflect::Value& v) {
        if constexpr (std::is_same_v<T, engine::reflect::Value>) {
            return v;
        } else {
            if (IsNone(v)) return T{};
            return engine::reflect::ValueTraits<T>::From(v);
        }
    }
};

}  // namespace ZelkorGames
