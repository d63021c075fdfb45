#include "framework/Utility/PriceHelper.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace ZelkorGames {

const std::set<char> PriceHelper::numbers = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};

std::string PriceHelper::GetTimesStringResultByPriceText(const std::string& originalPrice, float times) {
    if (originalPrice.empty()) return originalPrice;
    const auto isDigit = [](char c) { return numbers.count(c) > 0; };
    std::size_t first = std::string::npos, last = std::string::npos;
    for (std::size_t i = 0; i < originalPrice.size(); ++i)
        if (isDigit(originalPrice[i])) {
            if (first == std::string::npos) first = i;
            last = i;
        }
    if (first == std::string::npos) return originalPrice;

    const std::string prefix = originalPrice.substr(0, first);
    const std::string suffix = originalPrice.substr(last + 1);
    // From the right end of the number part: digits make the number, every other character is a separator
    // kept with its position.
    std::int64_t number = 0, unit = 1;
    int digitCount = 0;
    std::vector<std::pair<char, std::size_t>> separators;
    for (std::size_t i = last + 1, position = 0; i-- > first; ++position) {
        const char c = originalPrice[i];
        if (!isDigit(c)) {
            separators.emplace_back(c, position);
            continue;
        }
        // 18 digits always fit in 64 bits; a longer number is not a price we can work with.
        if (++digitCount > 18) return originalPrice;
        number += (c - '0') * unit;
        unit *= 10;
    }
    if (number % 10 == 9) ++number;

    // Whole numbers up to 2^53 are exact in double precision, so the digits of large multiples survive.
    const double product = std::nearbyint(static_cast<double>(number) * static_cast<double>(times));
    if (!std::isfinite(product) || std::fabs(product) >= 9.2e18) return originalPrice;
    const auto result = static_cast<std::int64_t>(product);

    std::string digits = std::to_string(result < 0 ? -result : result);
    for (const auto& [separator, position] : separators) {
        // A multiple too short for a separator gets leading zeros, so that the separator keeps its place.
        if (digits.size() < position) digits.insert(0, position - digits.size(), '0');
        digits.insert(digits.size() - position, 1, separator);
    }
    return prefix + (result < 0 ? "-" : "") + digits + suffix;
}

}  // namespace ZelkorGames
