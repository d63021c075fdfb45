#pragma once
// The catalogue's plain records as the files "SongMetaData.json" and "SongList.json" and the stored badge
// list hold them. JSON keys are the field names.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

enum class SongDifficulty : std::int32_t { Easy = 0, Normal = 1, Hard = 2, Last = 3 };

// What a song is.
struct SongMetaData {
    std::string id;
    std::string title;
    std::string author;
    float previewTime = 0.f;
    float bpm = 0.f;
    std::string imagePath;
    std::string audioPath;
    bool isHot = false;
};

// One playable entry: a song at one difficulty.
struct StorageSongList {
    std::string songId;
    std::string metaDataId;
    std::string sheetPath;
    bool isUnlockByDefault = false;
    SongDifficulty difficulty = SongDifficulty::Easy;
};

// A remotely configured label on a song of the list.
struct SongBadge {
    std::string songId;
    std::string colorHex;
    std::string i2Key;

    // colorHex as an HTML colour; opaque white when it does not parse.
    engine::Color BadgeColor() const;
    // The translation of i2Key, or i2Key itself when the localisation lacks the term.
    std::string DisplayText() const;
};

void from_json(const nlohmann::json& j, SongMetaData& m);
void to_json(nlohmann::json& j, const SongMetaData& m);
void from_json(const nlohmann::json& j, StorageSongList& s);
void to_json(nlohmann::json& j, const StorageSongList& s);
void from_json(const nlohmann::json& j, SongBadge& b);
void to_json(nlohmann::json& j, const SongBadge& b);

// A JSON array of records; none when the text is not JSON, not an array, or an element has a key of the
// wrong type. Missing keys keep their defaults.
std::optional<std::vector<SongMetaData>> ParseSongMetaDataList(std::string_view text);
std::optional<std::vector<StorageSongList>> ParseStorageSongList(std::string_view text);
std::optional<std::vector<SongBadge>> ParseSongBadgeList(std::string_view text);
