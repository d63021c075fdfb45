/*
 * Pins the exact texts for amounts on both sides of the suffix table's limits. The cases cover the
 * ordinary range, the values just below a power of 1000, where the exponent estimate can be one
 * too high, and the values that bypass the suffixes.
 */
#include "framework/Utility/SmartBigNumberString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ZelkorGames {
namespace {

// The powers 30, 31 and 56 mark the change from lower to upper case suffixes and the last table
// entry. 0.5 gives "0" because nearbyint follows the default rounding mode.
TEST(SmartBigNumberString, ShortTexts) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1K"},
        {1e6, "1M"},
        {1e9, "1B"},
        {1e12, "1T"},
        {1e15, "1aa"},
        {1234, "1.23K"},
        {12345, "12.3K"},
        {100000, "100K"},  // 100 is only three long
        {100500, "100K"},  // above 100 three characters are kept
        {999999, "999K"},  // cut, not rounded
        {45.6e6, "45.6M"},
        {1.999, "1.99"},
        {0.5, "0"},  // halves go to the even neighbour
        {1.5e-3, "0"},
        {0.7, "1"},
        {std::pow(1000.0, 30), "1zz"},
        {std::pow(1000.0, 31), "1AA"},
        {std::pow(1000.0, 56), "1ZZ"},
        {999 * std::pow(1000.0, 5), "999aa"},
    };
    for (const auto& c : cases) EXPECT_EQ(SmartBigNumberString::GetSmartBigNumberString(c.value), c.text) << c.value;
    // The f suffix picks the float overload, which widens the value and must give the same text.
    EXPECT_EQ(SmartBigNumberString::GetSmartBigNumberString(1234.5f), "1.23K");
}

TEST(SmartBigNumberString, SuffixFollowsTheQuotientWhereTheLogarithmMisses) {
    // The logarithm of 999.9999999999999 to base 1000 rounds to 1; the text must not read 0.99K.
    EXPECT_EQ(SmartBigNumberString::GetSmartBigNumberString(999.9999999999999), "999");
    // nextafter gives the closest double below 1e6, so a rounded-up exponent of 2 must fall back
    // to 1 and "K".
    EXPECT_EQ(SmartBigNumberString::GetSmartBigNumberString(std::nextafter(1e6, 0.0)), "999K");
    EXPECT_EQ(SmartBigNumberString::GetSmartBigNumberString(std::nextafter(1e9, 0.0)), "999M");
}

TEST(SmartBigNumberString, ValuesOutsideTheTableGivePlainText) {
    // 1000^57 is 1e171, and index 57 is one past the last suffix.
    EXPECT_EQ(SmartBigNumberString::GetSmartBigNumberString(std::pow(1000.0, 57)), "1E+171");
    EXPECT_EQ(SmartBigNumberString::GetSmartBigNumberString(std::numeric_limits<double>::max()), "1.7976931348623157E+308");
    EXPECT_EQ(SmartBigNumberString::GetSmartBigNumberString(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(SmartBigNumberString::GetSmartBigNumberString(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(SmartBigNumberString::GetSmartBigNumberString(-std::numeric_limits<double>::infinity()), "-Infinity");
    EXPECT_EQ(SmartBigNumberString::GetSmartBigNumberString(-1234.0), "-1.23K");
    // The size 0.3 rounds to "0", so no minus sign is put before it.
    EXPECT_EQ(SmartBigNumberString::GetSmartBigNumberString(-0.3), "0");
    ASSERT_EQ(SmartBigNumberString::unitArray.size(), 57u);
}

}  // namespace
}  // namespace ZelkorGames
