#pragma once
// A record of stored keys with their value kinds and values as text, kept as a data asset.
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"

namespace Assets::Plugins::EntityToPlayerPrefs {

enum class ValueType : int { String = 0, Int = 1, Float = 2, Bool = 3 };

class PlayerPrefsState : public engine::CloneableAsset<PlayerPrefsState> {
public:
    // Parallel lists: one key, its kind and its value text at each index.
    std::vector<std::string> PPKeys;
    std::vector<ValueType> ValueTypes;
    std::vector<std::string> StringValues;

    // Reads "PPKeys", "ValueTypes" (numbers) and "StringValues"; missing lists stay empty.
    void FromJson(const nlohmann::json& fields) override;
};

}  // namespace Assets::Plugins::EntityToPlayerPrefs
