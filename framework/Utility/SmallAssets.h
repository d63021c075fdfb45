#pragma once
// Tiny data assets: a list of sprites with random picks, and one float or int value.
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/ui/Texture2D.h"

namespace ZelkorGames {

class SpriteList : public engine::CloneableAsset<SpriteList> {
public:
    // The sprites are owned elsewhere; a destroyed one reads as none.
    std::vector<engine::Ref<const engine::ui::Sprite>> spriteList;

    int Count() const { return static_cast<int>(spriteList.size()); }
    // None when the index is outside [0, Count).
    const engine::ui::Sprite* Get(int index) const;
    // Get of a uniform index; none for an empty list.
    const engine::ui::Sprite* GetRandom() const;
};

class FloatVariable : public engine::CloneableAsset<FloatVariable> {
public:
    float Value = 0.f;
    void FromJson(const nlohmann::json& fields) override;
};

class IntVariable : public engine::CloneableAsset<IntVariable> {
public:
    int value = 0;
    void FromJson(const nlohmann::json& fields) override;
};

}  // namespace ZelkorGames
