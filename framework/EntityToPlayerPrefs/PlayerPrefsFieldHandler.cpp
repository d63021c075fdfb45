/*
 * Writes typed fields to the player prefs and reads them back, most of them as text.
 * PlayerPrefsFieldFactory::Get maps a field's kind to a shared handler, whose SetValue takes the
 * matching alternative out of the variant and whose GetValue rebuilds it. Text that the parsing
 * handlers cannot read ends in a FieldFormatError. Each text format lives in a pair of methods, so
 * a prefix, separator or escape changed in one must change in the other, and texts already stored
 * must stay readable.
 */
#include "framework/EntityToPlayerPrefs/PlayerPrefsFieldHandler.h"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/reflect/TypeRegistry.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"

namespace Assets::Plugins::EntityToPlayerPrefs {

// ---- type names ----

std::string TypeFullName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc'ed buffer that the caller owns, hence the copy and the free
    // below; freeing null is harmless. If demangling fails, the raw name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

// Cuts the qualifiers by remembering where the last "::" outside brackets ended. For "a::B<c::D>"
// that is position 3, giving "B<c::D>"; the "::" inside the angle brackets is at depth 1 and does
// not count. Parentheses count too, so "(anonymous namespace)::X" gives "X".
std::string TypeSimpleName(const std::type_info& type) {
    const std::string full = TypeFullName(type);
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
    }
    return full.substr(start);
}

// ---- number texts ----

namespace {

std::string_view Trim(std::string_view text) {
    // The blanks are listed by hand so that the result does not depend on the C locale.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Folds only the ASCII letters; other bytes must match exactly.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

[[noreturn]] void BadFormat() { throw FieldFormatError("Input string was not in a correct format."); }

// Text without the prefix comes back unchanged, so values stored bare are still read.
std::string_view DropPrefix(std::string_view text, std::string_view prefix) {
    if (text.substr(0, prefix.size()) == prefix) text.remove_prefix(prefix.size());
    return text;
}

// The text after a five-character prefix, which is not checked. Too short: a format error.
std::string_view AfterPrefix(std::string_view text) {
    if (text.size() < 5) BadFormat();
    return text.substr(5);
}

// Gives one piece more than there are separators, empty ones included: "1;;2" yields "1", "" and
// "2", and an empty text yields one empty piece. The pieces are views into the text, which must
// outlive them.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

float ParseFloatOrThrow(std::string_view text) {
    const auto v = ParseStoredFloat(text);
    if (!v) BadFormat();
    return *v;
}

std::string GetString(const std::string& key, const std::string& defaultValue = "") {
    return PlayerPrefsProvider::GetString(key, defaultValue);
}

}  // namespace

std::string FormatStoredFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    // Seven significant digits in the shorter of plain and exponent form, whatever the locale: 0.1
    // gives "0.1" and 123456789 gives "1.234568E+08". Not every float survives this exactly, since
    // some need nine digits.
    const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    for (char* c = buf; c != written.ptr; ++c) {
        if (*c == 'e') *c = 'E';
    }
    return std::string(buf, written.ptr);
}

std::optional<float> ParseStoredFloat(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "NaN")) return std::numeric_limits<float>::quiet_NaN();
    if (EqualsIgnoreCase(text, "Infinity") || EqualsIgnoreCase(text, "+Infinity"))
        return std::numeric_limits<float>::infinity();
    if (EqualsIgnoreCase(text, "-Infinity")) return -std::numeric_limits<float>::infinity();
    // from_chars takes no leading plus, so one is dropped here. "+-5" keeps its plus and is
    // refused by the first-character check below.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // Digits only: from_chars would also take "inf" and "nan" spelt other ways.
    const char first = text[0] == '-' ? (text.size() > 1 ? text[1] : '\0') : text[0];
    if (!(first == '.' || (first >= '0' && first <= '9'))) return std::nullopt;
    float value = 0.f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring the parse to reach the end refuses "1.5x", which from_chars alone would read as
    // 1.5. A value out of float's range is refused as well.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::int64_t> ParseStoredInteger(std::string_view text) {
    text = Trim(text);
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // As with floats, the whole text must be used: "12a", a blank text and a number beyond 64 bits
    // all give nothing.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// ---- handlers ----

FieldValue StringFieldHandler::GetValue(const std::string& fieldKey) const { return GetString(fieldKey); }

