/*
 * Checks that sprite lookups outside a list give null, that random picks reach the whole list, and
 * that variable assets take their number from JSON.
 */
#include "framework/Utility/SmallAssets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

#include "framework/Utility/RandomUtility.h"

namespace ZelkorGames {
namespace {

TEST(SpriteList, GetOutsideTheListIsNone) {
    engine::ui::Sprite a, b;
    SpriteList list;
    EXPECT_EQ(list.GetRandom(), nullptr);
    list.spriteList = {&a, &b};
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0), &a);
    EXPECT_EQ(list.Get(1), &b);
    EXPECT_EQ(list.Get(-1), nullptr);
    EXPECT_EQ(list.Get(2), nullptr);
}

TEST(SpriteList, GetRandomReachesEverySprite) {
    engine::ui::Sprite s[3];
    SpriteList list;
    for (auto& x : s) list.spriteList.emplace_back(&x);
    RandomUtility::Seed(7);
    std::set<const engine::ui::Sprite*> seen;
    // The set drops repeats, so 200 draws must leave exactly the three addresses; a null or an
    // unreached sprite would make it differ.
    for (int i = 0; i < 200; ++i) seen.insert(list.GetRandom());
    EXPECT_EQ(seen, (std::set<const engine::ui::Sprite*>{&s[0], &s[1], &s[2]}));
}

TEST(SmallAssets, VariablesReadTheirField) {
    FloatVariable f;
    f.FromJson(nlohmann::json::parse(R"({"Value": 2.5})"));
    EXPECT_EQ(f.Value, 2.5f);
    IntVariable i;
    // The key is lower case here and capitalised for the float, as each field is spelled.
    i.FromJson(nlohmann::json::parse(R"({"value": -3})"));
    EXPECT_EQ(i.value, -3);
    EXPECT_ANY_THROW(i.FromJson(nlohmann::json::parse(R"({"value": "x"})")));
}

}  // namespace
}  // namespace ZelkorGames
