#pragma once
// Short texts of large amounts: at most four significant characters and a unit suffix (1.23K, 45.6M, 999aa).
#include <array>
#include <string>

namespace ZelkorGames {

class SmartBigNumberString {
public:
    // Suffix k stands for the factor 1000^k: none, K, M, B, T, then "aa" to "zz" and "AA" to "ZZ".
    static const std::array<std::string, 57> unitArray;

    // The digits are cut, not rounded. Values below 1 round to "0" or "1" (halves to even). Values past the
    // table, NaN and infinities give the plain number text; negative values the short text of their size
    // after a minus sign.
    static std::string GetSmartBigNumberString(double value);
    static std::string GetSmartBigNumberString(float value) {
        return GetSmartBigNumberString(static_cast<double>(value));
    }
};

}  // namespace ZelkorGames
