#pragma once
// How a generated sheet of the player's own song thins its notes, one setting per difficulty.
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/sheets/AlgorithmPathData.h"

struct CustomSongSetting {
    // Beats: the shortest gap between two tap notes.
    float merge_tap_beat = 1.f;
    // Beats: how far before a road's start and after its end normal notes are removed.
    float removeNormalSpread_Path = 1.f;
    // Beats: how close to a tap note normal notes are removed.
    float removeNormalSpread_Tap = 1.f;
    AlgorithmPathData _algorithmPathData;
    // Pattern steps per beat.
    float _algorithmBPMScale = 0.75f;

    const AlgorithmPathData& algorithmPathData() const { return _algorithmPathData; }
    float algorithmBPMScale() const { return _algorithmBPMScale; }

    // {"merge_tap_beat": 2, "removeNormalSpread_Path": 1, "removeNormalSpread_Tap": 1,
    //  "_algorithmPathData": {"trackData": [4, 3, 4, 5]}, "_algorithmBPMScale": 0.5}; a missing field keeps its
    // default. Throws engine::AssetError on a value of the wrong kind.
    static CustomSongSetting FromJson(const nlohmann::json& fields);
    // One setting per difficulty, Easy first.
    static std::vector<CustomSongSetting> ListFromJson(const nlohmann::json& list);
};
