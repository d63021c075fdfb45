/*
 * Builds the settings of generated sheets from JSON. ListFromJson hands each array element to
 * FromJson, which starts from the struct's defaults and overwrites the fields it finds. JSON
 * library errors leave as engine::AssetError.
 */
#include "game/sheets/CustomSongSetting.h"

#include <nlohmann/json.hpp>

#include "engine/core/DataAsset.h"

CustomSongSetting CustomSongSetting::FromJson(const nlohmann::json& fields) {
    CustomSongSetting setting;
    try {
        auto number = [&](const char* key, float& out) {
            // A value that is not an object has no keys to find, so it yields the defaults.
            if (auto it = fields.find(key); it != fields.end()) out = it->get<float>();
        };
        number("merge_tap_beat", setting.merge_tap_beat);
        number("removeNormalSpread_Path", setting.removeNormalSpread_Path);
        number("removeNormalSpread_Tap", setting.removeNormalSpread_Tap);
        number("_algorithmBPMScale", setting._algorithmBPMScale);
        if (auto it = fields.find("_algorithmPathData"); it != fields.end()) setting._algorithmPathData.FromJson(*it);
    } catch (const nlohmann::json::exception& e) {
        throw engine::AssetError(std::string("CustomSongSetting: ") + e.what());
    }
    return setting;
}

std::vector<CustomSongSetting> CustomSongSetting::ListFromJson(const nlohmann::json& list) {
    // Without this check an object would be iterated by its values and null would give an empty
    // list.
    if (!list.is_array()) throw engine::AssetError("CustomSongSetting: a list of settings per difficulty is expected");
    std::vector<CustomSongSetting> settings;
    for (const auto& fields : list) settings.push_back(FromJson(fields));
    return settings;
}
