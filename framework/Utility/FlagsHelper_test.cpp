/*
 * Checks the bit-flag helpers on a small enumeration and, in a second suite, the JSON helper that
 * wraps arrays in an object with an Items key. Combined flags are written as casts from numbers,
 * since a scoped enumeration has no built-in bit operators.
 */
#include "framework/Utility/FlagsHelper.h"

#include <gtest/gtest.h>

#include "framework/Utility/JsonHelper.h"

namespace ZelkorGames::GameSystem {
namespace {

enum class Sides : std::int32_t { None = 0, Left = 1, Top = 2, Right = 4 };

TEST(FlagsHelperTest, SharedBits) {
    // One shared bit is enough: 6 & 3 = 2, while 4 & 3 = 0. None has no bits to share, so asking
    // for it gives false.
    EXPECT_TRUE(FlagsHelper::IsSet(static_cast<Sides>(6), static_cast<Sides>(3)));
    EXPECT_FALSE(FlagsHelper::IsSet(static_cast<Sides>(4), static_cast<Sides>(3)));
    EXPECT_FALSE(FlagsHelper::IsSet(Sides::Left, Sides::None));
    EXPECT_TRUE(FlagsHelperExtensions::IsSet(Sides::Top, static_cast<Sides>(6)));

    Sides s = Sides::None;
    FlagsHelper::Set(s, Sides::Left);
    FlagsHelper::SetValue(s, Sides::Right, true);
    EXPECT_EQ(s, static_cast<Sides>(5));
    FlagsHelper::SetValue(s, Sides::Left, false);
    EXPECT_EQ(s, Sides::Right);
    FlagsHelper::Unset(s, Sides::Right);
    EXPECT_EQ(s, Sides::None);

    // These forms take the flags by value and return the result: 2 | 1 = 3, and 7 & ~2 = 5.
    EXPECT_EQ(FlagsHelperExtensions::Set(Sides::Top, Sides::Left), static_cast<Sides>(3));
    EXPECT_EQ(FlagsHelperExtensions::Unset(static_cast<Sides>(7), Sides::Top), static_cast<Sides>(5));
}

struct Item {
    std::string name;
    int count = 0;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(Item, name, count)
};

TEST(JsonHelperTest, ArraysAsAnItemsObject) {
    const std::vector<Item> items{{"a", 1}, {"b", 2}};
    // nlohmann::json sorts object keys by default, so count precedes name despite the declaration
    // order.
    EXPECT_EQ(JsonHelper::ToJson(items), R"({"Items":[{"count":1,"name":"a"},{"count":2,"name":"b"}]})");
    EXPECT_EQ(JsonHelper::ToJson(std::vector<int>{}), R"({"Items":[]})");
    EXPECT_EQ(JsonHelper::ToJson(std::vector<int>{1}, true), "{\n    \"Items\": [\n        1\n    ]\n}");
    const auto back = JsonHelper::FromJson<Item>(JsonHelper::ToJson(items));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].name, "b");
    // A missing Items key reads as an empty list, but a top-level array is refused.
    EXPECT_TRUE(JsonHelper::FromJson<int>("{}").empty());
    EXPECT_THROW(JsonHelper::FromJson<int>("[1]"), std::invalid_argument);
    EXPECT_THROW(JsonHelper::FromJson<int>("{\"Items\":"), nlohmann::json::exception);
}

}  // namespace
}  // namespace ZelkorGames::GameSystem
