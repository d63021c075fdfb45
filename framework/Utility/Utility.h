#pragma once
// Type lookup by name and text encodings.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::reflect {
class TypeInfo;
}

namespace ZelkorGames::GameSystem {

class Utility {
public:
    // The type registered with engine::reflect under that full name; a name qualified with a library after a
    // "," ("Name, Library") is looked up by the part before it. Null when none is registered.
    static const engine::reflect::TypeInfo* GetType(std::string_view TypeName);

    // Base64 of the text's UTF-8 bytes, and back. Base64Decode throws std::invalid_argument for a text that
    // is not Base64.
    static std::string Base64Encode(std::string_view source);
    static std::string Base64Decode(std::string_view base64Str);

    // Texts are UTF-8 here. BytesToString gives "" for bytes that are not UTF-8.
    static std::vector<std::uint8_t> StringToBytes(std::string_view source);
    static std::string BytesToString(const std::vector<std::uint8_t>& bytes);
};

}  // namespace ZelkorGames::GameSystem
