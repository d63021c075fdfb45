/*
 * Implements the group asset: deep copying, lookup by id, reading from JSON and registration by
 * type name. Entries are owned by their group, so copying clones them and loading moves freshly
 * loaded assets in.
 */
#include "framework/Utility/QueryableData.h"

#include <nlohmann/json.hpp>

#include "engine/reflect/TypeRegistry.h"

QueryableGroup::QueryableGroup(const QueryableGroup& other)
    : CloneableAsset(other), title(other.title), description(other.description) {
    data.reserve(other.data.size());
    for (const auto& entry : other.data) {
        std::unique_ptr<engine::DataAsset> copy = entry ? entry->Clone() : nullptr;
        // Ownership passes to the group only if the clone is a QueryableData; otherwise `copy`
        // still owns it and deletes it, and the slot stays null. Null entries keep their index.
        data.emplace_back(dynamic_cast<QueryableData*>(copy.get()));
        if (data.back()) copy.release();
    }
}

QueryableData* QueryableGroup::QueryByID(std::string_view id) const {
    return QueryableDataExtensions::QueryByID<QueryableData>(data, id);
}

void QueryableGroup::FromJson(const nlohmann::json& fields) {
    if (auto it = fields.find("title"); it != fields.end()) title = it->get<std::string>();
    if (auto it = fields.find("description"); it != fields.end()) description = it->get<std::string>();
    if (auto it = fields.find("data"); it != fields.end()) {
        // Collected aside, so a missing asset throws before the group's present entries are
        // replaced.
        std::vector<std::unique_ptr<QueryableData>> entries;
        for (const auto& entry : *it) {
            if (entry.is_null()) {
                entries.emplace_back();
                continue;
            }
            const auto name = entry.get<std::string>();
            auto loaded = engine::AssetDatabase::LoadResource<QueryableData>(name);
            if (!loaded) throw engine::AssetError("QueryableGroup \"" + title + "\": no data asset \"" + name + "\"");
            entries.push_back(std::move(loaded));
        }
        data = std::move(entries);
    }
}

namespace {
void RegisterAll() { engine::AssetDatabase::RegisterType<QueryableGroup>("QueryableGroup"); }
}  // namespace

// Needed before an asset file can name this type.
void RegisterQueryableDataTypes() { ENGINE_REFLECT_ONCE(RegisterAll); }
