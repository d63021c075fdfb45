#pragma once
// Run-time reflection: types register by full name their members (read and written through Value), their
// parameterless events, their methods, a factory and their base type; enums register their members. Code that
// only knows names (stored overrides, event bindings, templates) finds everything here.
//
// Instances are addressed as (pointer, type): the pointer is to the object as the named type sees it. A member
// inherited from a base is reached through the base's up-cast, so multiple inheritance works.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/reflect/Attribute.h"
#include "engine/reflect/Value.h"

namespace engine::reflect {

class TypeInfo;

// A call that removes an event listener; empty when there is nothing to remove.
using Unsubscribe = std::function<void()>;

struct MemberInfo {
    enum class Kind { Field, Property };
    std::string name;
    Kind kind = Kind::Field;
    bool isStatic = false;
    ValueKind valueKind = ValueKind::None;
    std::string enumType;  // for enum members: the enum's full name
    std::function<Value(void*)> get;
    // False when the value does not fit the member.
    std::function<bool(void*, const Value&)> set;
    // A property without a getter reads as none, one without a setter refuses every value.
    bool canRead = true;
    bool canWrite = true;
    const TypeInfo* declaringType = nullptr;
    Attributes attributes;
};

struct EventInfo {
    std::string name;
    int parameterCount = 0;
    // Adds a listener; only events without parameters can take one (others give an empty Unsubscribe).
    std::function<Unsubscribe(void*, std::function<void()>)> subscribe;
    const TypeInfo* declaringType = nullptr;
    Attributes attributes;
};

struct MethodInfo {
    std::string name;
    std::vector<ValueKind> parameters;
    std::function<void(void*, const std::vector<Value>&)> invoke;
    // The same call with its result (none for methods that return nothing).
    std::function<Value(void*, const std::vector<Value>&)> call;
    ValueKind returnKind = ValueKind::None;
    bool isStatic = false;
    const TypeInfo* declaringType = nullptr;
    Attributes attributes;
};

struct EnumInfo {
    bool flags = false;
    std::vector<std::pair<std::string, std::int64_t>> members;
    // The member name of a value, or empty.
    std::string NameOf(std::int64_t value) const;
    // Case-sensitive; nullopt when no member has that name.
    std::optional<std::int64_t> ValueOf(std::string_view name) const;
};

struct Instance {
    void* ptr = nullptr;
    const TypeInfo* type = nullptr;
    explicit operator bool() const { return ptr && type; }
};

class TypeInfo {
public:
    const std::string& fullName() const { return fullName_; }
    // The name after the last "::".
    std::string_view shortName() const;
    std::type_index typeIndex() const { return index_; }
    const TypeInfo* base() const { return base_; }
    bool IsEnum() const { return enum_ != nullptr; }
    const EnumInfo* enumInfo() const { return enum_.get(); }
    bool CanCreate() const { return static_cast<bool>(make_); }
    // The type reads fields that have no member of their own from its raw configuration.
    bool configurable() const { return configurable_; }
    // A new object of this type, shared; null when the type has no factory.
    std::shared_ptr<void> Create() const { return make_ ? std::shared_ptr<void>(make_(), destroy_) : nullptr; }
    // A new object the caller owns and deletes through a base with a virtual destructor; null without factory.
    void* CreateRaw() const { return make_ ? make_() : nullptr; }

    // True when this type is `other` or derives from it.
    bool IsA(const TypeInfo& other) const;
    // The pointer as `target` (a base of this type) sees it; null when target is no base.
    void* UpCast(void* ptr, const TypeInfo& target) const;

    // Lookups walk the base types; each gives the member and the pointer adjusted to the declaring type.
    std::pair<const MemberInfo*, void*> FindField(void* ptr, std::string_view name) const;
    std::pair<const MemberInfo*, void*> FindProperty(void* ptr, std::string_view name) const;
    std::pair<const EventInfo*, void*> FindEvent(void* ptr, std::string_view name) const;
    // Method names match ignoring letter case.
    std::pair<const MethodInfo*, void*> FindMethod(void* ptr, std::string_view name) const;

