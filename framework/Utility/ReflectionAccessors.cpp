/*
 * Turns the member records of engine::reflect into objects that read, write and call those
 * members. A cache miss asks CacheFactories for the current factory, whose accessor or invoker
 * copies the record; every later use resolves the instance through MemberTarget and then runs the
 * registered function. The factories and caches sit in process-wide atomic shared pointers, so
 * they can be replaced while other threads read them. A new factory affects only keys that a cache
 * does not hold yet.
 */
#include "framework/Utility/ReflectionAccessors.h"

namespace ZelkorGames {

using engine::reflect::Instance;
using engine::reflect::MemberInfo;
using engine::reflect::Value;

void* detail::MemberTarget(const Instance& instance, const engine::reflect::TypeInfo* declaring, bool isStatic,
                           const std::string& member) {
    // Static members are settled first, so they need no instance; without a declaring type the
    // pointer goes through unchanged.
    if (isStatic) return nullptr;
    if (!instance) throw std::invalid_argument("No instance to reach " + member + " on");
    if (!declaring) return instance.ptr;
    void* p = instance.type->UpCast(instance.ptr, *declaring);
    if (!p)
        throw InvalidCastError("An instance of " + instance.type->fullName() + " has no " + declaring->fullName() +
                               "." + member);
    return p;
}

namespace {

using detail::MemberTarget;

std::function<Value(const Instance&)> Getter(const MemberInfo& m) {
    // Copies what it needs out of the record, so the closure does not depend on the record's
    // lifetime.
    return [get = m.get, declaring = m.declaringType, isStatic = m.isStatic, name = m.name](const Instance& i) {
        return get(MemberTarget(i, declaring, isStatic, name));
    };
}

// The set method of a property as a method of one parameter.
engine::reflect::MethodInfo SetMethod(const MemberInfo& p) {
    engine::reflect::MethodInfo m;
    m.name = "set_" + p.name;
    // Declaring the property's kind as the one parameter makes MethodInvoker convert the value
    // before the setter sees it, and guarantees that a[0] exists.
    m.parameters = {p.valueKind};
    m.isStatic = p.isStatic;
    m.declaringType = p.declaringType;
    m.call = [set = p.set, name = p.name](void* target, const std::vector<Value>& a) {
        if (!set(target, a[0])) throw InvalidCastError("The value does not fit the property " + name);
        return Value{};
    };
    // Captures a copy of the call function, not m, which is a local returned by value.
    m.invoke = [call = m.call](void* target, const std::vector<Value>& a) { call(target, a); };
    return m;
}

template <class T>
std::shared_ptr<T> Read(const std::atomic<std::shared_ptr<T>>& holder) {
    // The returned pointer shares ownership, so the object outlives a replacement stored by
    // another thread in the meantime.
    return holder.load();
}

}  // namespace

// ---- accessors ----

MethodInvoker::MethodInvoker(const engine::reflect::MethodInfo& method) : MethodInfo(method) {
    // Captures copies of the record's parts, so calls do not go back to the record.
    m_invoker = [call = method.call, kinds = method.parameters, declaring = method.declaringType,
                 isStatic = method.isStatic, name = method.name](const Instance& instance, const std::vector<Value>& args) {
        std::vector<Value> converted;
        converted.reserve(kinds.size());
        // Runs over the parameters, not the arguments: with two parameters, one argument throws at
        // i = 1, and a third argument is ignored.
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            if (i >= args.size())
                throw std::out_of_range(name + " takes " + std::to_string(kinds.size()) + " arguments, got " +
                                        std::to_string(args.size()));
            auto v = engine::reflect::ConvertTo(args[i], kinds[i]);
            if (!v)
                throw InvalidCastError("Argument " + std::to_string(i) + " of " + name + " is a " +
                                       engine::reflect::KindName(engine::reflect::KindOf(args[i])) + ", not a " +
                                       engine::reflect::KindName(kinds[i]));
            converted.push_back(std::move(*v));
        }
        // Resolved after the arguments, so a bad argument is reported before a missing or wrong
        // instance.
        void* target = MemberTarget(instance, declaring, isStatic, name);
        // A record without a call function can still be wrapped; the failure comes only here, when
        // it is invoked.
        if (call) return call(target, converted);
        throw NotSupportedError(name + " cannot be called");
    };
}

Value MethodInvoker::Invoke(const Instance& instance, const std::vector<Value>& parameters) const {
    return m_invoker(instance, parameters);
}

PropertyAccessor::PropertyAccessor(const MemberInfo& property) : PropertyInfo(property) {
    // An accessor for a read-only or write-only property is still built; the missing side stays
    // empty, which GetValue and SetValue test for.
    if (property.canRead) m_getter = Getter(property);
    if (property.canWrite) m_setMethodInvoker = std::make_unique<MethodInvoker>(SetMethod(property));
}

Value PropertyAccessor::GetValue(const Instance& instance) const {
    if (!m_getter) throw NotSupportedError("Get method is not defined for this property.");
    return m_getter(instance);
}

void PropertyAccessor::SetValue(const Instance& instance, const Value& value) const {
    if (!m_setMethodInvoker) throw NotSupportedError("Set method is not defined for this property.");
    // Passes through the invoker's conversion, so a value of another kind is accepted if ConvertTo
    // can turn it into the property's kind.
    m_setMethodInvoker->Invoke(instance, {value});
}

FieldAccessor::FieldAccessor(const MemberInfo& field) : fieldInfo(field), m_getter(Getter(field)) {}

Value FieldAccessor::GetValue(const Instance& instance) const { return m_getter(instance); }

