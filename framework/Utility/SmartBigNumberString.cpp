/*
 * Turns an amount into short text in stages: zero, non-finite, negative and sub-one values leave
 * early, the rest are divided by a power of 1000 whose exponent is also the index of the suffix.
 * The suffix table is built during static initialisation, so static initialisers of other source
 * files can't count on it being filled.
 */
#include "framework/Utility/SmartBigNumberString.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace ZelkorGames {

namespace {

std::array<std::string, 57> MakeUnits() {
    std::array<std::string, 57> units{"", "K", "M", "B", "T"};
    // Indices 5 to 30 get "aa" to "zz" and 31 to 56 get "AA" to "ZZ", which fills the 57 entries
    // exactly.
    for (int i = 0; i < 26; ++i) {
        units[static_cast<std::size_t>(5 + i)] = std::string(2, static_cast<char>('a' + i));
        units[static_cast<std::size_t>(31 + i)] = std::string(2, static_cast<char>('A' + i));
    }
    return units;
}

// The shortest text that reads back to the same double; exponents as "E+171".
std::string PlainText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

const std::array<std::string, 57> SmartBigNumberString::unitArray = MakeUnits();

std::string SmartBigNumberString::GetSmartBigNumberString(double value) {
    if (value == 0.0) return "0";
    if (!std::isfinite(value)) return PlainText(value);
    if (value < 0.0) {
        // A size that rounds to "0" loses its sign: -0.3 gives "0", not "-0".
        std::string size = GetSmartBigNumberString(-value);
        return size == "0" ? size : "-" + size;
    }
    if (value < 1.0) return std::nearbyint(value) == 0.0 ? "0" : "1";

    // For 12345 the logarithm is about 1.36, so k is 1 and s is 12.345.
    int k = static_cast<int>(std::floor(std::log(value) / std::log(1000.0)));
    if (k >= static_cast<int>(unitArray.size())) return PlainText(value);
    double s = value / std::pow(1000.0, k);
    // The logarithm can land on the wrong side of a power of 1000 (999.9999999999999 gives 1): the quotient
    // tells, and the suffix follows it.
    if (s < 1.0 && k > 0) {
        --k;
        s = value / std::pow(1000.0, k);
    } else if (s >= 1000.0) {
        ++k;
        if (k >= static_cast<int>(unitArray.size())) return PlainText(value);
        s = value / std::pow(1000.0, k);
    }

    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, s, std::chars_format::fixed).ptr;
    std::string text(buffer, end);
    // The point counts as a character: 12.345 keeps four and reads "12.3", while 100.5 keeps
    // three, as four would end in a bare point ("100.").
    const std::size_t keep = s * 0.01 > 1.0 ? 3 : 4;
    if (text.size() > keep) text.resize(keep);
    return text + unitArray[static_cast<std::size_t>(k)];
}

}  // namespace ZelkorGames
