#include "framework/EntityToPlayerPrefs/PlayerPrefsMapper.h"

#include <map>

namespace Assets::Plugins::EntityToPlayerPrefs {

namespace {

struct LoadedEntity {
    const void* address;
    std::type_index type;
    std::weak_ptr<void> life;
    std::function<void()> reload;
};

// Entities, in order of first load.
std::vector<LoadedEntity>& Entities() {
    static std::vector<LoadedEntity> entities;
    return entities;
}

}  // namespace

void PlayerPrefsMapper::Record(const void* address, std::type_index type, std::weak_ptr<void> life,
                               std::function<void()> reload) {
    auto& entities = Entities();
    for (auto& e : entities) {
        if (e.address != address || e.type != type) continue;
        if (!e.life.expired()) return;
        // A new object where a destroyed one was: it takes the old one's place.
        e.life = std::move(life);
        e.reload = std::move(reload);
        return;
    }
    entities.push_back({address, type, std::move(life), std::move(reload)});
}

void PlayerPrefsMapper::ForceReloadAllEntity() {
    auto& entities = Entities();
    std::erase_if(entities, [](const LoadedEntity& e) { return e.life.expired(); });
    // Reloading records nothing new, so the list keeps still; copy the calls anyway in case one loads more.
    std::vector<std::function<void()>> reloads;
    reloads.reserve(entities.size());
    for (const auto& e : entities) reloads.push_back(e.reload);
    for (const auto& reload : reloads) reload();
}

std::size_t PlayerPrefsMapper::LoadedEntityCount() {
    std::size_t count = 0;
    for (const auto& e : Entities()) count += e.life.expired() ? 0 : 1;
    return count;
}

void PlayerPrefsMapper::DeleteKeys(const std::vector<std::string>& keys) {
    for (const auto& key : keys) PlayerPrefsProvider::DeleteKey(key);
    PlayerPrefsProvider::Save();
}

void PlayerPrefsMapper::ResetForTesting() { Entities().clear(); }

}  // namespace Assets::Plugins::EntityToPlayerPrefs
