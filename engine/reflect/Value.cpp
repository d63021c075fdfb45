/*
 * Sorts values into kinds, converts between kinds, and turns numbers, vectors and colours into
 * text and back. Number texts go through std::to_chars and std::from_chars, which ignore the
 * process locale. Vector texts are built on FormatFixed and ParseFloat and so inherit their rules
 * for blanks, signs and leftover characters, while colours use the hex helpers or a table of
 * names. A conversion or parse that fails gives nullopt, not a default value. The functions keep
 * no state between calls.
 */
#include "engine/reflect/Value.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

namespace engine::reflect {

// The case numbers are positions in the Value variant, so adding or reordering an alternative
// there means changing this switch as well. ObjectRef, the last alternative, is taken by the
// default.
ValueKind KindOf(const Value& v) {
    switch (v.index()) {
        case 0: return ValueKind::None;
        case 1: return ValueKind::Bool;
        case 2: return ValueKind::Int;
        case 3: return ValueKind::Float;
        case 4: return ValueKind::String;
        case 5: return ValueKind::Vector2;
        case 6: return ValueKind::Vector3;
        case 7: return ValueKind::Color;
        case 8: return ValueKind::Enum;
        default: return ValueKind::Object;
    }
}

const char* KindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::None: return "none";
        case ValueKind::Bool: return "bool";
        case ValueKind::Int: return "int";
        case ValueKind::Float: return "float";
        case ValueKind::String: return "string";
        case ValueKind::Vector2: return "Vector2";
        case ValueKind::Vector3: return "Vector3";
        case ValueKind::Color: return "Color";
        case ValueKind::Enum: return "enum";
        case ValueKind::Object: return "object";
    }
    return "?";
}

// Equal kinds pass straight through; otherwise the switch lists the source kinds accepted for each
// wanted kind. Bool, String and Color have no case, so they accept only their own kind.
std::optional<Value> ConvertTo(const Value& v, ValueKind wanted, std::string_view enumType) {
    ValueKind have = KindOf(v);
    if (have == wanted) {
        if (wanted == ValueKind::Enum && !enumType.empty()) {
            // The integer is kept and only the type name is replaced, so the result carries the
            // name the caller asked for. Without an enumType the value keeps its own name.
            EnumValue e = std::get<EnumValue>(v);
            e.typeName = std::string(enumType);
            return Value(e);
        }
        return v;
    }
    switch (wanted) {
        case ValueKind::Float:
            if (have == ValueKind::Int) return Value(static_cast<float>(std::get<std::int32_t>(v)));
            break;
        case ValueKind::Int:
            if (have == ValueKind::Enum) return Value(static_cast<std::int32_t>(std::get<EnumValue>(v).value));
            if (have == ValueKind::Float) {
                float f = std::get<float>(v);
                // Accepts 3.0 but not 3.5. NaN fails the first test because it never equals
                // itself. As a float the limit is 2147483648, so infinities and values too large
                // for the cast fail the second.
                if (std::nearbyint(f) == f && std::fabs(f) < 2147483647.f) return Value(static_cast<std::int32_t>(f));
            }
            break;
        case ValueKind::Enum:
            if (have == ValueKind::Int) return Value(EnumValue{std::string(enumType), std::get<std::int32_t>(v)});
            break;
        case ValueKind::Vector3:
            if (have == ValueKind::Vector2) return Value(Vector3(std::get<Vector2>(v)));
            break;
        case ValueKind::Vector2:
            if (have == ValueKind::Vector3) return Value(static_cast<Vector2>(std::get<Vector3>(v)));
            break;
        case ValueKind::Object:
            // None stands for a null reference, so it becomes an empty ObjectRef whose get()
            // returns null.
            if (have == ValueKind::None) return Value(ObjectRef{});
            break;
        default: break;
    }
    return std::nullopt;
}

// Returns a view into the caller's text, which must outlive the result. Text made only of blanks
// gives an empty view. The cast to unsigned char is needed because std::isspace is undefined for
// negative char values.
std::string_view Trim(std::string_view text) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string FormatFloat(float v) {
    std::array<char, 64> buf{};
    // Without a format or precision, to_chars writes the fewest digits that read back to the same
    // float, such as 0.25. That always fits in 64 characters, so the error code is not consulted.
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return std::string(buf.data(), r.ptr);
}

std::string FormatFixed(float v, int decimals) {
    std::array<char, 128> buf{};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, decimals);
    // The buffer runs out only with a very large number of decimals, as the biggest float has 39
    // digits before the point. The shortest form is used then.
    if (r.ec != std::errc()) return FormatFloat(v);
    return std::string(buf.data(), r.ptr);
}

std::optional<float> ParseFloat(std::string_view text) {
    text = Trim(text);
    // from_chars does not accept a leading plus sign, so it is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    float v = 0.f;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // pointer must be checked too. "1.5x" is refused here for that reason.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int32_t v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // A number outside the 32-bit range, such as 3000000000, sets the error code and is refused,
    // as is "12x" for its leftover character.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<bool> ParseBool(std::string_view text) {
    text = Trim(text);
    // Only a is lowered, so b has to be given in lower case.
    auto equalsNoCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
        return true;
    };
    if (equalsNoCase(text, "true")) return true;
    if (equalsNoCase(text, "false")) return false;
    return std::nullopt;
}

