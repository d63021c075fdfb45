/*
 * Reads the settings of screen parts from JSON and tolerates bad input: a field that is absent or
 * of the wrong type leaves the caller's value as it was. ScreenPaths keeps the object paths that
 * fields name, finds them below the owner and reports the missing ones. The Read overloads fill
 * single values and lists, and ReadOverride builds a set of view overrides from a list of entries.
 */
#include "ui/common/ScreenFields.h"

#include "engine/core/Diagnostics.h"
#include "engine/reflect/Value.h"

// A single string is stored as a list of one, so both forms are looked up alike. Reading a name
// again replaces its paths, unless the field is absent or neither a string nor an array.
void ScreenPaths::Read(const nlohmann::json& fields, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        auto it = fields.find(name);
        if (it == fields.end()) continue;
        std::vector<std::string> paths;
        if (it->is_string()) {
            paths.push_back(it->get<std::string>());
        } else if (it->is_array()) {
            // Entries that aren't strings are dropped, so the paths after them move up by one
            // place.
            for (const auto& p : *it)
                if (p.is_string()) paths.push_back(p.get<std::string>());
        } else {
            continue;
        }
        paths_[name] = std::move(paths);
    }
}

engine::GameObject* ScreenPaths::FindObject(engine::Component& owner, const std::string& path) {
    engine::Transform* own = owner.transform();
    if (!own) return nullptr;
    // An empty path means the owner's own object.
    if (path.empty()) return owner.gameObject();
    engine::Transform* t = own->Find(path);
    return t ? t->gameObject() : nullptr;
}

void ScreenPaths::Missing(engine::Component& owner, const std::string& name, const std::string& path) {
    // The owner may have no object, in which case "?" stands for its name.
    engine::Log::Error(engine::ShortTypeName(typeid(owner)) + " on " + (owner.gameObject() ? owner.gameObject()->name() : "?") +
                       ": the field " + name + " names \"" + path + "\", which is not there or lacks the part");
}

namespace screen_fields {

void Read(const nlohmann::json& f, const char* name, float& out) {
    // Whole numbers are accepted too: 2 is read as 2.0.
    if (auto it = f.find(name); it != f.end() && it->is_number()) out = it->get<float>();
}
void Read(const nlohmann::json& f, const char* name, int& out) {
    // Stricter than the float version: 3.0 is a floating-point value in JSON and is ignored here.
    if (auto it = f.find(name); it != f.end() && it->is_number_integer()) out = it->get<int>();
}
void Read(const nlohmann::json& f, const char* name, bool& out) {
    if (auto it = f.find(name); it != f.end() && it->is_boolean()) out = it->get<bool>();
}
void Read(const nlohmann::json& f, const char* name, std::string& out) {
    if (auto it = f.find(name); it != f.end() && it->is_string()) out = it->get<std::string>();
}

namespace {
// Accepts an HTML colour string or an array of three or four numbers, and writes to out only on
// success, which is how callers keep their default.
bool ToColor(const nlohmann::json& v, engine::Color& out) {
    if (v.is_string()) {
        if (auto c = engine::reflect::ParseHtmlColor(v.get<std::string>())) {
            out = *c;
            return true;
        }
        return false;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Alpha starts at 1 for arrays of three: [1, 0.5, 0] gives (1, 0.5, 0, 1). The numbers are
        // taken as they are, with no scaling from 255.
        float c[4] = {0.f, 0.f, 0.f, 1.f};
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return false;
            c[i] = v[i].get<float>();
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return false;
}
}  // namespace

void Read(const nlohmann::json& f, const char* name, engine::Color& out) {
    // The result can be ignored, because a failed parse leaves out untouched.
    if (auto it = f.find(name); it != f.end()) ToColor(*it, out);
}
void Read(const nlohmann::json& f, const char* name, engine::Vector3& out) {
    auto it = f.find(name);
    if (it == f.end() || !it->is_array() || it->size() != 3) return;
    // All three are checked before the first is written, so a vector is never half replaced.
    for (const auto& v : *it)
        if (!v.is_number()) return;
    out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}
void Read(const nlohmann::json& f, const char* name, std::vector<engine::Color>& out) {
    auto it = f.find(name);
    if (it == f.end() || !it->is_array()) return;
    // Collected apart and moved over at the end. Entries that don't parse are left out, so three
    // entries with a bad second one give two colours; an empty array empties the list.
    std::vector<engine::Color> colours;
    for (const auto& v : *it) {
        engine::Color c;
        if (ToColor(v, c)) colours.push_back(c);
    }
    out = std::move(colours);
}
void Read(const nlohmann::json& f, const char* name, std::vector<std::string>& out) {
    auto it = f.find(name);
    if (it == f.end() || !it->is_array()) return;
    // Cleared once the field is known to be an array, so a missing field keeps the default list
    // while an empty one clears it.
    out.clear();
    for (const auto& v : *it)
        if (v.is_string()) out.push_back(v.get<std::string>());
}

// Returns an empty set when the field is missing or not an array.
ZelkorGames::ViewSystem::ViewElementOverride ReadOverride(const nlohmann::json& f, const char* name) {
    using ZelkorGames::ViewSystem::PropertyOverride;
    ZelkorGames::ViewSystem::ViewElementOverride out;
    auto it = f.find(name);
    if (it == f.end() || !it->is_array()) return out;
    static const std::pair<const char*, PropertyOverride::S_Type> types[] = {
        {"bool", PropertyOverride::S_Type::_bool},     {"float", PropertyOverride::S_Type::_float},
        {"int", PropertyOverride::S_Type::_int},       {"color", PropertyOverride::S_Type::_color},
        {"string", PropertyOverride::S_Type::_string}, {"vector3", PropertyOverride::S_Type::_vector3},
        {"vector2", PropertyOverride::S_Type::_vector2}};
    for (const auto& e : *it) {
        if (!e.is_object()) continue;
        // Built anew for each entry, so nothing of a skipped one carries over to the next.
        ZelkorGames::ViewSystem::ViewElementPropertyOverrideData d;
        // value() falls back for a missing key but throws when the key holds another type. An
        // entry with "value": 3 instead of "3" is therefore logged and skipped, and the rest are
        // still read.
        try {
            d.targetTransformPath = e.value("path", "");
            d.targetComponentType = e.value("component", "");
            d.targetPropertyName = e.value("property", "");
            const std::string type = e.value("type", "string");
            // A type name outside the table leaves the type that the data starts with.
            for (const auto& [n, t] : types)
                if (type == n) d.Value.s_Type = t;
            // Kept as text whatever the type; the type set above says how it is to be read.
            d.Value.StringValue = e.value("value", "");
        } catch (const nlohmann::json::exception& error) {
            engine::Log::Error(std::string("Override entry of ") + name + " skipped: " + error.what());
            continue;
        }
        out.Add(std::move(d));
    }
    return out;
}

}  // namespace screen_fields
