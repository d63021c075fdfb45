/*
 * Keeps one program-wide list of loaded entities so that they can be loaded again on demand. The
 * header's Load templates hand Record an address, a type, a life token and a reload call;
 * ForceReloadAllEntity drops expired entries and runs the remaining calls. The map holds positions
 * in the list, so both must change together.
 */
#include "framework/EntityToPlayerPrefs/PlayerPrefsMapper.h"

#include <unordered_map>

namespace Assets::Plugins::EntityToPlayerPrefs {

namespace {

struct LoadedEntity {
    const void* address;
    std::type_index type;
    std::weak_ptr<void> life;
    std::function<void()> reload;
};

// The type is part of the key because an object and its first member can share an address.
struct EntityKey {
    const void* address;
    std::type_index type;
    bool operator==(const EntityKey&) const = default;
};

struct EntityKeyHash {
    std::size_t operator()(const EntityKey& k) const {
        return std::hash<const void*>()(k.address) * 31u + k.type.hash_code();
    }
};

// Entities, in order of first load, and where each one sits in that list.
struct Recorded {
    std::vector<LoadedEntity> entities;
    std::unordered_map<EntityKey, std::size_t, EntityKeyHash> at;

    // Needed after an erase, which shifts positions: when A leaves A, B, C, B moves from 1 to 0.
    void Reindex() {
        at.clear();
        for (std::size_t i = 0; i < entities.size(); ++i) at.emplace(EntityKey{entities[i].address, entities[i].type}, i);
    }
};

Recorded& Recordings() {
    static Recorded recorded;
    return recorded;
}

std::vector<LoadedEntity>& Entities() { return Recordings().entities; }

}  // namespace

void PlayerPrefsMapper::Record(const void* address, std::type_index type, std::weak_ptr<void> life,
                               std::function<void()> reload) {
    Recorded& recorded = Recordings();
    const auto [at, added] = recorded.at.emplace(EntityKey{address, type}, recorded.entities.size());
    if (added) {
        recorded.entities.push_back({address, type, std::move(life), std::move(reload)});
        return;
    }
    LoadedEntity& e = recorded.entities[at->second];
    if (!e.life.expired()) return;
    // A new object where a destroyed one was: it takes the old one's place.
    e.life = std::move(life);
    // The old call holds the destroyed object's expired token and would do nothing.
    e.reload = std::move(reload);
}

void PlayerPrefsMapper::ForceReloadAllEntity() {
    auto& entities = Entities();
    std::erase_if(entities, [](const LoadedEntity& e) { return e.life.expired(); });
    Recordings().Reindex();
    // Reloading records nothing new, so the list keeps still; copy the calls anyway in case one loads more.
    std::vector<std::function<void()>> reloads;
    reloads.reserve(entities.size());
    for (const auto& e : entities) reloads.push_back(e.reload);
    // An exception from one reload, such as FieldFormatError, leaves the later entities as they
    // were.
    for (const auto& reload : reloads) reload();
}

std::size_t PlayerPrefsMapper::LoadedEntityCount() {
    std::size_t count = 0;
    for (const auto& e : Entities()) count += e.life.expired() ? 0 : 1;
    return count;
}

void PlayerPrefsMapper::DeleteKeys(const std::vector<std::string>& keys) {
    // One save covers the whole batch, and runs even for no keys.
    for (const auto& key : keys) PlayerPrefsProvider::DeleteKey(key);
    PlayerPrefsProvider::Save();
}

void PlayerPrefsMapper::ResetForTesting() {
    Entities().clear();
    Recordings().at.clear();
}

}  // namespace Assets::Plugins::EntityToPlayerPrefs
