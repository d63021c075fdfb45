#pragma once
// Self-creating single instances of scene components: the first active one in the loaded scenes, or a new
// object "Singleton_<Type>" that survives scene loads.
#include <mutex>
#include <string>

#include "engine/core/Diagnostics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace ZelkorGames {

namespace detail {
// "name (Type)", the way the log names an instance.
inline std::string Describe(const engine::Component* c) {
    return c->gameObject()->name() + " (" + engine::ShortTypeName(typeid(*c)) + ")";
}

template <class T>
T* LookUpSingleton(engine::Ref<T>& instance, std::recursive_mutex& lock) {
    if (T* live = instance.get()) return live;
    std::lock_guard guard(lock);
    if (T* live = instance.get()) return live;
    engine::World& world = engine::World::Current();
    instance = engine::Ref<T>(world.FindObjectOfType<T>());
    auto all = world.FindObjectsOfType<T>();
    std::string typeName = engine::ShortTypeName(typeid(T));
    if (all.size() == 1) {
        engine::Log::Info("[Singleton] " + Describe(instance.get()) + " was created");
    } else if (all.size() > 1) {
        engine::Log::Error("[Singleton] " + typeName + " already has " + std::to_string(all.size()) + " in the scene");
    } else {
        engine::GameObject* go = world.CreateGameObject("Singleton_" + typeName);
        world.DontDestroyOnLoad(go);
        T* made = go->AddComponent<T>();
        instance = engine::Ref<T>(made);
        engine::Log::Warning("[Singleton] Use Lazy Initialization\n" + Describe(made) + " was created with DontDestroyOnLoad");
    }
    return instance.get();
}
}  // namespace detail

template <class T>
class SceneSingleton : public engine::Component {
public:
    static T* Instance() { return detail::LookUpSingleton<T>(instance, lockObj); }
    // True when an instance is alive now (no lookup, nothing created).
    static bool HasInstance() { return static_cast<bool>(instance); }
    void OnDestroy() override {}

protected:
    static inline engine::Ref<T> instance;
    static inline std::recursive_mutex lockObj;
};

// The plain-class counterpart; nothing in the game uses it.
template <class T>
class Singleton {
public:
    static T* Instance() {
        std::lock_guard guard(lockObj);
        if (!instance) instance = new T();
        return instance;
    }

private:
    static inline T* instance = nullptr;
    static inline std::mutex lockObj;
};

}  // namespace ZelkorGames
