/*
 * Declares two kinds of pool with the same cycle: ReUse takes from a free queue and Recovery puts
 * back. nObjectPool serves PoolableObject clones and can be reached through ObjectPoolManager,
 * which creates a pool at the first request for a template. ObjectPool works on bare GameObjects
 * and is not known to the manager. Both hold Refs, so an object destroyed elsewhere shows up as an
 * empty Ref when its entry is reached.
 */
#pragma once
// One pool per object template. Pooled objects derive from PoolableObject, which can return itself to the
// pool that made it and is told when it is taken or returned.
#include <deque>
#include <map>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "framework/Utility/SceneSingleton.h"

namespace ZelkorGames {

// Caches its component's transform.
class TransformCacheBase : public engine::Component {
public:
    // Looked up on the first call, and again if the cached Ref has become empty.
    engine::Transform* transformCache();

private:
    engine::Ref<engine::Transform> _transformCache;
};

class PoolableObject : public engine::Cloneable<PoolableObject, TransformCacheBase> {
public:
    // Instance id of the template, stamped on by the pool that made the clone; 0 until then.
    int poolKey = 0;
    virtual void RecoverSelf();
    virtual void RecoverSelf(float delay);
    virtual void OnRecovery() {}
    virtual void OnReUse() {}
    void SetPoolKey(int key) { poolKey = key; }
};

class nObjectPool : public engine::Cloneable<nObjectPool> {
public:
    engine::Ref<engine::GameObject> poolRoot;
    engine::Ref<PoolableObject> poolableObject;
    int poolKey = 0;
    int initailSize = 3;
    bool autoInit = false;
    // Passed to SetParent when Init puts the pool root under this component.
    bool stayTransform = true;

    void Awake() override;
    void Init(PoolableObject* templateObject, int size);
    void Init();
    PoolableObject* ReUse(engine::Vector3 position, engine::Quaternion rotation, engine::Transform* parent);
    template <class T>
    T* ReUse(engine::Vector3 position, engine::Quaternion rotation, engine::Transform* parent) {
        PoolableObject* o = ReUse(position, rotation, parent);
        // Null when the object has no T.
        return o ? o->GetComponent<T>() : nullptr;
    }
    void Recovery(PoolableObject* object);
    void Recovery(PoolableObject* object, float seconds);
    void RecoveryAll();
    int Count() const { return static_cast<int>(m_pool.size()); }
    // True when no free object is queued. This is no upper limit: the next ReUse makes another
    // clone.
    bool isReachPoolMax() const { return m_pool.empty(); }
    // Includes objects destroyed while in use, until RecoveryAll clears the list.
    std::size_t UsingCount() const { return m_pool_using.size(); }

private:
    PoolableObject* MakeObject();
    std::deque<engine::Ref<PoolableObject>> m_pool;
    // Kept in the order handed out; taken back mostly from the front (the oldest), so a deque.
    std::deque<engine::Ref<PoolableObject>> m_pool_using;
};

class ObjectPoolManager : public SceneSingleton<ObjectPoolManager> {
public:
    // Used by GetObject, and matters only when that call creates the pool.
    static constexpr int DEFAULT_POOL_SIZE = 3;

    static PoolableObject* GetObject(PoolableObject* templateObject, engine::Vector3 position, engine::Quaternion rotation,
                                     engine::Transform* parent);
    template <class T>
    static T* GetObject(PoolableObject* templateObject, engine::Vector3 position, engine::Quaternion rotation,
                        engine::Transform* parent) {
        return GetObjectPool(templateObject, DEFAULT_POOL_SIZE)->ReUse<T>(position, rotation, parent);
    }
    static nObjectPool* GetObjectPool(PoolableObject* templateObject, int defaultSize);
    static std::size_t PoolCount();

private:
    static nObjectPool* CreateNewObjectPool(PoolableObject* templateObject, int size);
    // Keyed by the template's instance id. Static, so it outlives a manager instance; the Refs
    // tell which pools still exist.
    static inline std::map<int, engine::Ref<nObjectPool>> PoolDict;
};

// The older pool of plain scene objects; kept for scenes that carry one.
class ObjectPool : public engine::Cloneable<ObjectPool> {
public:
    engine::Ref<engine::GameObject> poolRoot;
    engine::Ref<engine::GameObject> templateObject;
    int initailSize = 20;
    bool autoInit = false;
    bool stayTransform = true;

    void Awake() override;
    void Init(engine::GameObject* templateObject, int size);
    engine::GameObject* ReUse(engine::Vector3 position, engine::Quaternion rotation);
    template <class T>
    T* ReUse(engine::Vector3 position, engine::Quaternion rotation) {
        T* t = ReUse(position, rotation)->GetComponent<T>();
        // A missing T throws here, where nObjectPool gives null.
        if (!t) throw std::runtime_error("Object doesn't contain given Components");
        return t;
    }
    void Recovery(engine::GameObject* object);
    void Recovery(engine::GameObject* object, float seconds);
    void RecoveryAll();
    // Free objects only; those handed out are not counted.
    int Count() const { return static_cast<int>(m_pool.size()); }
    bool isReachPoolMax() const { return m_pool.empty(); }

private:
    engine::GameObject* MakeObject();
    std::deque<engine::Ref<engine::GameObject>> m_pool;
    std::vector<engine::Ref<engine::GameObject>> m_pool_using;
};

}  // namespace ZelkorGames
