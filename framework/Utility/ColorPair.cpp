/*
 * Converts colours and colour pairs to and from JSON. The pair functions are found by
 * nlohmann::json through their names and pass each member to the colour functions.
 */
#include "framework/Utility/ColorPair.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/reflect/Value.h"

namespace ZelkorGames {

// One step of an 8-bit channel, 1/255, squares to about 1.5e-5 and so already counts as different.
bool SameColor(engine::Color a, engine::Color b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

engine::Color ColorFromJson(const nlohmann::json& j) {
    if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        if (auto c = engine::reflect::ParseHtmlColor(text)) return *c;
        throw std::invalid_argument("not a colour: \"" + text + "\"");
    }
    // The size is checked before indexing, because reading past the end of a const JSON array is
    // undefined.
    if (!j.is_array() || j.size() < 3 || j.size() > 4)
        throw std::invalid_argument("a colour is a text or 3 or 4 numbers");
    engine::Color c;
    c.r = j[0].get<float>();
    c.g = j[1].get<float>();
    c.b = j[2].get<float>();
    c.a = j.size() == 4 ? j[3].get<float>() : 1.f;
    return c;
}

nlohmann::json ColorToJson(engine::Color c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }

void from_json(const nlohmann::json& j, ColorPair& pair) {
    if (!j.is_object()) throw std::invalid_argument("a colour pair is an object with \"Vertext1\" and \"Vertext2\"");
    // An absent key leaves the member as the caller had it.
    if (auto it = j.find("Vertext1"); it != j.end()) pair.Vertext1 = ColorFromJson(*it);
    if (auto it = j.find("Vertext2"); it != j.end()) pair.Vertext2 = ColorFromJson(*it);
}

void to_json(nlohmann::json& j, const ColorPair& pair) {
    j = nlohmann::json{{"Vertext1", ColorToJson(pair.Vertext1)}, {"Vertext2", ColorToJson(pair.Vertext2)}};
}

}  // namespace ZelkorGames
