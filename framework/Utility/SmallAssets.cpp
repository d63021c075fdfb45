/*
 * Looks up sprites by index or at random, and loads the single-value assets from JSON.
 */
#include "framework/Utility/SmallAssets.h"

#include <nlohmann/json.hpp>

#include "framework/Utility/RandomUtility.h"

namespace ZelkorGames {

const engine::ui::Sprite* SpriteList::Get(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return spriteList[static_cast<std::size_t>(index)].get();
}

const engine::ui::Sprite* SpriteList::GetRandom() const {
    // Without this, the upper bound Count() - 1 would be -1.
    if (spriteList.empty()) return nullptr;
    return Get(RandomUtility::Range(0, Count() - 1));
}

void FloatVariable::FromJson(const nlohmann::json& fields) {
    // A missing key keeps the current value; a non-numeric one such as a string throws.
    if (auto it = fields.find("Value"); it != fields.end()) Value = it->get<float>();
}

void IntVariable::FromJson(const nlohmann::json& fields) {
    // Keys are case-sensitive: lower case here, "Value" above.
    if (auto it = fields.find("value"); it != fields.end()) value = it->get<int>();
}

}  // namespace ZelkorGames
