/*
 * Hands out one id for each distinct name and turns ids back into names, through a single table
 * that lives for the whole run and only grows.
 */
#include "engine/render/RenderTypes.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace engine::render {

namespace {

struct NameTable {
    std::unordered_map<std::string, NameId> ids;
    // Slot 0 holds the empty name, so real ids start at 1; growing a deque keeps NameOf's
    // references valid.
    std::deque<std::string> names{std::string()};
};

NameTable& Names() {
    static NameTable table;
    return table;
}

}  // namespace

NameId InternName(std::string_view name) {
    if (name.empty()) return 0;
    NameTable& t = Names();
    auto it = t.ids.find(std::string(name));
    if (it != t.ids.end()) return it->second;
    auto id = static_cast<NameId>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(t.names.back(), id);
    return id;
}

const std::string& NameOf(NameId id) {
    NameTable& t = Names();
    return id < t.names.size() ? t.names[id] : t.names[0];
}

}  // namespace engine::render
