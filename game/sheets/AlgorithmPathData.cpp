/*
 * Loads a pattern of grid places and derives a variant of it from a seed. GetHashCodeByString
 * turns a name into the seed by decoding UTF-8 and summing UTF-16 units;
 * GetRandomContinuesTrackArray then uses remainders of the seed to choose mirrors and a reversal.
 * The same name and pattern therefore give the same variant.
 */
#include "game/sheets/AlgorithmPathData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

// Mirror tables indexed by place; Count and unknown values stay as they are.
constexpr NormalNoteTrack kLeftRight[] = {
    NormalNoteTrack::RightTop,    NormalNoteTrack::Top,    NormalNoteTrack::LeftTop,
    NormalNoteTrack::Right,       NormalNoteTrack::Center, NormalNoteTrack::Left,
    NormalNoteTrack::RightButtom, NormalNoteTrack::Buttom, NormalNoteTrack::LeftButtom,
};
constexpr NormalNoteTrack kTopBottom[] = {
    NormalNoteTrack::LeftButtom, NormalNoteTrack::Buttom, NormalNoteTrack::RightButtom,
    NormalNoteTrack::Left,       NormalNoteTrack::Center, NormalNoteTrack::Right,
    NormalNoteTrack::LeftTop,    NormalNoteTrack::Top,    NormalNoteTrack::RightTop,
};

// The range check comes before the lookup, so Count (9) passes through instead of reading past the
// table.
NormalNoteTrack Mirror(const NormalNoteTrack (&table)[9], NormalNoteTrack track) {
    const int v = static_cast<int>(track);
    return v >= 0 && v < 9 ? table[v] : track;
}

// Decodes one UTF-8 code point at s[i], advancing i; malformed bytes give U+FFFD one byte at a time.
std::uint32_t NextCodePoint(std::string_view s, std::size_t& i) {
    // i moves past the lead byte at once and moves on further only after full success. After an
    // error, decoding resumes at the very next byte, so progress is certain.
    const auto lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80) return lead;
    int extra;
    std::uint32_t cp;
    // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 would pass U+10FFFF, so
    // they fall through to the replacement.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, cp = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, cp = lead & 0x07u;
    } else {
        return kReplacement;
    }
    if (s.size() - i < static_cast<std::size_t>(extra)) return kReplacement;
    for (int k = 0; k < extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0u) != 0x80u) return kReplacement;
        cp = (cp << 6) | (b & 0x3Fu);
    }
    // Rejects values written with more bytes than they need, and surrogates, which are not valid
    // in UTF-8.
    const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    i += static_cast<std::size_t>(extra);
    return cp;
}

}  // namespace

void AlgorithmPathData::FromJson(const nlohmann::json& fields) {
    const auto it = fields.find("trackData");
    if (it == fields.end()) return;
    // Filled apart from the member, so a throw halfway leaves the old trackData in place. A
    // missing key also leaves it as it was.
    std::vector<NormalNoteTrack> tracks;
    for (const auto& v : *it) {
        // The type test comes first, so a string or fraction gives the AssetError below and not an
        // exception from the json conversion. Count itself is accepted.
        if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > static_cast<int>(NormalNoteTrack::Count)) {
            throw engine::AssetError("AlgorithmPathData: trackData holds " + v.dump() + ", not a note place");
        }
        tracks.push_back(static_cast<NormalNoteTrack>(v.get<int>()));
    }
    trackData = std::move(tracks);
}

// A sum ignores order, so names made of the same characters share a seed.
int GetHashCodeByString(std::string_view name) {
    std::uint32_t sum = 0;  // wraps like the 32-bit sum it stands for
    for (std::size_t i = 0; i < name.size();) {
        const std::uint32_t cp = NextCodePoint(name, i);
        // Code points above U+FFFF count as their two surrogates: U+1F600 adds 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            sum += 0xD800u + ((cp - 0x10000u) >> 10);
            sum += 0xDC00u + ((cp - 0x10000u) & 0x3FFu);
        } else {
            sum += cp;
        }
    }
    return static_cast<int>(sum);
}

// fmod keeps the sign of the seed, so a negative seed passes all three tests. Seed 7 has
// remainders 1, 3 and 7 and is only mirrored left-right; seed 3 has 1, 3 and 3 and is also
// reversed.
std::vector<NormalNoteTrack> GetRandomContinuesTrackArray(const AlgorithmPathData& data, int seed) {
    std::vector<NormalNoteTrack> tracks = data.trackData;
    const float s = static_cast<float>(seed);
    if (std::fmod(s, 2.f) <= 1.f) {
        for (auto& t : tracks) t = Mirror(kLeftRight, t);
    }
    if (std::fmod(s, 4.f) <= 2.f) {
        for (auto& t : tracks) t = Mirror(kTopBottom, t);
    }
    if (std::fmod(s, 8.f) <= 4.f) std::reverse(tracks.begin(), tracks.end());
    return tracks;
}
