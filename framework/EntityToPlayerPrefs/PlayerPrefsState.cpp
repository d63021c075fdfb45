/*
 * Fills the record from three optional JSON arrays, each read on its own; an absent or non-array
 * entry leaves its list untouched.
 */
#include "framework/EntityToPlayerPrefs/PlayerPrefsState.h"

#include <nlohmann/json.hpp>

namespace Assets::Plugins::EntityToPlayerPrefs {

void PlayerPrefsState::FromJson(const nlohmann::json& fields) {
    if (auto it = fields.find("PPKeys"); it != fields.end() && it->is_array()) PPKeys = it->get<std::vector<std::string>>();
    if (auto it = fields.find("ValueTypes"); it != fields.end() && it->is_array()) {
        // The kinds are appended one by one, so a second read must empty the list first to replace
        // them.
        ValueTypes.clear();
        for (const auto& v : *it) ValueTypes.push_back(static_cast<ValueType>(v.get<int>()));
    }
    if (auto it = fields.find("StringValues"); it != fields.end() && it->is_array())
        StringValues = it->get<std::vector<std::string>>();
}

}  // namespace Assets::Plugins::EntityToPlayerPrefs