    const std::vector<MemberInfo>& members() const { return members_; }
    const std::vector<EventInfo>& events() const { return events_; }
    const std::vector<MethodInfo>& methods() const { return methods_; }
    const Attributes& attributes() const { return attributes_; }

private:
    friend class TypeRegistry;
    template <class T>
    friend class TypeBuilder;
    TypeInfo(std::string fullName, std::type_index index) : fullName_(std::move(fullName)), index_(index) {}

    std::string fullName_;
    std::type_index index_;
    const TypeInfo* base_ = nullptr;
    std::function<void*(void*)> toBase_;
    bool configurable_ = false;
    std::function<void*()> make_;
    std::function<void(void*)> destroy_;
    std::unique_ptr<EnumInfo> enum_;
    std::vector<MemberInfo> members_;
    std::vector<EventInfo> events_;
    std::vector<MethodInfo> methods_;
    Attributes attributes_;
};

// How a C++ type maps to a Value. Specialised for the value types; enums go through the registry.
template <class T, class = void>
struct ValueTraits;

class TypeRegistry;

template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

    template <class B>
    TypeBuilder& Base();
    // Objects are made with `new T()`.
    TypeBuilder& Factory() {
        info_.make_ = []() -> void* { return new T(); };
        info_.destroy_ = [](void* p) { delete static_cast<T*>(p); };
        return *this;
    }
    TypeBuilder& Configurable() {
        info_.configurable_ = true;
        return *this;
    }
    template <class M>
    TypeBuilder& Field(std::string name, M T::*member);
    template <class M>
    TypeBuilder& StaticField(std::string name, M* member);
    // A property through a getter and an optional setter.
    template <class M>
    TypeBuilder& Property(std::string name, std::function<M(T&)> get, std::function<void(T&, M)> set = {});
    // A property of the type itself; either accessor may be missing.
    template <class M>
    TypeBuilder& StaticProperty(std::string name, std::function<M()> get, std::function<void(M)> set = {});
    // An event: `subscribe` adds a parameterless listener and returns its remover.
    TypeBuilder& Event(std::string name, std::function<Unsubscribe(T&, std::function<void()>)> subscribe) {
        EventInfo e;
        e.name = std::move(name);
        e.subscribe = [subscribe](void* p, std::function<void()> f) { return subscribe(*static_cast<T*>(p), std::move(f)); };
        e.declaringType = &info_;
        info_.events_.push_back(std::move(e));
        last_ = Last::Event;
        return *this;
    }
    // An event whose listeners take arguments: recorded but never hooked by name.
    TypeBuilder& EventWithParameters(std::string name, int parameterCount) {
        EventInfo e;
        e.name = std::move(name);
        e.parameterCount = parameterCount;
        e.declaringType = &info_;
        info_.events_.push_back(std::move(e));
        last_ = Last::Event;
        return *this;
    }
    TypeBuilder& Method(std::string name, std::vector<ValueKind> parameters,
                        std::function<void(T&, const std::vector<Value>&)> invoke) {
        MethodInfo m = MakeMethod(std::move(name), std::move(parameters));
        m.invoke = [invoke](void* p, const std::vector<Value>& a) { invoke(*static_cast<T*>(p), a); };
        m.call = [invoke](void* p, const std::vector<Value>& a) {
            invoke(*static_cast<T*>(p), a);
            return Value{};
        };
        return AddMethod(std::move(m));
    }
    // A method with a result of a value type.
    template <class R>
    TypeBuilder& Function(std::string name, std::vector<ValueKind> parameters,
                          std::function<R(T&, const std::vector<Value>&)> fn) {
        MethodInfo m = MakeMethod(std::move(name), std::move(parameters));
        m.invoke = [fn](void* p, const std::vector<Value>& a) { fn(*static_cast<T*>(p), a); };
        m.call = [fn](void* p, const std::vector<Value>& a) { return ValueTraits<R>::To(fn(*static_cast<T*>(p), a)); };
        m.returnKind = ValueTraits<R>::kind;
        return AddMethod(std::move(m));
    }
    // A method of the type itself: the instance pointer is not used.
    TypeBuilder& StaticMethod(std::string name, std::vector<ValueKind> parameters,
                              std::function<void(const std::vector<Value>&)> fn) {
        MethodInfo m = MakeMethod(std::move(name), std::move(parameters));
        m.invoke = [fn](void*, const std::vector<Value>& a) { fn(a); };
        m.call = [fn](void*, const std::vector<Value>& a) {
            fn(a);
            return Value{};
        };
        m.isStatic = true;
        return AddMethod(std::move(m));
    }
    // Marks the type itself.
    TypeBuilder& Marked(std::shared_ptr<const Attribute> attribute) {
        info_.attributes_.push_back(std::move(attribute));
        return *this;
    }
    // Marks the field, property, event or method registered last (the type when there is none yet).
    TypeBuilder& With(std::shared_ptr<const Attribute> attribute) {
        switch (last_) {
            case Last::Member: info_.members_.back().attributes.push_back(std::move(attribute)); break;
            case Last::Event: info_.events_.back().attributes.push_back(std::move(attribute)); break;
            case Last::Method: info_.methods_.back().attributes.push_back(std::move(attribute)); break;
            case Last::None: info_.attributes_.push_back(std::move(attribute)); break;
        }
        return *this;
    }
    const TypeInfo& info() const { return info_; }

private:
    enum class Last { None, Member, Event, Method };
    template <class M>
    MemberInfo MakeMember(std::string name, MemberInfo::Kind kind);
    static MethodInfo MakeMethod(std::string name, std::vector<ValueKind> parameters) {
        MethodInfo m;
        m.name = std::move(name);
        m.parameters = std::move(parameters);
        return m;
    }
    TypeBuilder& AddMember(MemberInfo m) {
        m.declaringType = &info_;
        info_.members_.push_back(std::move(m));
        last_ = Last::Member;
        return *this;
    }
    TypeBuilder& AddMethod(MethodInfo m) {
        m.declaringType = &info_;
        info_.methods_.push_back(std::move(m));
        last_ = Last::Method;
        return *this;
    }