void FieldAccessor::SetValue(const Instance& instance, const Value& value) const {
    // Unlike a property write, this hands the value to the record's set function as it is, with no
    // ConvertTo step here. The instance is checked first, so its errors come before a misfit
    // value.
    void* target = MemberTarget(instance, fieldInfo.declaringType, fieldInfo.isStatic, fieldInfo.name);
    if (!fieldInfo.set(target, value)) throw InvalidCastError("The value does not fit the field " + fieldInfo.name);
}

// ---- factories and caches ----

AccessorPtr PropertyAccessorFactory::Create(const MemberKey& key) {
    // A null key, such as the result of a failed lookup, stops here before it is dereferenced.
    if (!key) throw std::invalid_argument("No property");
    return std::make_shared<PropertyAccessor>(*key);
}

AccessorPtr FieldAccessorFactory::Create(const MemberKey& key) {
    if (!key) throw std::invalid_argument("No field");
    return std::make_shared<FieldAccessor>(*key);
}

InvokerPtr MethodInvokerFactory::Create(const MethodKey& key) {
    if (!key) throw std::invalid_argument("No method");
    return std::make_shared<MethodInvoker>(*key);
}

namespace {
// Guards against a null factory having been set; the message names which one. The returned copy
// keeps the factory alive until the Create call on it has finished.
template <class P>
P Need(P p, const char* what) {
    if (!p) throw std::logic_error(std::string("No ") + what + " is set");
    return p;
}
}  // namespace

// Reads the factory on each miss instead of storing it, so a factory set later serves the next new
// key. An exception leaves through Get before anything is stored.
AccessorPtr PropertyAccessorCache::Create(const MemberKey& key) {
    return Need(CacheFactories::PropertyAccessorFactory(), "property accessor factory")->Create(key);
}
AccessorPtr FieldAccessorCache::Create(const MemberKey& key) {
    return Need(CacheFactories::FieldAccessorFactory(), "field accessor factory")->Create(key);
}
InvokerPtr MethodInvokerCache::Create(const MethodKey& key) {
    return Need(CacheFactories::MethodInvokerFactory(), "method invoker factory")->Create(key);
}

// ---- holders ----

namespace {

// Filled on first use (the function-local statics are made once, whatever thread asks first).
std::atomic<CacheFactories::MethodFactory>& MethodFactoryHolder() {
    static std::atomic<CacheFactories::MethodFactory> holder{std::make_shared<ZelkorGames::MethodInvokerFactory>()};
    return holder;
}
std::atomic<CacheFactories::PropertyFactory>& PropertyFactoryHolder() {
    static std::atomic<CacheFactories::PropertyFactory> holder{std::make_shared<ZelkorGames::PropertyAccessorFactory>()};
    return holder;
}
// Has the same type as the property factory holder but is a separate object, so either factory can
// be replaced alone.
std::atomic<CacheFactories::FieldFactory>& FieldFactoryHolder() {
    static std::atomic<CacheFactories::FieldFactory> holder{std::make_shared<ZelkorGames::FieldAccessorFactory>()};
    return holder;
}
std::atomic<ReflectorCaches::InvokerCache>& MethodCacheHolder() {
    static std::atomic<ReflectorCaches::InvokerCache> holder{std::make_shared<ZelkorGames::MethodInvokerCache>()};
    return holder;
}
std::atomic<ReflectorCaches::AccessorCache>& PropertyCacheHolder() {
    static std::atomic<ReflectorCaches::AccessorCache> holder{std::make_shared<ZelkorGames::PropertyAccessorCache>()};
    return holder;
}
// Kept apart from the property cache although both use the same key and value types, because their
// misses go to different factories.
std::atomic<ReflectorCaches::AccessorCache>& FieldCacheHolder() {
    static std::atomic<ReflectorCaches::AccessorCache> holder{std::make_shared<ZelkorGames::FieldAccessorCache>()};
    return holder;
}

}  // namespace

CacheFactories::MethodFactory CacheFactories::MethodInvokerFactory() { return Read(MethodFactoryHolder()); }
// Swaps the pointer atomically; the old factory is destroyed once its last user lets go of it.
void CacheFactories::SetMethodInvokerFactory(MethodFactory factory) { MethodFactoryHolder().store(std::move(factory)); }
CacheFactories::PropertyFactory CacheFactories::PropertyAccessorFactory() { return Read(PropertyFactoryHolder()); }
void CacheFactories::SetPropertyAccessorFactory(PropertyFactory factory) { PropertyFactoryHolder().store(std::move(factory)); }
CacheFactories::FieldFactory CacheFactories::FieldAccessorFactory() { return Read(FieldFactoryHolder()); }
void CacheFactories::SetFieldAccessorFactory(FieldFactory factory) { FieldFactoryHolder().store(std::move(factory)); }

ReflectorCaches::InvokerCache ReflectorCaches::MethodInvokerCache() { return Read(MethodCacheHolder()); }
// The new cache brings its own entries, and those of the old one are not carried over. Invokers
// already handed out stay valid, since callers share ownership of them.
void ReflectorCaches::SetMethodInvokerCache(InvokerCache cache) { MethodCacheHolder().store(std::move(cache)); }
ReflectorCaches::AccessorCache ReflectorCaches::PropertyAccessorCache() { return Read(PropertyCacheHolder()); }
void ReflectorCaches::SetPropertyAccessorCache(AccessorCache cache) { PropertyCacheHolder().store(std::move(cache)); }
ReflectorCaches::AccessorCache ReflectorCaches::FieldAccessorCache() { return Read(FieldCacheHolder()); }
void ReflectorCaches::SetFieldAccessorCache(AccessorCache cache) { FieldCacheHolder().store(std::move(cache)); }

}  // namespace ZelkorGames
