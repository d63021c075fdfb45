/*
 * Draws weighted indexes and random texts, and turns UTF-8 seed text into UTF-16 code units for
 * the seeded shuffle. RandomIndexByWeight and GetRandomString share the generator behind r(), so
 * Seed fixes their results and each draw moves the sequence on for the next caller. Random makes
 * its own clock-seeded generator and stays outside that sequence. Random and Utf16 both cut their
 * text with Characters, so neither splits a valid multi-byte character.
 */
#include "framework/Utility/RandomUtility.h"

#include <chrono>

namespace ZelkorGames {

namespace {

std::uint32_t ClockSeed() {
    return static_cast<std::uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

// Splits UTF-8 into whole characters; a byte that starts no valid character stands alone.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte give the length: 0xE6 >> 4 is 14, so three bytes.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A sequence cut off by the end of the text falls back to one byte, which keeps the loop
        // below inside the string.
        if (i + len > text.size()) len = 1;
        for (std::size_t k = 1; k < len; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) len = 1;
        }
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

}  // namespace

std::mt19937& RandomUtility::r() {
    static std::mt19937 generator(ClockSeed());
    return generator;
}

std::int32_t RandomUtility::RandomIndexByWeight(const std::vector<std::int32_t>& weights) {
    std::int64_t total = 0;
    for (const auto w : weights) total += w;
    if (total <= 0) return -1;
    std::int64_t roll = std::uniform_int_distribution<std::int64_t>(1, total)(r());
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // With weights {1, 3} a roll of 1 stops at index 0 and rolls 2 to 4 stop at index 1. A
        // zero weight leaves the roll positive, so it is not picked.
        roll -= weights[i];
        if (roll <= 0) return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::string RandomUtility::GetRandomString(std::int32_t length) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    while (static_cast<std::int32_t>(out.size()) < length) {
        // A version-4 identifier: 122 random bits, version and variant set.
        std::uint8_t bytes[16];
        for (auto& b : bytes) b = static_cast<std::uint8_t>(r()() & 0xFF);
        bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
        bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
        for (const auto b : bytes) {
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    // Rounds add 32 digits each: length 70 takes three, and 96 digits are cut to 70. A negative
    // length gives an empty text.
    out.resize(static_cast<std::size_t>(std::max(length, 0)));
    return out;
}

std::string RandomUtility::Random(const std::string& source, std::int32_t length) {
    if (length <= 0) return {};
    const auto chars = Characters(source);
    if (chars.empty()) throw std::invalid_argument("source must not be empty");
    std::mt19937 generator(ClockSeed());
    std::uniform_int_distribution<std::size_t> pick(0, chars.size() - 1);
    std::string out;
    for (std::int32_t i = 0; i < length; ++i) out += chars[pick(generator)];
    return out;
}

std::u16string RandomUtility::Utf16(const std::string& text) {
    std::u16string out;
    for (const auto& ch : Characters(text)) {
        const auto* p = reinterpret_cast<const unsigned char*>(ch.data());
        char32_t cp;
        switch (ch.size()) {
            // A lone byte of 0x80 or more becomes the replacement character U+FFFD.
            case 1: cp = p[0] < 0x80 ? p[0] : 0xFFFD; break;
            case 2: cp = ((p[0] & 0x1F) << 6) | (p[1] & 0x3F); break;
            case 3: cp = ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F); break;
            default: cp = ((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
        }
        if (cp >= 0x10000) {
            // Surrogate pair: U+1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

}  // namespace ZelkorGames
