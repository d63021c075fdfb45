/*
 * Tests the name seed, the seeded pattern variants and the reading of a pattern from json. The
 * variant table covers the combinations of top-bottom mirror and reversal, together with a
 * negative seed. Expected values are written out by hand, so a changed table or remainder test
 * shows up as a concrete difference.
 */
#include "game/sheets/AlgorithmPathData.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using T = NormalNoteTrack;

TEST(SheetSeed, SumOfUtf16CodeUnits) {
    EXPECT_EQ(GetHashCodeByString(""), 0);
    EXPECT_EQ(GetHashCodeByString("abc"), 97 + 98 + 99);
    EXPECT_EQ(GetHashCodeByString("Song_a_easy@120.csv"), 1717);
    EXPECT_EQ(GetHashCodeByString("\xC3\xA9"), 0xE9);              // é: one code unit
    EXPECT_EQ(GetHashCodeByString("\xE4\xB8\xAD"), 0x4E2D);        // 中: one code unit
    EXPECT_EQ(GetHashCodeByString("\xF0\x9F\x98\x80"), 0xD83D + 0xDE00);  // 😀: a surrogate pair
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xFF escape.
    EXPECT_EQ(GetHashCodeByString("a\xFF" "b"), 97 + 0xFFFD + 98);  // a stray byte counts as U+FFFD
    // The two names differ only in the order of two letters, which the sum cannot tell apart.
    EXPECT_EQ(GetHashCodeByString("Song_ab@90.csv"), GetHashCodeByString("Song_ba@90.csv"));
}

struct VariantCase {
    int seed;
    std::vector<T> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the seed for a failing case
// instead of raw bytes.
void PrintTo(const VariantCase& c, std::ostream* os) { *os << "seed " << c.seed; }

class TrackVariant : public testing::TestWithParam<VariantCase> {};

// Left-right mirror for every seed a name gives; top-bottom when seed mod 4 <= 2; reversed when seed mod 8 <= 4.
TEST_P(TrackVariant, MirrorsAndReversesBySeed) {
    // The pattern is not symmetric, so each mirror and the reversal change it visibly. It ends in
    // Count, which the mirrors must leave alone but the reversal must move to the front.
    const AlgorithmPathData pattern{{T::LeftTop, T::Top, T::Center, T::Right, T::Buttom, T::Count}};
    EXPECT_EQ(GetRandomContinuesTrackArray(pattern, GetParam().seed), GetParam().expected);
}

// Seeds 7 and 3 skip the top-bottom mirror, and 7, 6, 5 and 1717 skip the reversal: 1717 mod 4 is
// 1, but 1717 mod 8 is 5.
INSTANTIATE_TEST_SUITE_P(
    Table, TrackVariant,
    testing::Values(
        VariantCase{7, {T::RightTop, T::Top, T::Center, T::Left, T::Buttom, T::Count}},
        VariantCase{6, {T::RightButtom, T::Buttom, T::Center, T::Left, T::Top, T::Count}},
        VariantCase{5, {T::RightButtom, T::Buttom, T::Center, T::Left, T::Top, T::Count}},
        VariantCase{3, {T::Count, T::Buttom, T::Left, T::Center, T::Top, T::RightTop}},
        VariantCase{0, {T::Count, T::Top, T::Left, T::Center, T::Buttom, T::RightButtom}},
        VariantCase{1717, {T::RightButtom, T::Buttom, T::Center, T::Left, T::Top, T::Count}},
        // Seeds that wrapped below zero: every remainder is negative, so all three steps apply.
        VariantCase{-1, {T::Count, T::Top, T::Left, T::Center, T::Buttom, T::RightButtom}}));

// Seed 0 applies all three steps, so any change made in place would be seen.
TEST(TrackVariant, LeavesThePatternAlone) {
    const AlgorithmPathData pattern{{T::LeftTop, T::Right}};
    GetRandomContinuesTrackArray(pattern, 0);
    EXPECT_EQ(pattern.trackData, (std::vector<T>{T::LeftTop, T::Right}));
}

TEST(AlgorithmPathData, ReadsPlacesFromItsAssetFields) {
    AlgorithmPathData data;
    // 9 is the highest number accepted and stands for Count.
    data.FromJson(nlohmann::json::parse(R"({"trackData": [0, 4, 8, 9]})"));
    EXPECT_EQ(data.trackData, (std::vector<T>{T::LeftTop, T::Center, T::RightButtom, T::Count}));
    const auto copy = data.Clone();
    EXPECT_EQ(dynamic_cast<const AlgorithmPathData&>(*copy).trackData, data.trackData);

    // One value above the range, one below it and one of the wrong type. The size check after the
    // loop shows that the failed reads kept the earlier four places.
    for (const char* bad : {R"({"trackData": [10]})", R"({"trackData": [-1]})", R"({"trackData": ["Top"]})"}) {
        EXPECT_THROW(data.FromJson(nlohmann::json::parse(bad)), engine::AssetError) << bad;
    }
    EXPECT_EQ(data.trackData.size(), 4u);
}

}  // namespace
