#pragma once
// How each kind of stored member becomes a stored value and back. A handler is chosen by the member's
// declared type; the texts it writes are the stored file's format.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "framework/EntityToPlayerPrefs/DateTime.h"

namespace Assets::Plugins::EntityToPlayerPrefs {

// A member type the mapper has no handler for.
class NotSupportedFieldTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A stored text that does not read as its member's type.
class FieldFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An enumeration's value, as its underlying integer.
struct EnumFieldValue {
    std::int64_t value = 0;
    bool operator==(const EnumFieldValue&) const = default;
};

using FieldValue = std::variant<std::string, bool, std::int32_t, float, DateTime, engine::Vector2, engine::Vector3,
                                std::vector<std::int32_t>, std::vector<std::string>, EnumFieldValue>;

enum class FieldKind {
    String, Bool, Int, Float, DateTime, Vector2, Vector3, ListOfInts, ListOfStrings, Enum, Unsupported
};

// A member's declared type as the factory sees it.
struct FieldType {
    FieldKind kind = FieldKind::Unsupported;
    std::string fullName;
    std::type_index type = typeid(void);
};

// The readable name of a C++ type ("std::vector<bool, std::allocator<bool> >", "long").
std::string TypeFullName(const std::type_info& type);
// The name without namespaces ("Wallet" for "game::Wallet").
std::string TypeSimpleName(const std::type_info& type);

template <class M>
constexpr FieldKind FieldKindOf() {
    using V = std::remove_cvref_t<M>;
    if constexpr (std::is_same_v<V, std::string>) return FieldKind::String;
    else if constexpr (std::is_same_v<V, bool>) return FieldKind::Bool;
    else if constexpr (std::is_same_v<V, std::int32_t>) return FieldKind::Int;
    else if constexpr (std::is_same_v<V, float>) return FieldKind::Float;
    else if constexpr (std::is_same_v<V, DateTime>) return FieldKind::DateTime;
    else if constexpr (std::is_same_v<V, engine::Vector2>) return FieldKind::Vector2;
    else if constexpr (std::is_same_v<V, engine::Vector3>) return FieldKind::Vector3;
    else if constexpr (std::is_same_v<V, std::vector<std::int32_t>>) return FieldKind::ListOfInts;
    else if constexpr (std::is_same_v<V, std::vector<std::string>>) return FieldKind::ListOfStrings;
    else if constexpr (std::is_enum_v<V>) return FieldKind::Enum;
    else return FieldKind::Unsupported;
}

template <class M>
FieldType FieldTypeOf() {
    using V = std::remove_cvref_t<M>;
    return {FieldKindOf<V>(), TypeFullName(typeid(V)), typeid(V)};
}

// A member's value as a FieldValue, and back. Only called for supported kinds.
template <class M>
FieldValue ToFieldValue(const M& value) {
    if constexpr (std::is_enum_v<M>) {
        return EnumFieldValue{static_cast<std::int64_t>(value)};
    } else if constexpr (FieldKindOf<M>() != FieldKind::Unsupported) {
        return FieldValue(std::in_place_type<M>, value);
    } else {
        throw NotSupportedFieldTypeError("Not supported field type: " + FieldTypeOf<M>().fullName);
    }
}

template <class M>
void FromFieldValue(FieldValue&& value, M& target) {
    if constexpr (std::is_enum_v<M>) {
        target = static_cast<M>(std::get<EnumFieldValue>(value).value);
    } else if constexpr (FieldKindOf<M>() != FieldKind::Unsupported) {
        target = std::get<M>(std::move(value));
    } else {
        throw NotSupportedFieldTypeError("Not supported field type: " + FieldTypeOf<M>().fullName);
    }
}

class PlayerPrefsFieldHandler {
public:
    virtual ~PlayerPrefsFieldHandler() = default;
    // Reads the stored value under the key. Throws FieldFormatError for a stored text that doesn't parse.
    virtual FieldValue GetValue(const std::string& fieldKey) const = 0;
    // Stores a member's value under the key.
    virtual void SetValue(const std::string& fieldKey, const FieldValue& value) const = 0;
};

class StringFieldHandler final : public PlayerPrefsFieldHandler {
public:
    FieldValue GetValue(const std::string& fieldKey) const override;
    void SetValue(const std::string& fieldKey, const FieldValue& value) const override;
};

class BoolFieldHandler final : public PlayerPrefsFieldHandler {
public:
    static constexpr std::string_view kPrefix = "__bool.";
    FieldValue GetValue(const std::string& fieldKey) const override;
    void SetValue(const std::string& fieldKey, const FieldValue& value) const override;
};

class IntFieldHandler final : public PlayerPrefsFieldHandler {
public:
    FieldValue GetValue(const std::string& fieldKey) const override;
    void SetValue(const std::string& fieldKey, const FieldValue& value) const override;
};

class FloatFieldHandler final : public PlayerPrefsFieldHandler {
public:
    FieldValue GetValue(const std::string& fieldKey) const override;
    void SetValue(const std::string& fieldKey, const FieldValue& value) const override;
};

class DateTimeFieldHandler final : public PlayerPrefsFieldHandler {
public:
    static constexpr std::string_view kPrefix = "__dt.";
    FieldValue GetValue(const std::string& fieldKey) const override;
    void SetValue(const std::string& fieldKey, const FieldValue& value) const override;
};

class Vector2FieldHandler final : public PlayerPrefsFieldHandler {
public:
    static constexpr std::string_view kPrefix = "__v2.";
    FieldValue GetValue(const std::string& fieldKey) const override;
    void SetValue(const std::string& fieldKey, const FieldValue& value) const override;
};

class Vector3FieldHandler final : public PlayerPrefsFieldHandler {
public:
    static constexpr std::string_view kPrefix = "__v3.";
    FieldValue GetValue(const std::string& fieldKey) const override;
    void SetValue(const std::string& fieldKey, const FieldValue& value) const override;
};

// Lists are written even when empty (the bare prefix), so an emptied list stays empty after a reload.
class ListOfIntsHandler final : public PlayerPrefsFieldHandler {
public:
    static constexpr std::string_view kPrefix = "__li.";
    FieldValue GetValue(const std::string& fieldKey) const override;
    void SetValue(const std::string& fieldKey, const FieldValue& value) const override;
};

// Items are joined by ";"; a ";" or "\" inside an item is written with a "\" before it, and a list of one
// empty item as a lone "\", so every list reads back as it was written.
class ListOfStringsHandler final : public PlayerPrefsFieldHandler {
public:
    static constexpr std::string_view kPrefix = "__ls.";
    FieldValue GetValue(const std::string& fieldKey) const override;
    void SetValue(const std::string& fieldKey, const FieldValue& value) const override;