    TypeRegistry& registry_;
    TypeInfo& info_;
    Last last_ = Last::None;
};

class TypeRegistry {
public:
    // The registry of the program. Types register once, before first use (see RegisterOnce).
    static TypeRegistry& Global();

    // Registers (or returns the existing entry of) T under its full name.
    template <class T>
    TypeBuilder<T> Register(std::string fullName) {
        return TypeBuilder<T>(*this, Entry(std::move(fullName), typeid(T)));
    }
    template <class E>
        requires std::is_enum_v<E>
    void RegisterEnum(std::string fullName, std::vector<std::pair<std::string, std::int64_t>> members, bool flags = false) {
        TypeInfo& info = Entry(std::move(fullName), typeid(E));
        info.enum_ = std::make_unique<EnumInfo>(EnumInfo{flags, std::move(members)});
    }

    const TypeInfo* Find(std::string_view fullName) const;
    const TypeInfo* Find(std::type_index index) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }

    // The instance of a polymorphic object under its most-derived registered type (walking nothing: the
    // dynamic type itself must be registered). Invalid when it is not.
    template <class T>
    Instance Of(T* object) const {
        if (!object) return {};
        if constexpr (std::is_polymorphic_v<T>) {
            const TypeInfo* t = Find(std::type_index(typeid(*object)));
            if (!t) t = Find<T>();
            if (!t) return {};
            if (t->typeIndex() == std::type_index(typeid(T))) return {object, t};
            return {dynamic_cast<void*>(object), t};
        } else {
            return {object, Find<T>()};
        }
    }

    std::size_t Count() const { return types_.size(); }

private:
    TypeInfo& Entry(std::string fullName, const std::type_info& type);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byIndex_;
};

