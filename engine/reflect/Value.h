#pragma once
// The value variant that reflected members are read and written through, and the texts values are stored as.
// Every number text here is written and read with the "C" conventions ("." decimal separator) whatever the
// process locale, so stored files read back the same on every machine.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>

#include "engine/core/Math.h"

namespace engine::reflect {

// A value of an enumeration: the enum's full type name and its integer value.
struct EnumValue {
    std::string typeName;
    std::int64_t value = 0;
    bool operator==(const EnumValue&) const = default;
};

// A weak reference to an object (scene object, component, asset). `ptr` is the most-derived object;
// `token` expires when it is destroyed, so a stale reference reads as none.
struct ObjectRef {
    void* ptr = nullptr;
    std::weak_ptr<void> token;
    const std::type_info* type = nullptr;

    void* get() const { return (ptr && !token.expired()) ? ptr : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return get() == o.get(); }
};

enum class ValueKind { None, Bool, Int, Float, String, Vector2, Vector3, Color, Enum, Object };

using Value = std::variant<std::monostate, bool, std::int32_t, float, std::string, Vector2, Vector3, Color,
                           EnumValue, ObjectRef>;

ValueKind KindOf(const Value& v);
const char* KindName(ValueKind kind);

// Converts v to the wanted kind where that loses nothing a caller could mean (int to float, enum to int and
// back, float with an integral value to int). Nullopt when the kinds do not fit.
std::optional<Value> ConvertTo(const Value& v, ValueKind wanted, std::string_view enumType = {});

// Locale-independent number texts.
std::string FormatFloat(float v);                 // shortest text that reads back to the same float
std::string FormatFixed(float v, int decimals);   // fixed-point
std::optional<float> ParseFloat(std::string_view text);     // blanks around allowed
std::optional<std::int32_t> ParseInt(std::string_view text);  // blanks around allowed
std::optional<bool> ParseBool(std::string_view text);        // "true"/"false" in any letter case

// Vector texts: "(x, y, z)" with three decimals; a 2-vector is written as (x, y, 0.000).
std::string Vector3ToString(Vector3 v);
std::string Vector2ToString(Vector2 v);
// Reads with or without the parentheses; parts are split at ",". Nullopt when a needed part does not parse.
std::optional<Vector3> StringToVector3(std::string_view text);
std::optional<Vector2> StringToVector2(std::string_view text);

// Colours: RRGGBBAA in upper case without "#".
std::string ColorToHex(Color c);
// An HTML colour: #RGB, #RRGGBB, #RGBA, #RRGGBBAA or a colour name. Nullopt when it does not parse.
std::optional<Color> ParseHtmlColor(std::string_view text);

std::string_view Trim(std::string_view text);

}  // namespace engine::reflect
