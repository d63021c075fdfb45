#pragma once
// Name-based links to the parts of a scene-object tree, with a cached lookup by key and cached component
// lookups; screens reach their buttons and texts through it.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Diagnostics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

class ReferenceLinker : public engine::Cloneable<ReferenceLinker> {
public:
    struct PairStruct {
        std::string key;
        engine::Ref<engine::GameObject> value;
    };

    // Shared operations on an array of pairs.
    struct ArrayDictionary {
        // The index of the first pair with that key, or -1.
        static int GetKeyLoc(const std::vector<PairStruct>& array, const std::string& key);
        // Overwrites the first pair with that key, or appends a new pair.
        static void Set(std::vector<PairStruct>& array, const std::string& key, engine::GameObject* value);
        // Drops every pair with that key; whether there was one.
        static bool Remove(std::vector<PairStruct>& array, const std::string& key);
    };

    bool useCache = false;
    std::vector<PairStruct> data;

    // The linked object, or null (logged once per key: the miss is cached).
    engine::GameObject* Get(const std::string& key);
    engine::GameObject* operator[](const std::string& key) { return Get(key); }
    template <class T>
    T* Get(const std::string& key);
    bool Has(const std::string& key) const { return ArrayDictionary::GetKeyLoc(data, key) >= 0; }
    void LogError(const std::string& text) const { engine::Log::Error(text); }

    // The linker's own object's name (for messages).
    std::string OwnerName() const;

private:
    // Made on first use; a copy of the linker starts with none (its links are its own).
    struct Caches {
        std::map<std::string, engine::Ref<engine::Component>> componentCache;
        std::map<std::string, engine::Ref<engine::GameObject>> sceneObjectCache;
        // Keys whose lookup is cached, also when its result is none (a Ref can't tell none from gone).
        std::map<std::string, bool> componentCached;
        std::map<std::string, bool> sceneObjectCached;
        Caches() = default;
        Caches(const Caches&) {}
        Caches& operator=(const Caches&) { return *this; }
    };
    Caches caches_;
};

template <class T>
T* ReferenceLinker::Get(const std::string& key) {
    engine::GameObject* g = Get(key);
    if (!g) return nullptr;
    auto lookUp = [&]() -> T* {
        T* c = g->GetComponent<T>();
        if (!c)
            LogError("Can not get Component with key(" + key + ") in [" + OwnerName() + "].");
        return c;
    };
    if (!useCache) return lookUp();
    if (!caches_.componentCached.count(key)) {
        caches_.componentCache[key] = engine::Ref<engine::Component>(lookUp());
        caches_.componentCached[key] = true;
    }
    return dynamic_cast<T*>(caches_.componentCache[key].get());
}