void StringFieldHandler::SetValue(const std::string& fieldKey, const FieldValue& value) const {
    // std::get throws std::bad_variant_access when the value holds another type, so the caller
    // must pair the handler with the field's kind. The other setters rely on the same pairing.
    PlayerPrefsProvider::SetString(fieldKey, std::get<std::string>(value));
}

FieldValue BoolFieldHandler::GetValue(const std::string& fieldKey) const {
    const std::string stored = GetString(fieldKey);
    const std::string_view text = Trim(DropPrefix(stored, kPrefix));
    if (EqualsIgnoreCase(text, "True")) return true;
    if (EqualsIgnoreCase(text, "False")) return false;
    // Neither word was found, so the provider's own bool reading decides, with false as the
    // default.
    return PlayerPrefsProvider::GetBool(fieldKey, false);
}

void BoolFieldHandler::SetValue(const std::string& fieldKey, const FieldValue& value) const {
    PlayerPrefsProvider::SetString(fieldKey, std::string(kPrefix) + (std::get<bool>(value) ? "True" : "False"));
}

FieldValue IntFieldHandler::GetValue(const std::string& fieldKey) const {
    return PlayerPrefsProvider::GetInt(fieldKey, 0);
}

void IntFieldHandler::SetValue(const std::string& fieldKey, const FieldValue& value) const {
    PlayerPrefsProvider::SetInt(fieldKey, std::get<std::int32_t>(value));
}

FieldValue FloatFieldHandler::GetValue(const std::string& fieldKey) const {
    return PlayerPrefsProvider::GetFloat(fieldKey, 0.f);
}

void FloatFieldHandler::SetValue(const std::string& fieldKey, const FieldValue& value) const {
    PlayerPrefsProvider::SetFloat(fieldKey, std::get<float>(value));
}

FieldValue DateTimeFieldHandler::GetValue(const std::string& fieldKey) const {
    const std::string stored = GetString(fieldKey);
    const std::string_view rest = DropPrefix(stored, kPrefix);
    // Checked before parsing because an empty text is no number: a missing key gives the default
    // value, tick 0 of unspecified kind, not an error.
    if (rest.empty()) return DateTime{};
    const auto binary = ParseStoredInteger(rest);
    if (!binary) BadFormat();
    try {
        return DateTime::FromBinary(*binary);
    } catch (const std::invalid_argument& e) {
        // Ticks out of range surface as the same error type as unreadable text, so callers have
        // one type to catch.
        throw FieldFormatError(e.what());
    }
}

void DateTimeFieldHandler::SetValue(const std::string& fieldKey, const FieldValue& value) const {
    // The binary form is written as a signed decimal. Tick 0 of kind Utc is 2^62, written as
    // 4611686018427387904 after the prefix, and local values come out negative because bit 63 is
    // set.
    PlayerPrefsProvider::SetString(fieldKey, std::string(kPrefix) + std::to_string(std::get<DateTime>(value).ToBinary()));
}

FieldValue Vector2FieldHandler::GetValue(const std::string& fieldKey) const {
    const std::string stored = GetString(fieldKey);
    // Unlike the date and the lists, a vector has no empty reading: a missing key gives a text
    // shorter than five characters and throws. The parts point into stored, which therefore has to
    // stay a named local.
    const auto parts = SplitAt(AfterPrefix(stored), ';');
    // Only too few parts are refused; further ones are ignored.
    if (parts.size() < 2) throw FieldFormatError("Index was outside the bounds of the array.");
    return engine::Vector2(ParseFloatOrThrow(parts[0]), ParseFloatOrThrow(parts[1]));
}

void Vector2FieldHandler::SetValue(const std::string& fieldKey, const FieldValue& value) const {
    const auto& v = std::get<engine::Vector2>(value);
    // The reader skips exactly five characters without looking at them, so the prefix has to be
    // that long.
    PlayerPrefsProvider::SetString(fieldKey, std::string(kPrefix) + FormatStoredFloat(v.x) + ";" + FormatStoredFloat(v.y));
}

FieldValue Vector3FieldHandler::GetValue(const std::string& fieldKey) const {
    const std::string stored = GetString(fieldKey);
    const auto parts = SplitAt(AfterPrefix(stored), ';');
    if (parts.size() < 3) throw FieldFormatError("Index was outside the bounds of the array.");
    return engine::Vector3(ParseFloatOrThrow(parts[0]), ParseFloatOrThrow(parts[1]), ParseFloatOrThrow(parts[2]));
}

