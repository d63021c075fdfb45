/*
 * Turns the catalogue's records into JSON and back. The public Parse functions pass their text to
 * ParseList, which has the JSON library call the matching from_json for each element, and those
 * fill the fields through Read. A list is returned whole or not at all: one bad element discards
 * it. The to_json functions write the same keys that from_json reads.
 */
#include "game/songs/SongRecords.h"

#include <nlohmann/json.hpp>

#include "engine/reflect/Value.h"
#include "game/songs/SongServices.h"

namespace {

using nlohmann::json;

// A missing or null key leaves out untouched, so the struct's default stays. A value of the wrong
// type throws, which ParseList catches.
template <class T>
void Read(const json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it != j.end() && !it->is_null()) it->get_to(out);
}

template <class T>
std::optional<std::vector<T>> ParseList(std::string_view text) {
    // The false turns off exceptions, so broken text arrives as a discarded value.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_array()) return std::nullopt;
    try {
        return j.get<std::vector<T>>();
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

}  // namespace

engine::Color SongBadge::BadgeColor() const {
    return engine::reflect::ParseHtmlColor(colorHex).value_or(engine::Color::White());
}

std::string SongBadge::DisplayText() const { return SongTerm(i2Key); }

void from_json(const json& j, SongMetaData& m) {
    // Without this check an element such as 5 would pass as a record of defaults, because find on
    // a non-object finds nothing.
    if (!j.is_object()) throw json::type_error::create(302, "a song's metadata must be an object", &j);
    Read(j, "id", m.id);
    Read(j, "title", m.title);
    Read(j, "author", m.author);
    Read(j, "previewTime", m.previewTime);
    Read(j, "bpm", m.bpm);
    Read(j, "imagePath", m.imagePath);
    Read(j, "audioPath", m.audioPath);
    Read(j, "isHot", m.isHot);
}

void to_json(json& j, const SongMetaData& m) {
    j = json{{"id", m.id},           {"title", m.title},         {"author", m.author},
             {"previewTime", m.previewTime}, {"bpm", m.bpm},     {"imagePath", m.imagePath},
             {"audioPath", m.audioPath},     {"isHot", m.isHot}};
}

void from_json(const json& j, StorageSongList& s) {
    if (!j.is_object()) throw json::type_error::create(302, "a song-list entry must be an object", &j);
    Read(j, "songId", s.songId);
    Read(j, "metaDataId", s.metaDataId);
    Read(j, "sheetPath", s.sheetPath);
    Read(j, "isUnlockByDefault", s.isUnlockByDefault);
    // Starts from the current value so that a missing key keeps it. The number isn't limited to
    // the named difficulties, so users of the field must cope with others.
    std::int32_t difficulty = static_cast<std::int32_t>(s.difficulty);
    Read(j, "difficulty", difficulty);
    s.difficulty = static_cast<SongDifficulty>(difficulty);
}

void to_json(json& j, const StorageSongList& s) {
    j = json{{"songId", s.songId},
             {"metaDataId", s.metaDataId},
             {"sheetPath", s.sheetPath},
             {"isUnlockByDefault", s.isUnlockByDefault},
             {"difficulty", static_cast<std::int32_t>(s.difficulty)}};
}

void from_json(const json& j, SongBadge& b) {
    if (!j.is_object()) throw json::type_error::create(302, "a badge must be an object", &j);
    Read(j, "songId", b.songId);
    Read(j, "colorHex", b.colorHex);
    Read(j, "i2Key", b.i2Key);
}

void to_json(json& j, const SongBadge& b) {
    j = json{{"songId", b.songId}, {"colorHex", b.colorHex}, {"i2Key", b.i2Key}};
}

std::optional<std::vector<SongMetaData>> ParseSongMetaDataList(std::string_view text) {
    return ParseList<SongMetaData>(text);
}
std::optional<std::vector<StorageSongList>> ParseStorageSongList(std::string_view text) {
    return ParseList<StorageSongList>(text);
}
std::optional<std::vector<SongBadge>> ParseSongBadgeList(std::string_view text) { return ParseList<SongBadge>(text); }
