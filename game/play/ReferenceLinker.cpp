/*
 * Resolves string keys to scene objects through a linear list of pairs and remembers each answer,
 * found or not. Get asks the cache before the list, so a later Set or Remove does not change the
 * result for a key already looked up.
 */
#include "game/play/ReferenceLinker.h"

#include <algorithm>

int ReferenceLinker::ArrayDictionary::GetKeyLoc(const std::vector<PairStruct>& array, const std::string& key) {
    for (std::size_t i = 0; i < array.size(); ++i)
        if (array[i].key == key) return static_cast<int>(i);
    return -1;
}

void ReferenceLinker::ArrayDictionary::Set(std::vector<PairStruct>& array, const std::string& key,
                                           engine::GameObject* value) {
    int at = GetKeyLoc(array, key);
    if (at < 0) {
        array.push_back({});
        at = static_cast<int>(array.size()) - 1;
    }
    array[static_cast<std::size_t>(at)].key = key;
    array[static_cast<std::size_t>(at)].value = engine::Ref<engine::GameObject>(value);
}

bool ReferenceLinker::ArrayDictionary::Remove(std::vector<PairStruct>& array, const std::string& key) {
    if (GetKeyLoc(array, key) < 0) return false;
    std::erase_if(array, [&](const PairStruct& p) { return p.key == key; });
    return true;
}

// Gives an empty name when there is no owning object, so an error text can still be built.
std::string ReferenceLinker::OwnerName() const { return gameObject() ? gameObject()->name() : std::string(); }

engine::GameObject* ReferenceLinker::Get(const std::string& key) {
    // A miss is cached too, so a missing key is reported once.
    if (caches_.sceneObjectCached.count(key)) return caches_.sceneObjectCache[key].get();
    engine::GameObject* found = nullptr;
    // A pair that is present but holds no object gives null without an error; the log is for
    // absent keys.
    const int at = ArrayDictionary::GetKeyLoc(data, key);
    if (at >= 0)
        found = data[static_cast<std::size_t>(at)].value.get();
    else
        LogError("Can not find key(" + key + ") in [" + OwnerName() + "].");
    caches_.sceneObjectCache[key] = engine::Ref<engine::GameObject>(found);
    caches_.sceneObjectCached[key] = true;
    return found;
}
