#include "framework/Utility/PriceHelper.h"

#include <gtest/gtest.h>

namespace ZelkorGames {
namespace {

TEST(PriceHelper, MultiplesKeepCurrencyAndSeparators) {
    struct Case {
        const char* price;
        float times;
        const char* text;
    } cases[] = {
        {"$4.99", 2.f, "$10.00"},       // a last digit 9 counts one unit more
        {"NT$150", 3.f, "NT$450"},
        {"5€", 2.f, "10€"},
        {"1,234.99", 1.f, "1,235.00"},
        {"0.99", 0.5f, ".50"},          // no digit is added in front of the separator
        {"1,999", 1.f, "2,000"},
        {"150", 1.5f, "225"},
        {"US$ 2.50 /month", 3.f, "US$ 7.50 /month"},
        {"$0.25", 0.5f, "$.12"},        // 12.5 units: halves go to the even neighbour
        {"$0.35", 0.5f, "$.18"},        // 17.5 units
        {"", 2.f, ""},
        {"free", 2.f, "free"},          // nothing to multiply
    };
    for (const auto& c : cases) EXPECT_EQ(PriceHelper::GetTimesStringResultByPriceText(c.price, c.times), c.text) << c.price;
}

TEST(PriceHelper, LargeResultsKeepTheirDigits) {
    // 37037034 units is past 2^24, where single precision would lose the last digits.
    EXPECT_EQ(PriceHelper::GetTimesStringResultByPriceText("$123,456.78", 3.f), "$370,370.34");
    EXPECT_EQ(PriceHelper::GetTimesStringResultByPriceText("Rp 12.345.678.901", 1.f), "Rp 12.345.678.901");
    EXPECT_EQ(PriceHelper::GetTimesStringResultByPriceText("100000000000000000", 10.f), "1000000000000000000");
    // More digits than a 64-bit number holds, or a multiple past it: left as it is.
    EXPECT_EQ(PriceHelper::GetTimesStringResultByPriceText("$1234567890123456789.00", 2.f), "$1234567890123456789.00");
    EXPECT_EQ(PriceHelper::GetTimesStringResultByPriceText("100000000000000000", 100.f), "100000000000000000");
}

TEST(PriceHelper, ShortMultiplesKeepSeparatorsInPlace) {
    // 100 units × 0.01 is one unit: the separator keeps its place in front of two decimals.
    EXPECT_EQ(PriceHelper::GetTimesStringResultByPriceText("$0.99", 0.01f), "$.01");
}

}  // namespace
}  // namespace ZelkorGames
