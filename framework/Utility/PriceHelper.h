#pragma once
// The text of a multiple of a store's price text, keeping its currency text and separators ("$4.99" × 2 is
// "$10.00").
#include <set>
#include <string>

namespace ZelkorGames {

class PriceHelper {
public:
    static const std::set<char> numbers;

    // A price whose last digit is 9 counts as one unit more (4.99 as 5.00). The multiple is rounded to whole
    // units of the last digit, halves to even. A text without digits, or with more digits than a 64-bit number
    // holds (or a multiple past that), comes back as it is.
    static std::string GetTimesStringResultByPriceText(const std::string& originalPrice, float times);
};

}  // namespace ZelkorGames