// Runs a registration function once, the first time any caller asks (registration is lazy so that static
// initialisation order never matters).
#define ENGINE_REFLECT_ONCE(fn)            \
    do {                                   \
        static const bool done_ = (fn(), true); \
        (void)done_;                       \
    } while (false)

// ---- value traits ----

template <>
struct ValueTraits<bool> {
    static constexpr ValueKind kind = ValueKind::Bool;
    static Value To(bool v) { return v; }
    static bool From(const Value& v) { return std::get<bool>(v); }
};
template <>
struct ValueTraits<std::int32_t> {
    static constexpr ValueKind kind = ValueKind::Int;
    static Value To(std::int32_t v) { return v; }
    static std::int32_t From(const Value& v) { return std::get<std::int32_t>(v); }
};
template <>
struct ValueTraits<float> {
    static constexpr ValueKind kind = ValueKind::Float;
    static Value To(float v) { return v; }
    static float From(const Value& v) { return std::get<float>(v); }
};
template <>
struct ValueTraits<std::string> {
    static constexpr ValueKind kind = ValueKind::String;
    static Value To(const std::string& v) { return v; }
    static std::string From(const Value& v) { return std::get<std::string>(v); }
};
template <>
struct ValueTraits<Vector2> {
    static constexpr ValueKind kind = ValueKind::Vector2;
    static Value To(Vector2 v) { return v; }
    static Vector2 From(const Value& v) { return std::get<Vector2>(v); }
};
template <>
struct ValueTraits<Vector3> {
    static constexpr ValueKind kind = ValueKind::Vector3;
    static Value To(Vector3 v) { return v; }
    static Vector3 From(const Value& v) { return std::get<Vector3>(v); }
};
template <>
struct ValueTraits<Color> {
    static constexpr ValueKind kind = ValueKind::Color;
    static Value To(Color v) { return v; }
    static Color From(const Value& v) { return std::get<Color>(v); }
};
template <class E>
struct ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr ValueKind kind = ValueKind::Enum;
    static Value To(E v) {
        const TypeInfo* t = TypeRegistry::Global().Find<E>();
        return EnumValue{t ? t->fullName() : std::string(), static_cast<std::int64_t>(v)};
    }
    static E From(const Value& v) { return static_cast<E>(std::get<EnumValue>(v).value); }
};
// The token of objects that have no life token of their own.
std::shared_ptr<void> ImmortalToken();

// Pointers to reflected objects: read as a weak reference, written from one (or none).
template <class P>
struct ValueTraits<P*, std::enable_if_t<std::is_class_v<P>>> {
    static constexpr ValueKind kind = ValueKind::Object;
    static Value To(P* p) { return MakeRef(p); }
    static ObjectRef MakeRef(P* p) {
        ObjectRef r;
        if (!p) return r;
        if constexpr (requires { p->LifeToken(); }) r.token = p->LifeToken();
        else r.token = ImmortalToken();  // no life token: never expires
        if constexpr (std::is_polymorphic_v<P>) {
            r.ptr = dynamic_cast<void*>(p);
            r.type = &typeid(*p);
        } else {
            r.ptr = p;
            r.type = &typeid(P);
        }
        return r;
    }
    static P* From(const Value& v);
};

// A weak reference to an object (none for null).
template <class P>
ObjectRef MakeObjectRef(P* p) {
    return ValueTraits<P*>::MakeRef(p);
}

// The object of a reference as a T, or null when it is gone or of another type.
template <class T>
T* ObjectAs(const ObjectRef& ref) {
    void* p = ref.get();
    if (!p || !ref.type) return nullptr;
    const TypeInfo* want = TypeRegistry::Global().Find<T>();
    const TypeInfo* have = TypeRegistry::Global().Find(std::type_index(*ref.type));
    if (!want || !have) return *ref.type == typeid(T) ? static_cast<T*>(p) : nullptr;
    return static_cast<T*>(have->UpCast(p, *want));
}