std::string Vector3ToString(Vector3 v) {
    return "(" + FormatFixed(v.x, 3) + ", " + FormatFixed(v.y, 3) + ", " + FormatFixed(v.z, 3) + ")";
}

std::string Vector2ToString(Vector2 v) { return Vector3ToString(Vector3(v.x, v.y, 0.f)); }

namespace {
// Strips parentheses only when they are the very first and last characters, then cuts at each
// comma. Blanks stay in the parts, since ParseFloat trims them. The views point into the caller's
// text. There is always at least one part: empty text gives one empty part, which ParseFloat later
// refuses.
std::vector<std::string_view> VectorParts(std::string_view text) {
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return parts;
}
}  // namespace

std::optional<Vector3> StringToVector3(std::string_view text) {
    auto parts = VectorParts(text);
    // Parts after the third are ignored, while fewer than three fail: "(1, 2)" is not read as
    // having z = 0.
    if (parts.size() < 3) return std::nullopt;
    auto x = ParseFloat(parts[0]), y = ParseFloat(parts[1]), z = ParseFloat(parts[2]);
    if (!x || !y || !z) return std::nullopt;
    return Vector3(*x, *y, *z);
}

std::optional<Vector2> StringToVector2(std::string_view text) {
    auto parts = VectorParts(text);
    if (parts.size() < 2) return std::nullopt;
    auto x = ParseFloat(parts[0]), y = ParseFloat(parts[1]);
    if (!x || !y) return std::nullopt;
    return Vector2(*x, *y);
}

namespace {
// Returns 0 to 15, or -1 for a character that is not a hex digit.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
// Clamping first keeps the result within 0 to 255, which ColorToHex relies on to write exactly two
// digits.
int Channel(float f) { return static_cast<int>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f)); }

struct NamedColor {
    const char* name;
    Color color;
};
// The colour names the HTML reader knows.
constexpr NamedColor kNamedColors[] = {
    {"red", {1, 0, 0, 1}},        {"cyan", {0, 1, 1, 1}},         {"blue", {0, 0, 1, 1}},
    {"darkblue", {0, 0, 0.627451f, 1}}, {"lightblue", {0.678431f, 0.847059f, 0.901961f, 1}},
    {"purple", {0.501961f, 0, 0.501961f, 1}}, {"yellow", {1, 1, 0, 1}}, {"lime", {0, 1, 0, 1}},
    {"fuchsia", {1, 0, 1, 1}},    {"white", {1, 1, 1, 1}},        {"silver", {0.752941f, 0.752941f, 0.752941f, 1}},
    {"grey", {0.501961f, 0.501961f, 0.501961f, 1}}, {"gray", {0.501961f, 0.501961f, 0.501961f, 1}},
    {"black", {0, 0, 0, 1}},      {"orange", {1, 0.647059f, 0, 1}}, {"brown", {0.647059f, 0.164706f, 0.164706f, 1}},
    {"maroon", {0.501961f, 0, 0, 1}}, {"green", {0, 0.501961f, 0, 1}}, {"olive", {0.501961f, 0.501961f, 0, 1}},
    {"navy", {0, 0, 0.501961f, 1}}, {"teal", {0, 0.501961f, 0.501961f, 1}}, {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
};
}  // namespace

std::string ColorToHex(Color c) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (float f : {c.r, c.g, c.b, c.a}) {
        int v = Channel(f);
        // The high four bits give the first digit and the low four the second: 128 becomes "80".
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

// Text without "#" is looked up by name in any letter case; the table's names must stay in lower
// case for this to match. Blanks are not trimmed.
std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() != '#') {
        std::string lower;
        for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const auto& n : kNamedColors)
            if (lower == n.name) return n.color;
        return std::nullopt;
    }
    std::string_view hex = text.substr(1);
    // Checking every digit up front means the helpers below never compute with Hex's -1.
    for (char c : hex)
        if (Hex(c) < 0) return std::nullopt;
    auto pair = [&](std::size_t i) { return (Hex(hex[i]) * 16 + Hex(hex[i + 1])) / 255.f; };
    // Multiplying by 17 doubles the digit, as the short HTML form means: 8 becomes 0x88, or 136.
    auto single = [&](std::size_t i) { return (Hex(hex[i]) * 17) / 255.f; };
    // The length alone selects the form and keeps the indices in range. A lone "#" or five digits
    // match no case and fail.
    switch (hex.size()) {
        case 3: return Color{single(0), single(1), single(2), 1.f};
        case 4: return Color{single(0), single(1), single(2), single(3)};
        case 6: return Color{pair(0), pair(2), pair(4), 1.f};
        case 8: return Color{pair(0), pair(2), pair(4), pair(6)};
        default: return std::nullopt;
    }
}

}  // namespace engine::reflect
