#pragma once
// Two colours set together in data assets: the ends of a two-colour tint (see Gradient). In asset files a pair
// is {"Vertext1": colour, "Vertext2": colour}; a colour is an HTML text ("#RRGGBB", "#RRGGBBAA", a colour
// name) or an array of three or four numbers from 0 to 1.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace ZelkorGames {

struct ColorPair {
    engine::Color Vertext1;
    engine::Color Vertext2;
    bool operator==(const ColorPair&) const = default;
};

// Colours count as the same when the squared differences of their four components add up to less than 1e-10.
bool SameColor(engine::Color a, engine::Color b);

// Throws a std::exception whose text says what is wrong; asset readers add the file and the field.
engine::Color ColorFromJson(const nlohmann::json& j);
// Four numbers [r, g, b, a].
nlohmann::json ColorToJson(engine::Color c);

// JSON conversion of pairs; missing members keep their defaults.
void from_json(const nlohmann::json& j, ColorPair& pair);
void to_json(nlohmann::json& j, const ColorPair& pair);

}  // namespace ZelkorGames
