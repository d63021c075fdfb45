/*
 * Checks the shuffles, the weighted picks and the random texts. Tests of the shared generator seed
 * it first where the outcome or the number of draws matters; the others check properties that hold
 * for any draw, such as length and alphabet.
 */
#include "framework/Utility/RandomUtility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace ZelkorGames {
namespace {

TEST(RandomUtilityTest, ShuffleIsAPermutationInPlace) {
    RandomUtility::Seed(7);
    std::vector<int> empty, one{5};
    // A copy of the whole generator state; comparing it later shows whether anything was drawn in
    // between.
    const auto before = RandomUtility::r();
    RandomUtility::Shuffle(empty);
    RandomUtility::Shuffle(one);
    EXPECT_EQ(RandomUtility::r(), before);  // nothing drawn for fewer than two elements
    EXPECT_EQ(one, std::vector<int>{5});

    std::vector<int> list(50);
    for (int i = 0; i < 50; ++i) list[i] = i;
    // The same buffer address afterwards proves that the elements were swapped in place, not moved
    // to a new list.
    auto* data = list.data();
    auto& result = RandomUtility::Shuffle(list);
    EXPECT_EQ(&result, &list);
    EXPECT_EQ(list.data(), data);
    EXPECT_NE(list, [] { std::vector<int> v(50); for (int i = 0; i < 50; ++i) v[i] = i; return v; }());
    std::sort(list.begin(), list.end());
    for (int i = 0; i < 50; ++i) EXPECT_EQ(list[i], i);
}

TEST(RandomUtilityTest, ShuffleWithSeed) {
    std::vector<std::string> list{"a", "b", "c"};
    // The codes 97, 98, 99 modulo 3 are 1, 2, 0: a b c becomes b a c, then b c a, then a c b.
    EXPECT_EQ(RandomUtility::ShuffleWithSeed(list, std::string("abc")), (std::vector<std::string>{"a", "c", "b"}));
    try {
        RandomUtility::ShuffleWithSeed(list, std::string("ab"));
        ADD_FAILURE() << "accepted a short seed";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Seed length must more then source length");
    }
    // The seed counts in UTF-16 code units: U+6B4C is 27468, even, so i = 1 swaps with 0 (its UTF-8 bytes
    // would leave the list as it was).
    std::vector<int> two{1, 2};
    EXPECT_EQ(RandomUtility::ShuffleWithSeed(two, std::string("\xe6\xad\x8c\xe6\xad\x8c")), (std::vector<int>{2, 1}));
}

TEST(RandomUtilityTest, WeightedPicks) {
    RandomUtility::Seed(3);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(RandomUtility::RandomIndexByWeight({0, 5, 0}), 1);
    EXPECT_EQ(RandomUtility::RandomIndexByWeight({0, 0}), -1);
    EXPECT_EQ(RandomUtility::RandomIndexByWeight({}), -1);

    std::map<int, int> counts;
    for (int i = 0; i < 4000; ++i) ++counts[RandomUtility::RandomIndexByWeight({1, 3})];
    // The expected share is 3 / (1 + 3). The standard deviation over 4000 draws is about 0.007, so
    // the tolerance is wide.
    EXPECT_NEAR(counts[1] / 4000.0, 0.75, 0.04);

    std::vector<std::pair<std::string, std::int32_t>> pairs{{"a", 1}, {"b", 0}, {"c", 5}};
    // The total starts at 6 and reaches 0 after two picks, so the other three rounds add nothing.
    const auto picked = RandomUtility::RandomItemByWeight(pairs, 5);
    EXPECT_EQ(std::set<std::string>(picked.begin(), picked.end()), (std::set<std::string>{"a", "c"}));
    EXPECT_EQ(picked.size(), 2u);  // later draws find only zero weights
    for (const auto& p : pairs) EXPECT_EQ(p.second, 0);
}

TEST(RandomUtilityTest, RandomTexts) {
    // The lengths cover no round, part of one, exactly one block of 32 digits, and three blocks
    // cut short.
    for (const int length : {0, 5, 32, 70}) {
        const auto s = RandomUtility::GetRandomString(length);
        EXPECT_EQ(static_cast<int>(s.size()), length);
        EXPECT_EQ(s.find_first_not_of("0123456789abcdef"), std::string::npos) << s;
    }
    EXPECT_NE(RandomUtility::GetRandomString(32), RandomUtility::GetRandomString(32));

    const auto s = RandomUtility::Random("x\xe6\xad\x8c", 10);
    // Erasing each whole source character must leave nothing; a split character would leave stray
    // bytes behind.
    std::string rest = s;
    for (const std::string piece : {"x", "\xe6\xad\x8c"}) {
        for (auto at = rest.find(piece); at != std::string::npos; at = rest.find(piece)) rest.erase(at, piece.size());
    }
    EXPECT_TRUE(rest.empty()) << s;
    // A length of 0 returns before the source is looked at, while an empty source with a positive
    // length throws.
    EXPECT_EQ(RandomUtility::Random("ab", 0), "");
    EXPECT_THROW(RandomUtility::Random("", 3), std::invalid_argument);
}

}  // namespace
}  // namespace ZelkorGames
