#pragma once
// Accessors for the members that types register with engine::reflect: built once per member and kept in
// thread-safe caches, so repeated reads, writes and calls skip the lookups. Instances are given as
// (pointer, registered type); the accessor finds the member's declaring type in it.
#include <atomic>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/reflect/TypeRegistry.h"

namespace ZelkorGames {

// The kinds of failure callers tell apart.
class NotSupportedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
// An instance of another type than the member's, or an argument that does not fit its parameter.
class InvalidCastError : public std::bad_cast {
public:
    explicit InvalidCastError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

namespace detail {
// The instance as a member's declaring type sees it; null for static members. std::invalid_argument without an
// instance, InvalidCastError for an instance of another type.
void* MemberTarget(const engine::reflect::Instance& instance, const engine::reflect::TypeInfo* declaring, bool isStatic,
                   const std::string& member);
}  // namespace detail

class IAccessor {
public:
    virtual ~IAccessor() = default;
    virtual engine::reflect::Value GetValue(const engine::reflect::Instance& instance) const = 0;
    virtual void SetValue(const engine::reflect::Instance& instance, const engine::reflect::Value& value) const = 0;
};

class IMethodInvoker {
public:
    virtual ~IMethodInvoker() = default;
    virtual engine::reflect::Value Invoke(const engine::reflect::Instance& instance,
                                          const std::vector<engine::reflect::Value>& parameters) const = 0;
};

template <class Key, class Value>
class ICacheFactory {
public:
    virtual ~ICacheFactory() = default;
    virtual Value Create(const Key& key) = 0;
};

template <class Key, class Value>
class IReflactorCache {
public:
    virtual ~IReflactorCache() = default;
    virtual Value Get(const Key& key) = 0;
};

// Calls a method with its arguments converted to the parameter kinds. A static method takes any instance
// (or none). Too few arguments throw std::out_of_range, an argument that does not fit InvalidCastError.
class MethodInvoker : public IMethodInvoker {
public:
    explicit MethodInvoker(const engine::reflect::MethodInfo& method);
    engine::reflect::Value Invoke(const engine::reflect::Instance& instance,
                                  const std::vector<engine::reflect::Value>& parameters) const override;

    const engine::reflect::MethodInfo MethodInfo;

private:
    std::function<engine::reflect::Value(const engine::reflect::Instance&, const std::vector<engine::reflect::Value>&)>
        m_invoker;
};

class PropertyAccessor : public IAccessor {
public:
    explicit PropertyAccessor(const engine::reflect::MemberInfo& property);
    // NotSupportedError without a getter (setter).
    engine::reflect::Value GetValue(const engine::reflect::Instance& instance) const override;
    void SetValue(const engine::reflect::Instance& instance, const engine::reflect::Value& value) const override;

    const engine::reflect::MemberInfo PropertyInfo;

private:
    std::function<engine::reflect::Value(const engine::reflect::Instance&)> m_getter;
    std::unique_ptr<MethodInvoker> m_setMethodInvoker;
};

class FieldAccessor : public IAccessor {
public:
    explicit FieldAccessor(const engine::reflect::MemberInfo& field);
    engine::reflect::Value GetValue(const engine::reflect::Instance& instance) const override;
    // Writes through the member itself; InvalidCastError when the value does not fit.
    void SetValue(const engine::reflect::Instance& instance, const engine::reflect::Value& value) const override;

    const engine::reflect::MemberInfo fieldInfo;

private:
    std::function<engine::reflect::Value(const engine::reflect::Instance&)> m_getter;
};

// A dictionary of made values under a reader-writer lock. A value is made outside the lock and stored only
// when no other thread stored one meanwhile, so every caller of one key gets the same value, and a factory may
// itself read the cache. A failing Create stores nothing and passes the failure on.
template <class Key, class Value>
class ReflectorCache : public IReflactorCache<Key, Value> {
public:
    Value Get(const Key& key) override {
        {
            std::shared_lock read(m_rwLock);
            if (auto it = m_cache.find(key); it != m_cache.end()) return it->second;
        }
        Value made = Create(key);
        std::unique_lock write(m_rwLock);
        return m_cache.try_emplace(key, std::move(made)).first->second;
    }

protected:
    virtual Value Create(const Key& key) = 0;

    std::unordered_map<Key, Value> m_cache;
    std::shared_mutex m_rwLock;
};

using AccessorPtr = std::shared_ptr<IAccessor>;
using InvokerPtr = std::shared_ptr<IMethodInvoker>;
// Members are cached by their registration record (types register once, before first use, so records stay put).
using MemberKey = const engine::reflect::MemberInfo*;
using MethodKey = const engine::reflect::MethodInfo*;

class PropertyAccessorFactory : public ICacheFactory<MemberKey, AccessorPtr> {
public:
    AccessorPtr Create(const MemberKey& key) override;
};
class FieldAccessorFactory : public ICacheFactory<MemberKey, AccessorPtr> {
public:
    AccessorPtr Create(const MemberKey& key) override;
};
class MethodInvokerFactory : public ICacheFactory<MethodKey, InvokerPtr> {
public:
    InvokerPtr Create(const MethodKey& key) override;
};

class PropertyAccessorCache : public ReflectorCache<MemberKey, AccessorPtr> {
protected:
    AccessorPtr Create(const MemberKey& key) override;
};
class FieldAccessorCache : public ReflectorCache<MemberKey, AccessorPtr> {
protected:
    AccessorPtr Create(const MemberKey& key) override;
};
class MethodInvokerCache : public ReflectorCache<MethodKey, InvokerPtr> {
protected:
    InvokerPtr Create(const MethodKey& key) override;
};

// The factories the caches make their values with; one of each class until the application sets another.
class CacheFactories {
public:
    using PropertyFactory = std::shared_ptr<ICacheFactory<MemberKey, AccessorPtr>>;
    using FieldFactory = std::shared_ptr<ICacheFactory<MemberKey, AccessorPtr>>;
    using MethodFactory = std::shared_ptr<ICacheFactory<MethodKey, InvokerPtr>>;

    static MethodFactory MethodInvokerFactory();
    static void SetMethodInvokerFactory(MethodFactory factory);
    static PropertyFactory PropertyAccessorFactory();
    static void SetPropertyAccessorFactory(PropertyFactory factory);
    static FieldFactory FieldAccessorFactory();
    static void SetFieldAccessorFactory(FieldFactory factory);
};

// The caches ReflectionUtility reads; one of each class until the application sets another.
class ReflectorCaches {
public:
    using AccessorCache = std::shared_ptr<IReflactorCache<MemberKey, AccessorPtr>>;
    using InvokerCache = std::shared_ptr<IReflactorCache<MethodKey, InvokerPtr>>;

    static InvokerCache MethodInvokerCache();
    static void SetMethodInvokerCache(InvokerCache cache);
    static AccessorCache PropertyAccessorCache();
    static void SetPropertyAccessorCache(AccessorCache cache);
    static AccessorCache FieldAccessorCache();
    static void SetFieldAccessorCache(AccessorCache cache);
};

}  // namespace ZelkorGames
