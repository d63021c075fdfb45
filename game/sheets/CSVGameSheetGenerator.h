#pragma once
// Reads a built-in song's CSV sheet into a GameSheet. Every choice is seeded from the file name, so the
// same name and content always give the same sheet. A read keeps nothing for the next one.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/sheets/AlgorithmPathData.h"
#include "game/sheets/GameSheet.h"

// One CSV row: time in milliseconds, row type, path state, environment change; -1 when absent.
struct CSVNoteData {
    int time = -1;
    int type = -1;
    int path_Stat = -1;
    int change = -1;
    // 1-based line in the file, so errors can name the row; 0 when the row came from elsewhere.
    int line = 0;

    std::string ToString() const;
};

// A sheet that cannot be read; nothing of it reaches the caller's sheet.
class SheetReadError : public std::runtime_error {
public:
    enum class Kind { MissingBpm, InvalidPathStat, NoNormalNote };

    SheetReadError(Kind kind, std::string file, int line, std::string detail);

    Kind kind;
    std::string file;
    int line;  // 0 when the fault is not in one row
    std::string detail;
};

class CSVGameSheetGenerator {
public:
    // Merge window for normal notes, in beats.
    float merge_note_beat = 0.0625f;
    // Speed of the walk over the track pattern, in pattern steps per beat.
    float n_algorithmBPMScale = 0.75f;
    // Drop Middle path nodes.
    bool isSimplifyPath = false;

    // Replaces the tap, path, environment and normal notes of sheet with those of the CSV text, or throws
    // SheetReadError and leaves sheet as it was. fileName has no folders and keeps its extension; it
    // carries the bpm ('Song_[songname]_[difficulity]@[bmp].csv') and the seed. indicateNextNote places a
    // note between two grid steps when the walk is between them.
    void ParseCsv(GameSheet& sheet, const AlgorithmPathData& algorithmPathData, std::string_view csvContent,
                  std::string_view fileName, bool indicateNextNote) const;

    // Lines split at line feeds, cells at commas; no quoting.
    static std::vector<std::vector<std::string>> Csvread(std::string_view content);

    // A cell's value: -1 when empty, else a decimal integer with optional spaces around it, else 0.
    static int ParseCell(std::string_view cell);

    // The bpm of a sheet's file name; 0 when it has none or it does not parse.
    static float BpmFromFileName(std::string_view fileName);

    // Path nodes of the type-3 rows; name is the sheet's file name (the seed) and bpm its tempo.
    std::vector<PathNoteData> GetPathNoteData(const std::vector<CSVNoteData>& pathRows, std::string_view name,
                                              float bpm) const;

    // Normal notes of the rows, walking the seeded variant of the pattern; throws on an empty pattern.
    std::vector<NormalNoteData> GetNormalNoteData(std::vector<CSVNoteData> rows, std::string_view name, float bpm,
                                                  const AlgorithmPathData& algorithmPathData,
                                                  bool indicateNextNote) const;
};
