/*
 * Recycles scene objects: clones of a template wait inactive in a free queue, move to an in-use
 * list when handed out, and go to the end of the queue when recovered. ObjectPoolManager maps a
 * template's id to its nObjectPool, and the clones carry that id so that RecoverSelf finds the way
 * back. A pool needs Init, called directly or by Awake with autoInit, before its first ReUse;
 * after that it grows by one clone whenever no free one is left.
 */
#include "framework/Utility/ObjectPool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/Utility/Yielders.h"

namespace ZelkorGames {

using engine::GameObject;
using engine::Log;
using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

namespace {

// The oldest free object that still exists, or a new one made for the pool; both pools hand out this way.
template <class T, class Make>
T* TakeOldestFree(std::deque<Ref<T>>& free, Make make) {
    while (!free.empty()) {
        T* object = free.front().get();
        // Popped before the test, so an entry of a destroyed object leaves the queue for good.
        free.pop_front();
        if (object) return object;  // free objects destroyed behind the pool's back are skipped
    }
    // The queue is empty here, and make has to append one object to it, which is then taken
    // straight back out.
    make();
    T* made = free.back().get();
    free.pop_back();
    return made;
}

// Returns the object to its pool after a scaled-time wait, if it still exists then.
template <class Pool, class T>
engine::Routine RecoverLater(Pool* pool, Ref<T> target, float wait) {
    // The Ref is kept in the coroutine frame, so an object destroyed during the wait reads as
    // empty afterwards.
    co_await Yielders::GetWaitForSeconds(wait);
    if (target) pool->Recovery(target.get());
}

}  // namespace

engine::Transform* TransformCacheBase::transformCache() {
    if (!_transformCache) _transformCache = Ref<Transform>(transform());
    return _transformCache.get();
}

// The 3 is the size for a pool created by this lookup; an existing pool ignores it.
void PoolableObject::RecoverSelf() { ObjectPoolManager::GetObjectPool(this, 3)->Recovery(this); }
void PoolableObject::RecoverSelf(float delay) { ObjectPoolManager::GetObjectPool(this, 3)->Recovery(this, delay); }

// ---- nObjectPool ----

void nObjectPool::Awake() {
    if (autoInit && poolableObject) Init();
}

void nObjectPool::Init() { Init(poolableObject.get(), initailSize); }

void nObjectPool::Init(PoolableObject* templateObject, int size) {
    poolableObject = Ref<PoolableObject>(templateObject);
    initailSize = size;
    // Set before the loop below, because MakeObject stamps this key on the clones. It is the same
    // id that GetObjectPool looks up for a template.
    poolKey = templateObject->GetInstanceID();
    engine::World& world = gameObject()->world();
    // A template named Coin with id 42 gets a root named Pool_Coin_42.
    GameObject* root = world.CreateGameObject("Pool_" + templateObject->gameObject()->name() + "_" + std::to_string(poolKey));
    root->transform()->SetParent(transform(), stayTransform);
    poolRoot = Ref<GameObject>(root);
    // A size of 0 makes nothing here; the first ReUse then makes the first clone.
    for (int i = 0; i < size; ++i) MakeObject();
}

PoolableObject* nObjectPool::MakeObject() {
    engine::World& world = gameObject()->world();
    PoolableObject* copy = world.Instantiate(*poolableObject.get(), poolRoot ? poolRoot->transform() : nullptr);
    // Lets GetObjectPool lead from the clone back to this pool.
    copy->poolKey = poolKey;
    m_pool.emplace_back(copy);
    copy->gameObject()->SetActive(false);
    return copy;
}

PoolableObject* nObjectPool::ReUse(Vector3 position, Quaternion rotation, Transform* parent) {
    PoolableObject* object = TakeOldestFree(m_pool, [this] { MakeObject(); });
    Transform* t = object->transform();
    t->SetPosition(position);
    t->SetRotation(rotation);
    t->SetParent(parent, true);
    // Activated only once it is placed and parented. OnReUse comes last, when the object is active
    // and listed as in use.
    object->gameObject()->SetActive(true);
    m_pool_using.emplace_back(object);
    object->OnReUse();
    return object;
}

void nObjectPool::Recovery(PoolableObject* object) {
    if (!object) return;
    // Returning an object that is already free does nothing; queued twice, it could be handed to
    // two users at once. The search takes longer the more free objects there are.
    if (std::any_of(m_pool.begin(), m_pool.end(), [object](auto& r) { return r.get() == object; })) return;
    m_pool.emplace_back(object);
    object->gameObject()->SetActive(false);
    object->transform()->SetParent(poolRoot ? poolRoot->transform() : nullptr, true);
    auto used = std::find_if(m_pool_using.begin(), m_pool_using.end(), [object](auto& r) { return r.raw() == object; });
    if (used != m_pool_using.end()) m_pool_using.erase(used);
    // Called last, with the object already inactive and back in the free queue.
    object->OnRecovery();
}

void nObjectPool::Recovery(PoolableObject* object, float seconds) {
    // The wait runs as a routine of this pool, and the object stays in use until it ends.
    StartRoutine(RecoverLater(this, Ref<PoolableObject>(object), seconds));
}

void nObjectPool::RecoveryAll() {
    // Goes in hand-out order, so of these objects the one taken first is queued first for reuse.
    // The list is cleared only after the loop, since erasing inside it would invalidate the
    // iteration.
    for (auto& r : m_pool_using) {
        if (PoolableObject* o = r.get()) {
            m_pool.emplace_back(o);
            o->gameObject()->SetActive(false);
            o->transform()->SetParent(poolRoot ? poolRoot->transform() : nullptr, true);
        } else {
            Log::Warning((poolRoot ? poolRoot->name() : std::string("Pool")) + " 池內物件發生未回收就被刪除的情況");
        }
    }
    m_pool_using.clear();
}

// ---- ObjectPoolManager ----

nObjectPool* ObjectPoolManager::GetObjectPool(PoolableObject* templateObject, int defaultSize) {
    // A template (outside every scene) is its own key; objects it made carry that key.
    int key = templateObject->gameObject()->IsTemplate() ? templateObject->GetInstanceID() : templateObject->poolKey;
    // An entry whose pool has been destroyed counts as missing, so a new pool is made.
    if (auto it = PoolDict.find(key); it != PoolDict.end() && it->second) return it->second.get();
    return CreateNewObjectPool(templateObject, defaultSize);
}

nObjectPool* ObjectPoolManager::CreateNewObjectPool(PoolableObject* templateObject, int size) {
    // Pools are separate components on the manager's object. autoInit is false on a fresh one, so
    // its Awake leaves the filling to the Init call below.
    nObjectPool* pool = Instance()->gameObject()->AddComponent<nObjectPool>();
    pool->Init(templateObject, size);
    Log::Info("[PoolManager][CreateNewPool] 創建新池: " + std::to_string(pool->poolKey));
    PoolDict[pool->poolKey] = Ref<nObjectPool>(pool);
    return pool;
}

PoolableObject* ObjectPoolManager::GetObject(PoolableObject* templateObject, Vector3 position, Quaternion rotation,
                                             Transform* parent) {
    return GetObjectPool(templateObject, DEFAULT_POOL_SIZE)->ReUse(position, rotation, parent);
}

std::size_t ObjectPoolManager::PoolCount() {
    // Entries of destroyed pools stay in the map, so only those that still exist are counted.
    return static_cast<std::size_t>(std::count_if(PoolDict.begin(), PoolDict.end(), [](auto& p) { return bool(p.second); }));
}

// ---- ObjectPool ----

void ObjectPool::Awake() {
    if (autoInit && templateObject) Init(templateObject.get(), initailSize);
}

void ObjectPool::Init(GameObject* tpl, int size) {
    templateObject = Ref<GameObject>(tpl);
    initailSize = size;
    GameObject* root = gameObject()->world().CreateGameObject("Pool_" + tpl->name());
    root->transform()->SetParent(transform(), stayTransform);
    poolRoot = Ref<GameObject>(root);
    for (int i = 0; i < size; ++i) MakeObject();
}

GameObject* ObjectPool::MakeObject() {
    GameObject* copy = gameObject()->world().Instantiate(*templateObject.get(), poolRoot->transform());
    m_pool.emplace_back(copy);
    copy->SetActive(false);
    return copy;
}

GameObject* ObjectPool::ReUse(Vector3 position, Quaternion rotation) {
    GameObject* object = TakeOldestFree(m_pool, [this] { MakeObject(); });
    // Placed before it is activated. The parent is not changed here, so the object stays under the
    // pool root until the caller moves it.
    object->transform()->SetPosition(position);
    object->transform()->SetRotation(rotation);
    object->SetActive(true);
    m_pool_using.emplace_back(object);
    return object;
}

void ObjectPool::Recovery(GameObject* object) {
    m_pool.emplace_back(object);
    object->SetActive(false);
    object->transform()->SetParent(poolRoot->transform(), true);
    // Matches on the stored pointer; for an object that is not in the list nothing is erased.
    std::erase_if(m_pool_using, [object](auto& r) { return r.raw() == object; });
}

void ObjectPool::Recovery(GameObject* object, float seconds) {
    StartRoutine(RecoverLater(this, Ref<GameObject>(object), seconds));
}

void ObjectPool::RecoveryAll() {
    for (auto& r : m_pool_using) {
        if (GameObject* o = r.get()) {
            m_pool.emplace_back(o);
            o->SetActive(false);
            o->transform()->SetParent(poolRoot->transform(), true);
        } else {
            Log::Warning(poolRoot->name() + " 池內物件發生未回收就被刪除的情況");
        }
    }
    m_pool_using.clear();
}

}  // namespace ZelkorGames
