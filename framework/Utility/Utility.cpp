/*
 * Looks types up in the reflection registry by name and converts text to and from Base64 and raw
 * bytes. Encoder and decoder share one 64-character table, the position of a character being its
 * six-bit value. Malformed Base64 ends in an exception, whereas an unknown type name gives null
 * and bytes that fail the UTF-8 check give empty text.
 */
#include "framework/Utility/Utility.h"

#include "engine/core/Utf8.h"

#include <stdexcept>

#include "engine/reflect/TypeRegistry.h"

namespace ZelkorGames::GameSystem {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

const engine::reflect::TypeInfo* Utility::GetType(std::string_view TypeName) {
    const auto& registry = engine::reflect::TypeRegistry::Global();
    // The whole text is tried first, so a registered name that itself contains a comma is found
    // before any cutting at the first comma.
    if (const auto* type = registry.Find(TypeName)) return type;
    const auto comma = TypeName.find(',');
    if (comma != std::string_view::npos) return registry.Find(Trim(TypeName.substr(0, comma)));
    return nullptr;
}

std::string Utility::Base64Encode(std::string_view source) {
    std::string out;
    out.reserve((source.size() + 2) / 3 * 4);
    const auto* p = reinterpret_cast<const unsigned char*>(source.data());
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < source.size(); i += 3) {
        const std::uint32_t v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes are left over; missing bits count as zero. "f" is 0x66, so v is 0x660000
    // and the digits are 25 (Z) and 32 (g), giving "Zg==".
    if (const std::size_t rest = source.size() - i; rest > 0) {
        const std::uint32_t v = (p[i] << 16) | (rest == 2 ? p[i + 1] << 8 : 0);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string Utility::Base64Decode(std::string_view base64Str) {
    std::string digits;
    for (const char c : base64Str) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') digits += c;
    }
    auto bad = [] { return std::invalid_argument("The input is not a valid Base-64 string."); };
    // Whitespace is already gone here, so wrapped text passes; the loop below relies on whole
    // groups of four when it reads digits[i + k].
    if (digits.size() % 4 != 0) throw bad();
    std::string out;
    out.reserve(digits.size() / 4 * 3);
    for (std::size_t i = 0; i < digits.size(); i += 4) {
        std::uint32_t v = 0;
        int padding = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = digits[i + k];
            std::uint32_t d = 0;
            if (c == '=') {
                // Padding only at the very end, at most two.
                if (i + 4 != digits.size() || k < 2) throw bad();
                ++padding;
            } else {
                if (padding) throw bad();
                // The length 64 leaves out the table's terminating zero, so a zero byte in the
                // input is rejected instead of decoding to 64.
                const char* at = std::char_traits<char>::find(kAlphabet, 64, c);
                if (!at) throw bad();
                d = static_cast<std::uint32_t>(at - kAlphabet);
            }
            // Padding shifts in six zero bits too, which keeps the real bytes at the same
            // positions in v for every group.
            v = (v << 6) | d;
        }
        out += static_cast<char>(v >> 16);
        if (padding < 2) out += static_cast<char>((v >> 8) & 0xFF);
        if (padding < 1) out += static_cast<char>(v & 0xFF);
    }
    return out;
}

std::vector<std::uint8_t> Utility::StringToBytes(std::string_view source) {
    return std::vector<std::uint8_t>(source.begin(), source.end());
}

std::string Utility::BytesToString(const std::vector<std::uint8_t>& bytes) {
    std::string text(bytes.begin(), bytes.end());
    return engine::IsUtf8(text) ? text : std::string();
}

}  // namespace ZelkorGames::GameSystem
