#pragma once
// Arrays in the JSON form of an object with the single member "Items": {"Items":[...]}.
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace ZelkorGames::GameSystem {

class JsonHelper {
public:
    template <class T>
    struct Wrapper {
        std::vector<T> Items;
    };

    // T needs nlohmann's to_json / from_json.
    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        nlohmann::json wrapper;
        wrapper["Items"] = array;
        return prettyPrint ? wrapper.dump(4) : wrapper.dump();
    }
    // Throws (nlohmann::json::exception, std::invalid_argument) for text that is not such an object.
    // No "Items": an empty array.
    template <class T>
    static std::vector<T> FromJson(const std::string& json) {
        const auto parsed = nlohmann::json::parse(json);
        if (!parsed.is_object()) throw std::invalid_argument("JsonHelper: the text is not a JSON object");
        const auto it = parsed.find("Items");
        if (it == parsed.end() || it->is_null()) return {};
        return it->get<std::vector<T>>();
    }
};

}  // namespace ZelkorGames::GameSystem
