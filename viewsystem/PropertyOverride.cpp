/*
 * Converts between typed reflection values and the tag and text in which an override is stored.
 * SetValue picks the tag from the value's kind and writes the text; GetValue reads the text back
 * by that tag. Object references bypass the text and live in their own field. Enum texts carry
 * their type name, so decoding depends on that type being registered beforehand.
 */
#include "viewsystem/PropertyOverride.h"

#include "engine/reflect/TypeRegistry.h"
#include "framework/Utility/Utility.h"
#include "viewsystem/ViewSystemLog.h"

namespace ZelkorGames::ViewSystem {

using namespace engine::reflect;

namespace {
// Lets the decoder log and return none in a single statement; the empty value is how callers learn
// that the text failed.
Value Unreadable(const char* type, const std::string& text) {
    ViewSystemLog::LogError("Override value \"" + text + "\" cannot be read as " + type);
    return {};
}

// "Full.Type.Name,rest" split at the first comma.
bool SplitEnumText(const std::string& text, std::string& typeName, std::string& rest) {
    // Only the first comma separates, so later ones stay in the rest; text without a comma is
    // refused. Both halves are trimmed, so "My.Type , Bold" gives "My.Type" and "Bold".
    auto comma = text.find(',');
    if (comma == std::string::npos) return false;
    typeName = std::string(Trim(std::string_view(text).substr(0, comma)));
    rest = std::string(Trim(std::string_view(text).substr(comma + 1)));
    return true;
}
}  // namespace

Value PropertyOverride::GetValue() const {
    // The text of an object override is empty and cannot rebuild the reference, so the field is
    // returned directly.
    if (s_Type == S_Type::_objcetReferenct) return ObjectReferenceValue;
    return ConvertFromStringValue(s_Type, StringValue);
}

Value PropertyOverride::ConvertFromStringValue(S_Type sType, const std::string& text) {
    switch (sType) {
        case S_Type::_bool:
            if (auto b = ParseBool(text)) return *b;
            return Unreadable("bool", text);
        case S_Type::_float:
            if (auto f = ParseFloat(text)) return *f;
            return Unreadable("float", text);
        case S_Type::_int:
            if (auto i = ParseInt(text)) return *i;
            return Unreadable("int", text);
        case S_Type::_color:
            // Stored colours have no leading '#', which the HTML parser is given here. "FF000080"
            // is read as "#FF000080": full red with alpha 128/255.
            return ParseHtmlColor("#" + text).value_or(engine::Color{0.f, 0.f, 0.f, 1.f});
        case S_Type::_objcetReferenct: return ObjectRef{};
        case S_Type::_string: return text;
        case S_Type::_vector3:
            if (auto v = StringToVector3(text)) return *v;
            return Unreadable("Vector3", text);
        case S_Type::_vector2:
            if (auto v = StringToVector2(text)) return *v;
            return Unreadable("Vector2", text);
        case S_Type::_enum:
        case S_Type::_enumFlag: {
            std::string typeName, rest;
            if (!SplitEnumText(text, typeName, rest)) return Unreadable("enum", text);
            // Looked up in the engine's type registry (every registered module).
            const TypeInfo* type = GameSystem::Utility::GetType(typeName);
            if (!type || !type->IsEnum()) return Unreadable("enum (unknown type)", text);
            // Flags are stored as a number because a combination may have no single name: with
            // members 1 and 4, both set is stored as 5. A plain enum is stored by member name
            // instead and must match one.
            if (sType == S_Type::_enumFlag) return EnumValue{typeName, ParseInt(rest).value_or(0)};
            auto v = type->enumInfo()->ValueOf(rest);
            if (!v) return Unreadable("enum member", text);
            return EnumValue{typeName, *v};
        }
    }
    return {};
}

void PropertyOverride::SetValue(const Value& value) {
    switch (KindOf(value)) {
        case ValueKind::None:
            // None has no tag of its own and is kept as an empty object reference.
            s_Type = S_Type::_objcetReferenct;
            ObjectReferenceValue = {};
            break;
        // The value kinds in this group leave ObjectReferenceValue as it was; GetValue does not
        // look at it under these tags.
        case ValueKind::Int: s_Type = S_Type::_int; break;
        case ValueKind::Vector3: s_Type = S_Type::_vector3; break;
        case ValueKind::Vector2: s_Type = S_Type::_vector2; break;
        case ValueKind::String: s_Type = S_Type::_string; break;
        case ValueKind::Float: s_Type = S_Type::_float; break;
        case ValueKind::Bool: s_Type = S_Type::_bool; break;
        case ValueKind::Color: s_Type = S_Type::_color; break;
        case ValueKind::Object:
            s_Type = S_Type::_objcetReferenct;
            ObjectReferenceValue = std::get<ObjectRef>(value);
            break;
        case ValueKind::Enum: {
            const TypeInfo* type = TypeRegistry::Global().Find(std::get<EnumValue>(value).typeName);
            // The flags tag needs a registered enum marked as flags; an unregistered type gets the
            // plain enum tag.
            s_Type = (type && type->IsEnum() && type->enumInfo()->flags) ? S_Type::_enumFlag : S_Type::_enum;
            break;
        }
    }
    // Runs for every kind, so an object or none also clears the text left by an earlier value.
    StringValue = ConvertToStringValue(value);
}

std::string PropertyOverride::ConvertToStringValue(const Value& value) {
    switch (KindOf(value)) {
        case ValueKind::None: return {};
        case ValueKind::Vector3: return Vector3ToString(std::get<engine::Vector3>(value));
        case ValueKind::Vector2: return Vector2ToString(std::get<engine::Vector2>(value));
        case ValueKind::Color: return ColorToHex(std::get<engine::Color>(value));
        case ValueKind::Enum: {
            const auto& e = std::get<EnumValue>(value);
            const TypeInfo* type = TypeRegistry::Global().Find(e.typeName);
            // Only a registered plain enum whose value has a name is written by name. Flags,
            // unknown types and unnamed values fall through to the number.
            if (type && type->IsEnum() && !type->enumInfo()->flags) {
                std::string name = type->enumInfo()->NameOf(e.value);
                if (!name.empty()) return e.typeName + "," + name;
            }
            return e.typeName + "," + std::to_string(e.value);
        }
        case ValueKind::Bool: return std::get<bool>(value) ? "True" : "False";
        case ValueKind::Int: return std::to_string(std::get<std::int32_t>(value));
        case ValueKind::Float: return FormatFloat(std::get<float>(value));
        case ValueKind::String: return std::get<std::string>(value);
        case ValueKind::Object: return {};
    }
    return {};
}

}  // namespace ZelkorGames::ViewSystem