void Vector3FieldHandler::SetValue(const std::string& fieldKey, const FieldValue& value) const {
    const auto& v = std::get<engine::Vector3>(value);
    PlayerPrefsProvider::SetString(fieldKey, std::string(kPrefix) + FormatStoredFloat(v.x) + ";" +
                                                 FormatStoredFloat(v.y) + ";" + FormatStoredFloat(v.z));
}

FieldValue ListOfIntsHandler::GetValue(const std::string& fieldKey) const {
    // The prefix itself is the default, so a missing key reads as an empty list.
    const std::string stored = GetString(fieldKey, std::string(kPrefix));
    std::vector<std::int32_t> items;
    // Shorter than the prefix (an empty text): no items.
    if (stored.size() <= kPrefix.size()) return items;
    // The prefix is skipped by length, not compared. An empty piece, as in "3;;4", is not a number
    // and fails the whole list.
    for (const auto piece : SplitAt(std::string_view(stored).substr(kPrefix.size()), ';')) {
        const auto v = ParseStoredInteger(piece);
        if (!v) BadFormat();
        // Parsing is 64-bit, so the range is checked before the cast; 2147483648 throws here where
        // the cast would give -2147483648.
        if (*v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max())
            throw FieldFormatError("Value was either too large or too small for an Int32.");
        items.push_back(static_cast<std::int32_t>(*v));
    }
    return items;
}

void ListOfIntsHandler::SetValue(const std::string& fieldKey, const FieldValue& value) const {
    // An empty list leaves the prefix alone, which GetValue reads back as no items.
    std::string text(kPrefix);
    bool first = true;
    for (const std::int32_t item : std::get<std::vector<std::int32_t>>(value)) {
        if (!first) text += ';';
        first = false;
        text += std::to_string(item);
    }
    PlayerPrefsProvider::SetString(fieldKey, text);
}

std::string ListOfStringsHandler::Join(const std::vector<std::string>& items) {
    // One empty item would otherwise join to an empty text, the same as no items at all. The lone
    // backslash tells them apart.
    if (items.size() == 1 && items[0].empty()) return "\\";
    std::string text;
    bool first = true;
    for (const auto& item : items) {
        if (!first) text += ';';
        first = false;
        for (const char c : item) {
            // Escaping both characters keeps separators inside an item apart from those between
            // items: the items "a;b" and "c" become "a\;b;c".
            if (c == ';' || c == '\\') text += '\\';
            text += c;
        }
    }
    return text;
}

std::vector<std::string> ListOfStringsHandler::Split(std::string_view text) {
    std::vector<std::string> items;
    if (text.empty()) return items;
    // The first item is open before any character is read and each bare ";" opens another, so "a;"
    // gives "a" and an empty item.
    items.emplace_back();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ';') {
            items.emplace_back();
        } else if (c == '\\' && i + 1 == text.size()) {
            // A lone "\" at the end stands for nothing (it marks a list of one empty item).
        } else if (c == '\\' && (text[i + 1] == ';' || text[i + 1] == '\\')) {
            // The increment steps over the escaped character, so the loop does not take it for a
            // separator or for the start of another escape.
            items.back() += text[++i];
        } else {
            items.back() += c;  // any other "\" is an ordinary character
        }
    }
    return items;
}

FieldValue ListOfStringsHandler::GetValue(const std::string& fieldKey) const {
    const std::string stored = GetString(fieldKey, std::string(kPrefix));
    if (stored.size() <= kPrefix.size()) return std::vector<std::string>{};
    return Split(std::string_view(stored).substr(kPrefix.size()));
}

void ListOfStringsHandler::SetValue(const std::string& fieldKey, const FieldValue& value) const {
    PlayerPrefsProvider::SetString(fieldKey, std::string(kPrefix) + Join(std::get<std::vector<std::string>>(value)));
}

namespace {

// Null for a type that is not registered or is no enum. The factory checks this before it builds
// an enum handler, which is why the handler's methods use the result unchecked.
const engine::reflect::EnumInfo* EnumInfoOf(std::type_index type) {
    const auto* info = engine::reflect::TypeRegistry::Global().Find(type);
    return info ? info->enumInfo() : nullptr;
}

}  // namespace