    static std::string Join(const std::vector<std::string>& items);
    static std::vector<std::string> Split(std::string_view text);
};

// Stores an enumeration's member name (the decimal value when it has none); the names come from the enum's
// entry in engine::reflect, which must be registered before the member is first saved or loaded.
class EnumFieldHandler final : public PlayerPrefsFieldHandler {
public:
    explicit EnumFieldHandler(std::type_index enumType, std::string fullName)
        : _enumType(enumType), fullName_(std::move(fullName)) {}
    FieldValue GetValue(const std::string& fieldKey) const override;
    void SetValue(const std::string& fieldKey, const FieldValue& value) const override;

private:
    std::type_index _enumType;
    std::string fullName_;
};

class PlayerPrefsFieldFactory {
public:
    // The shared handler for the type. Throws NotSupportedFieldTypeError("Not supported field type: " + the
    // type's full name) for any other type, and for an enum whose names are not registered.
    static const PlayerPrefsFieldHandler& Get(const FieldType& type);
};

// Number texts of the stored state: invariant, general form with up to 7 significant digits.
std::string FormatStoredFloat(float value);
// Reads a number text of the invariant format (blanks around allowed); nullopt when it isn't one.
std::optional<float> ParseStoredFloat(std::string_view text);
std::optional<std::int64_t> ParseStoredInteger(std::string_view text);

}  // namespace Assets::Plugins::EntityToPlayerPrefs
