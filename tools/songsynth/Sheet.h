#pragma once
// Game sheets written from a song's arrangement: normal notes on melody onsets and drum hits, tap notes on the
// cymbal accents, a path road over the break and background steps at the section starts. Every time is the
// millisecond of a sound in the rendered audio.
#include <string>
#include <vector>

#include "tools/songsynth/Song.h"

namespace songsynth {

enum class Difficulty { Easy = 0, Normal = 1, Hard = 2 };
const char* DifficultyName(Difficulty difficulty);

// One CSV row; -1 is an empty cell.
struct SheetRow {
    long long timeMs;
    int type;      // 1 normal note, 2 tap note, 3 path node, -1 none
    int pathStat;  // 1 start, 2 middle, 3 end
    int change;    // background step + 1
};

std::vector<SheetRow> BuildSheet(const SongPlan& plan, const Arrangement& arrangement, Difficulty difficulty);
std::string SheetCsv(const std::vector<SheetRow>& rows);
// "Song_" + id + "_" + difficulty + "@" + bpm + ".csv"
std::string SheetFileName(const SongPlan& plan, Difficulty difficulty);

}  // namespace songsynth
