#pragma once
// One song's notes for one difficulty, as the sheet readers and the generator fill it and the play reads it.
// Plain data: copied and compared by value.
#include <vector>

#include "engine/core/Math.h"

// Environment sets; the environment controller names its sets after these.
enum class EnvSetType : int { Purple = 0, BlueGreen = 1, Orange = 2, RedBlack = 3, OldGray = 4, Count = 5 };

// Places on the 3 × 3 note grid, row by row from the top left.
enum class NormalNoteTrack : int {
    LeftTop = 0,
    Top = 1,
    RightTop = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    LeftButtom = 6,
    Buttom = 7,
    RightButtom = 8,
    Count = 9,
};

// A path node's place in its road.
enum class PathStat : int { Middle = 0, Start = 1, End = 2 };

struct NormalNoteData {
    float beatTime = 0.f;
    // x and y on the note grid (-1, 0, 1 are the columns and rows); z is always 0.
    engine::Vector3 destinationPos;

    NormalNoteData() = default;
    NormalNoteData(float beatTime, NormalNoteTrack track)
        : beatTime(beatTime), destinationPos(GetDestinationPointByNoteTrack(track)) {}
    NormalNoteData(float beatTime, float x, float y) : beatTime(beatTime), destinationPos{x, y, 0.f} {}

    // The grid point of a place; anything outside LeftTop..RightButtom is the origin.
    static engine::Vector3 GetDestinationPointByNoteTrack(NormalNoteTrack track);

    bool operator==(const NormalNoteData&) const = default;
};

struct TapNoteData {
    float beatTime = 0.f;

    bool operator==(const TapNoteData&) const = default;
};

struct PathNoteData {
    float beatTime = 0.f;
    // Radians around the depth axis: the direction in which the road leaves this node.
    float path_angle = 0.f;
    PathStat notePathStat = PathStat::Middle;

    bool operator==(const PathNoteData&) const = default;
};

struct EnviromentChange {
    float time = 0.f;
    // Index of the environment step.
    int state = 0;

    bool operator==(const EnviromentChange&) const = default;
};

struct GameSheet {
    EnvSetType envSetType = EnvSetType::Purple;
    // Seconds before its beat time that a note is spawned.
    float noteMinShowTime = 1.25f;
    std::vector<NormalNoteData> normalNoteDatas;
    std::vector<TapNoteData> tapNoteDatas;
    std::vector<PathNoteData> pathNoteDatas;
    std::vector<EnviromentChange> enviromentChangeSet;

    bool operator==(const GameSheet&) const = default;
};

inline engine::Vector3 NormalNoteData::GetDestinationPointByNoteTrack(NormalNoteTrack track) {
    const int v = static_cast<int>(track);
    if (v < 0 || v > 8) return {0.f, 0.f, 0.f};
    return {static_cast<float>(v % 3 - 1), static_cast<float>(1 - v / 3), 0.f};
}