template <class P>
P* ValueTraits<P*, std::enable_if_t<std::is_class_v<P>>>::From(const Value& v) {
    return ObjectAs<P>(std::get<ObjectRef>(v));
}

// ---- builder templates ----

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo* b = registry_.template Find<B>();
    info_.base_ = b;
    info_.toBase_ = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
    return *this;
}

template <class T>
template <class M>
MemberInfo TypeBuilder<T>::MakeMember(std::string name, MemberInfo::Kind kind) {
    MemberInfo m;
    m.name = std::move(name);
    m.kind = kind;
    m.valueKind = ValueTraits<M>::kind;
    if constexpr (std::is_enum_v<M>) {
        const TypeInfo* e = registry_.template Find<M>();
        if (e) m.enumType = e->fullName();
    }
    return m;
}

namespace detail {
template <class M>
bool Assign(M& target, const Value& v, const std::string& enumType) {
    auto converted = ConvertTo(v, ValueTraits<M>::kind, enumType);
    if (!converted) return false;
    if constexpr (std::is_pointer_v<M>) {
        const ObjectRef& r = std::get<ObjectRef>(*converted);
        M p = ValueTraits<M>::From(*converted);
        if (!p && r.get()) return false;  // an object of another type
        target = p;
    } else {
        target = ValueTraits<M>::From(*converted);
    }
    return true;
}
}  // namespace detail

template <class T>
template <class M>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, M T::*member) {
    MemberInfo m = MakeMember<M>(std::move(name), MemberInfo::Kind::Field);
    m.get = [member](void* p) { return ValueTraits<M>::To(static_cast<T*>(p)->*member); };
    m.set = [member, e = m.enumType](void* p, const Value& v) { return detail::Assign(static_cast<T*>(p)->*member, v, e); };
    return AddMember(std::move(m));
}

template <class T>
template <class M>
TypeBuilder<T>& TypeBuilder<T>::StaticField(std::string name, M* member) {
    MemberInfo m = MakeMember<M>(std::move(name), MemberInfo::Kind::Field);
    m.isStatic = true;
    m.get = [member](void*) { return ValueTraits<M>::To(*member); };
    m.set = [member, e = m.enumType](void*, const Value& v) { return detail::Assign(*member, v, e); };
    return AddMember(std::move(m));
}

template <class T>
template <class M>
TypeBuilder<T>& TypeBuilder<T>::Property(std::string name, std::function<M(T&)> get, std::function<void(T&, M)> set) {
    MemberInfo m = MakeMember<M>(std::move(name), MemberInfo::Kind::Property);
    if (get)
        m.get = [get](void* p) { return ValueTraits<M>::To(get(*static_cast<T*>(p))); };
    else
        m.get = [](void*) { return Value{}; };
    m.canRead = static_cast<bool>(get);
    if (set)
        m.set = [set, e = m.enumType](void* p, const Value& v) {
            M value{};
            if (!detail::Assign(value, v, e)) return false;
            set(*static_cast<T*>(p), value);
            return true;
        };
    else
        m.set = [](void*, const Value&) { return false; };
    m.canWrite = static_cast<bool>(set);
    return AddMember(std::move(m));
}

template <class T>
template <class M>
TypeBuilder<T>& TypeBuilder<T>::StaticProperty(std::string name, std::function<M()> get, std::function<void(M)> set) {
    MemberInfo m = MakeMember<M>(std::move(name), MemberInfo::Kind::Property);
    m.isStatic = true;
    if (get)
        m.get = [get](void*) { return ValueTraits<M>::To(get()); };
    else
        m.get = [](void*) { return Value{}; };
    m.canRead = static_cast<bool>(get);
    if (set)
        m.set = [set, e = m.enumType](void*, const Value& v) {
            M value{};
            if (!detail::Assign(value, v, e)) return false;
            set(value);
            return true;
        };
    else
        m.set = [](void*, const Value&) { return false; };
    m.canWrite = static_cast<bool>(set);
    return AddMember(std::move(m));
}

}  // namespace engine::reflect
