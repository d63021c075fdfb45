/*
 * Recycles a set of copies per template in round-robin order. Next rotates the queue and both
 * Reuse forms go through it, while Update switches off copies left behind the camera without
 * taking them out of their queue. CreatePool has to run for a template before its instance id
 * works as a key.
 */
#include "game/play/PoolManager.h"

#include <stdexcept>
#include <string>

#include "engine/core/World.h"

void PoolManager::Awake() { Instance = engine::Ref<PoolManager>(this); }

void PoolManager::Start() { cam = engine::Ref<engine::Camera>(engine::Camera::main()); }

void PoolManager::CreatePool(engine::GameObject* templateObject, int numberOfObj) {
    if (!templateObject) return;
    const int key = templateObject->GetInstanceID();
    if (pool.count(key)) return;
    // The entry exists before the loop runs, so a count of zero still leaves a pool, an empty one
    // on which Next throws.
    auto& queue = pool[key];
    for (int i = 0; i < numberOfObj; ++i) {
        engine::GameObject* copy = gameObject()->world().Instantiate(*templateObject);
        copy->SetActive(false);
        queue.emplace_back(copy);
    }
}

engine::GameObject* PoolManager::Next(int gameObjKey) {
    auto it = pool.find(gameObjKey);
    if (it == pool.end()) throw std::out_of_range("PoolManager: no pool for key " + std::to_string(gameObjKey));
    auto& queue = it->second;
    // Copies destroyed with their scene leave the turn.
    while (!queue.empty() && !queue.front()) queue.pop_front();
    if (queue.empty()) throw std::out_of_range("PoolManager: the pool of key " + std::to_string(gameObjKey) + " is empty");
    // Taken by value, because pop_front destroys the element that front() refers to.
    engine::Ref<engine::GameObject> copy = queue.front();
    queue.pop_front();
    queue.push_back(copy);
    copy->SetActive(true);
    return copy.get();
}

engine::GameObject* PoolManager::Reuse(int gameObjKey, engine::Vector3 position, engine::Quaternion orientation) {
    engine::GameObject* copy = Next(gameObjKey);
    copy->transform()->SetPositionAndRotation(position, orientation);
    return copy;
}

engine::GameObject* PoolManager::Reuse(int gameObjKey) { return Next(gameObjKey); }

void PoolManager::Update() {
    if (!cam) return;
    const float camZ = cam->transform()->position().z;
    // The comparison is strict: a copy at z 0 is still on with the camera at 25 and goes off
    // beyond that.
    for (auto& entry : pool)
        for (auto& copy : entry.second)
            if (copy && copy->activeSelf() && camZ > copy->transform()->position().z + kBehindCamera) copy->SetActive(false);
}

PoolManager* PoolManager::Create(engine::World& world) {
    return world.CreateGameObject("PoolManager")->AddComponent<PoolManager>();
}
