/*
 * Routes reflective calls, reads and writes either through the accessor caches or straight to a
 * member's own get and set functions. Method calls, property access through the Fast functions and
 * fast field reads fetch a cached accessor first, so they need the matching cache to be set. Fast
 * field writes and the reads behind TryGetValue and GetValue resolve the target object themselves
 * and use no cache.
 */
#include "framework/Utility/ReflectionUtility.h"

namespace ZelkorGames {

using engine::reflect::Instance;
using engine::reflect::MemberInfo;
using engine::reflect::Value;

namespace {

// Passes a set pointer through so that the call can be chained on it; an empty one gives a
// logic_error such as "No field accessor cache is set".
template <class P>
P Need(P p, const char* what) {
    if (!p) throw std::logic_error(std::string("No ") + what + " is set");
    return p;
}

void* Target(const MemberInfo& m, const Instance& instance) {
    return detail::MemberTarget(instance, m.declaringType, m.isStatic, m.name);
}

}  // namespace

Value ReflectionUtility::FastInvoke(const engine::reflect::MethodInfo& method, const Instance& instance,
                                    const std::vector<Value>& parameters) {
    return Need(ReflectorCaches::MethodInvokerCache(), "method invoker cache")->Get(&method)->Invoke(instance, parameters);
}

Value ReflectionUtility::FastGetValue(const MemberInfo& member, const Instance& instance, bool) {
    if (member.kind == MemberInfo::Kind::Property)
        return Need(ReflectorCaches::PropertyAccessorCache(), "property accessor cache")->Get(&member)->GetValue(instance);
    return Need(ReflectorCaches::FieldAccessorCache(), "field accessor cache")->Get(&member)->GetValue(instance);
}

void ReflectionUtility::FastSetValue(const MemberInfo& member, const Instance& instance, const Value& value) {
    if (member.kind == MemberInfo::Kind::Property) {
        Need(ReflectorCaches::PropertyAccessorCache(), "property accessor cache")->Get(&member)->SetValue(instance, value);
        return;
    }
    // The setter signals a misfit by returning false, which would go unnoticed if it were not
    // turned into an exception here.
    if (!member.set(Target(member, instance), value)) throw InvalidCastError("The value does not fit the field " + member.name);
}

engine::reflect::ValueKind ReflectionUtility::GetMemberInfoType(const AnyMember& member) {
    // A null MemberInfo pointer in the variant ends in the same exception as a method or an event.
    if (auto* m = std::get_if<const MemberInfo*>(&member); m && *m) return (*m)->valueKind;
    throw NotImplementedError("Only fields and properties have a value type");
}

bool ReflectionUtility::ReadMember(const AnyMember& member, const Instance& forObject, Value& out) {
    auto* m = std::get_if<const MemberInfo*>(&member);
    if (!m || !*m) return false;
    // A property without a getter has nothing to read.
    if (!(*m)->canRead) return false;
    out = (*m)->get(Target(**m, forObject));
    return true;
}

}  // namespace ZelkorGames