FieldValue EnumFieldHandler::GetValue(const std::string& fieldKey) const {
    const std::string stored = GetString(fieldKey);
    const auto* info = EnumInfoOf(_enumType);
    const std::string_view text = Trim(stored);
    // Names are tried first, then a plain number, then a flags list. A number is accepted even if
    // no member has that value, which lets SetValue's numeric fallback be read back.
    if (const auto v = info->ValueOf(text)) return EnumFieldValue{*v};
    if (const auto v = ParseStoredInteger(text)) return EnumFieldValue{*v};
    if (info->flags && text.find(',') != std::string_view::npos) {
        std::int64_t combined = 0;
        bool all = true;
        for (const auto piece : SplitAt(text, ',')) {
            const auto v = info->ValueOf(Trim(piece));
            // One unknown name spoils the whole list; the flags that were recognised are not
            // returned on their own.
            if (!v) all = false;
            else combined |= *v;
        }
        if (all) return EnumFieldValue{combined};
    }
    throw FieldFormatError("Requested value '" + stored + "' was not found.");
}

void EnumFieldHandler::SetValue(const std::string& fieldKey, const FieldValue& value) const {
    const std::int64_t v = std::get<EnumFieldValue>(value).value;
    const auto* info = EnumInfoOf(_enumType);
    std::string text = info->NameOf(v);
    if (text.empty() && info->flags && v != 0) {
        // A combination of flags: the names of its members from the lowest value up, joined by ", ".
        std::int64_t rest = v;
        std::vector<std::string> names;
        // Walks the members backwards, so with ascending values the widest flags are taken first.
        // With A=1, B=2, AB=3 and C=4, the value 7 takes C, leaving 3, then AB, leaving 0, and is
        // written as "AB, C". Zero members are skipped, as they would match any value.
        for (auto it = info->members.rbegin(); it != info->members.rend(); ++it) {
            if (it->second != 0 && (rest & it->second) == it->second) {
                names.push_back(it->first);
                rest &= ~it->second;
            }
        }
        // Bits that no member covers leave a rest; the names are then dropped and the number is
        // written, so no bit is lost.
        if (rest == 0) {
            for (auto it = names.rbegin(); it != names.rend(); ++it) {
                if (!text.empty()) text += ", ";
                text += *it;
            }
        }
    }
    if (text.empty()) text = std::to_string(v);
    PlayerPrefsProvider::SetString(fieldKey, text);
}

// ---- factory ----

const PlayerPrefsFieldHandler& PlayerPrefsFieldFactory::Get(const FieldType& type) {
    // Built on the first call and kept until the program ends, so the references handed out stay
    // valid.
    static const StringFieldHandler _stringFieldHandler;
    static const BoolFieldHandler _boolFieldHandler;
    static const IntFieldHandler _intFieldHandler;
    static const FloatFieldHandler _floatFieldHandler;
    static const DateTimeFieldHandler _dateTimeFieldHandler;
    static const Vector2FieldHandler _vector2FieldHandler;
    static const Vector3FieldHandler _vector3FieldHandler;
    static const ListOfIntsHandler _listOfIntsHandler;
    static const ListOfStringsHandler _listOfStringsHandler;
    static std::map<std::type_index, std::unique_ptr<EnumFieldHandler>> _enumFieldHandlers;

    switch (type.kind) {
        case FieldKind::String: return _stringFieldHandler;
        case FieldKind::Bool: return _boolFieldHandler;
        case FieldKind::Int: return _intFieldHandler;
        case FieldKind::Float: return _floatFieldHandler;
        case FieldKind::DateTime: return _dateTimeFieldHandler;
        case FieldKind::Vector2: return _vector2FieldHandler;
        case FieldKind::Vector3: return _vector3FieldHandler;
        case FieldKind::ListOfInts: return _listOfIntsHandler;
        case FieldKind::ListOfStrings: return _listOfStringsHandler;
        case FieldKind::Enum: {
            auto it = _enumFieldHandlers.find(type.type);
            if (it != _enumFieldHandlers.end()) return *it->second;
            // Refuses an unregistered enum here, before a handler exists whose reads and writes
            // would use null names.
            if (!EnumInfoOf(type.type))
                throw NotSupportedFieldTypeError("Not supported field type: " + type.fullName +
                                                 " (its names are not registered with engine::reflect)");
            auto handler = std::make_unique<EnumFieldHandler>(type.type, type.fullName);
            // The map owns the handler through a pointer, so its address stays the same when
            // handlers for other enums are added.
            return *_enumFieldHandlers.emplace(type.type, std::move(handler)).first->second;
        }
        // Leaves the switch for the throw below, which also catches a kind outside the listed
        // ones.
        case FieldKind::Unsupported: break;
    }
    throw NotSupportedFieldTypeError("Not supported field type: " + type.fullName);
}

}  // namespace Assets::Plugins::EntityToPlayerPrefs
