#pragma once
// The walk of grid places that normal notes follow (one pattern per difficulty), and the seeded
// variant of it that a sheet's name picks.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/DataAsset.h"
#include "game/sheets/GameSheet.h"

// One per difficulty, from its asset file: {"trackData": [place numbers 0..9]}.
class AlgorithmPathData : public engine::CloneableAsset<AlgorithmPathData> {
public:
    AlgorithmPathData() = default;
    explicit AlgorithmPathData(std::vector<NormalNoteTrack> tracks) : trackData(std::move(tracks)) {}

    // Throws engine::AssetError on a value that is not a place.
    void FromJson(const nlohmann::json& fields) override;

    std::vector<NormalNoteTrack> trackData;
};

// The seed of a name: the sum of its UTF-16 code units (the name is UTF-8), as a 32-bit int.
int GetHashCodeByString(std::string_view name);

// Copy of the pattern, mirrored left-right, top-bottom and reversed as the seed's remainders say.
std::vector<NormalNoteTrack> GetRandomContinuesTrackArray(const AlgorithmPathData& data, int seed);
