/*
 * Turns JSON asset files into objects through a table of makers keyed by type name. Load reads the
 * file, looks up its type, makes the object with default values and then lets it take its fields,
 * so a type must be registered before its assets are loaded.
 */
#include "engine/core/DataAsset.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Paths.h"

namespace engine {

namespace {
std::map<std::string, AssetDatabase::Maker>& Makers() {
    // Built on first use, so types can be registered during static initialisation. Registering a
    // name again replaces its maker.
    static std::map<std::string, AssetDatabase::Maker> makers;
    return makers;
}
}  // namespace

void AssetDatabase::RegisterType(const std::string& typeName, Maker maker) { Makers()[typeName] = std::move(maker); }

nlohmann::json AssetDatabase::ReadJson(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(path + ": the file can't be opened");
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw AssetError(path + ": not valid JSON (" + e.what() + ")");
    }
}

std::unique_ptr<DataAsset> AssetDatabase::Load(const std::string& path) {
    nlohmann::json doc = ReadJson(path);
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string())
        throw AssetError(path + ": the asset has no \"type\" text");
    std::string type = doc["type"].get<std::string>();
    auto it = Makers().find(type);
    if (it == Makers().end()) throw AssetError(path + ": unknown asset type \"" + type + "\"");
    auto asset = it->second();
    // Without a name in the file, the asset is called after it: "songs/intro.json" gives "intro".
    asset->SetName(doc.value("name", std::filesystem::path(path).stem().string()));
    try {
        if (doc.contains("fields")) asset->FromJson(doc["fields"]);
    } catch (const std::exception& e) {
        throw AssetError(path + ": bad field in \"" + type + "\": " + e.what());
    }
    return asset;
}

std::string AssetDatabase::ResourcePath(const std::string& name) {
    auto p = std::filesystem::path(Paths::AssetsDir()) / "resources" / (name + ".json");
    return std::filesystem::exists(p) ? p.string() : std::string();
}

}  // namespace engine
