#pragma once
// A stored value of a runtime override: its type tag and its text (or an object reference). The texts are the
// configuration's own and are read and written the same way on every machine.
#include <string>

#include "engine/reflect/Value.h"

namespace ZelkorGames::ViewSystem {

class PropertyOverride {
public:
    enum class S_Type {
        _bool = 0,
        _float = 1,
        _int = 2,
        _color = 3,
        _objcetReferenct = 4,
        _string = 5,
        _enum = 6,
        _vector3 = 7,
        _vector2 = 8,
        _enumFlag = 9,
    };

    int defaultBindingFlags = 52;
    S_Type s_Type = S_Type::_string;
    engine::reflect::ObjectRef ObjectReferenceValue;
    // The stored name of the referenced object (how a file names it); resolved into ObjectReferenceValue.
    std::string ObjectReferenceName;
    std::string StringValue;

    engine::reflect::Value GetValue() const;
    void SetValue(const engine::reflect::Value& value);
    void SetType(S_Type t) { s_Type = t; }

    // Decodes a stored text. A text that does not read as its type gives none and logs why; a colour that does
    // not parse gives opaque black and a flag integer that does not parse gives 0, as stored files expect.
    static engine::reflect::Value ConvertFromStringValue(S_Type sType, const std::string& StringValue);
    static std::string ConvertToStringValue(const engine::reflect::Value& value);
};

}  // namespace ZelkorGames::ViewSystem
