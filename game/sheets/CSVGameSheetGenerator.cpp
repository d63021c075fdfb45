/*
 * Turns the text of a CSV sheet into the note lists of a GameSheet. ParseCsv takes the bpm from
 * the file name, reads the rows, sorts them by time and splits them by type into taps, path nodes,
 * environment changes and normal notes. The file name also gives the seed that shapes path angles
 * and note places, so renaming a sheet can change both. Results are collected in locals and moved
 * into the sheet at the end, which leaves the sheet untouched when a step throws.
 */
#include "game/sheets/CSVGameSheetGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>

#include "engine/core/Log.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// Three quarters of a full turn in radians, the angle that path starts are spread around.
constexpr float kThreeHalfPi = 4.712389f;

constexpr int kNormalRow = 1;
constexpr int kTapRow = 2;
constexpr int kPathRow = 3;

// The white space a number may carry around it: tab, line feed, vertical tab, form feed, carriage return, space.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Returns a narrower view of the same characters, so it is valid only as long as they are.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Decimal integer with optional sign and surrounding white space; false when it is not one or overflows.
bool ParseInt(std::string_view text, int& out) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A lone sign or a cell of white space ends up empty here and is not a number. out is written
    // only on success.
    if (text.empty()) return false;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // Stops long digit runs before the 64-bit value can overflow. 2^31 itself is let through,
        // because with a minus sign it is the lowest int; the range check below rejects it when
        // positive.
        if (value > std::int64_t{1} << 31) return false;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return false;
    out = static_cast<int>(value);
    return true;
}

// Calls onLine(index, cells) for each line; cells are views into content.
template <typename OnLine>
void ForEachLine(std::string_view content, OnLine&& onLine) {
    // Reused from line to line, so the callback must copy any cells it wants to keep.
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    int index = 0;
    while (true) {
        // The text after the last line feed is also a line: content that ends in a line feed, or
        // is empty, yields a final line with one empty cell. A carriage return stays in the last
        // cell, where ParseInt trims it.
        const std::size_t end = content.find('\n', start);
        const std::string_view line = content.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        cells.clear();
        std::size_t cellStart = 0;
        while (true) {
            const std::size_t comma = line.find(',', cellStart);
            if (comma == std::string_view::npos) {
                cells.push_back(line.substr(cellStart));
                break;
            }
            cells.push_back(line.substr(cellStart, comma - cellStart));
            cellStart = comma + 1;
        }
        onLine(index++, cells);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

float Seconds(int milliseconds) { return static_cast<float>(milliseconds) / 1000.f; }

// In C++ the remainder takes the sign of the value: -3 % 4 is -3, which becomes 1 here. n must be
// above 0.
int PositiveMod(std::int64_t value, int n) {
    const std::int64_t r = value % n;
    return static_cast<int>(r < 0 ? r + n : r);
}

std::string BpmErrorText(std::string_view fileName) {
    return fmt::format(
        "Parse gamesheet from {} faild, please check the file name is contains bpm or not, the fileName format "
        "should be 'Song_[songname]_[difficulity]@[bmp].csv'",
        fileName);
}

}  // namespace

std::string CSVNoteData::ToString() const {
    return fmt::format("time: {} | type: {} | path_stat: {} | change: {}", time, type, path_Stat, change);
}

// A line of 0 means the error concerns the file as a whole, and the message leaves the line out.
// The base class is built first, so it reads file and detail before they are moved into the
// members.
SheetReadError::SheetReadError(Kind kind, std::string file, int line, std::string detail)
    : std::runtime_error(line > 0 ? fmt::format("{} line {}: {}", file, line, detail) : fmt::format("{}: {}", file, detail)),
      kind(kind),
      file(std::move(file)),
      line(line),
      detail(std::move(detail)) {}

std::vector<std::vector<std::string>> CSVGameSheetGenerator::Csvread(std::string_view content) {
    std::vector<std::vector<std::string>> rows;
    ForEachLine(content, [&](int, const std::vector<std::string_view>& cells) {
        // Builds strings from the views, so the rows do not depend on content afterwards.
        rows.emplace_back(cells.begin(), cells.end());
    });
    return rows;
}

// An empty cell gives -1, while one that is not a number, or holds only white space, gives 0.
// ParseCsv relies on both being below 1 to drop such rows by time.
int CSVGameSheetGenerator::ParseCell(std::string_view cell) {
    if (cell.empty()) return -1;
    int value = 0;
    return ParseInt(cell, value) ? value : 0;
}

float CSVGameSheetGenerator::BpmFromFileName(std::string_view fileName) {
    const std::string_view stem = fileName.substr(0, fileName.find('.'));
    const std::size_t at = stem.find('@');
    if (at == std::string_view::npos) return 0.f;
    std::string_view piece = stem.substr(at + 1);
    piece = piece.substr(0, piece.find('@'));
    int bpm = 0;
    return ParseInt(piece, bpm) ? static_cast<float>(bpm) : 0.f;
}

void CSVGameSheetGenerator::ParseCsv(GameSheet& sheet, const AlgorithmPathData& algorithmPathData,
                                     std::string_view csvContent, std::string_view fileName,
                                     bool indicateNextNote) const {
    const float bpm = BpmFromFileName(fileName);
    // Also stops negative values. The bpm is a divisor in the path and note steps, so it must be
    // above 0 from here on.
    if (!(bpm > 0.f)) {
        engine::Log::Error(BpmErrorText(fileName));
        throw SheetReadError(SheetReadError::Kind::MissingBpm, std::string(fileName), 0, "no usable bpm in the file name");
    }

    std::vector<CSVNoteData> rows;
    rows.reserve(csvContent.size() / 8 + 1);
    ForEachLine(csvContent, [&](int index, const std::vector<std::string_view>& cells) {
        CSVNoteData row;
        // Noted before sorting, so that errors can name the line in the file, counted from 1.
        row.line = index + 1;
        int* fields[] = {&row.time, &row.type, &row.path_Stat, &row.change};
        // The fields are listed in column order. Cells after the fourth are ignored, and missing
        // ones keep the defaults of CSVNoteData.
        for (std::size_t k = 0; k < 4 && k < cells.size(); ++k) *fields[k] = ParseCell(cells[k]);
        rows.push_back(row);
    });
    // Stable, so rows with the same time keep their order in the file; this matters when a tap and
    // a normal note share a time.
    std::stable_sort(rows.begin(), rows.end(), [](const CSVNoteData& a, const CSVNoteData& b) { return a.time < b.time; });
    // Removes heading lines, whose time cell is not a number and reads as 0, and blank lines,
    // which read as -1.
    std::erase_if(rows, [](const CSVNoteData& r) { return r.time < 1; });

    std::vector<TapNoteData> taps;
    std::vector<CSVNoteData> pathRows;
    std::vector<EnviromentChange> changes;
    // A row of any type can also carry a change. Its number is stored less one: 3 becomes 2, while
    // an empty cell (-1) and 0 add nothing.
    for (const CSVNoteData& r : rows) {
        if (r.type == kTapRow) taps.push_back({Seconds(r.time)});
        if (r.type == kPathRow) pathRows.push_back(r);
        // Wraps instead of overflowing for a cell at the bottom of the int range.
        if (r.change != -1 && r.change != 0) {
            changes.push_back({Seconds(r.time), static_cast<int>(static_cast<unsigned>(r.change) - 1u)});
        }
    }
    std::vector<PathNoteData> paths = GetPathNoteData(pathRows, fileName, bpm);
    // Runs after the other lists are built, because it takes the rows over.
    std::vector<NormalNoteData> normals =
        GetNormalNoteData(std::move(rows), fileName, bpm, algorithmPathData, indicateNextNote);

    // Nothing below here parses or checks input, so the four lists are replaced together.
    sheet.tapNoteDatas = std::move(taps);
    sheet.pathNoteDatas = std::move(paths);
    sheet.enviromentChangeSet = std::move(changes);
    sheet.normalNoteDatas = std::move(normals);
}

std::vector<PathNoteData> CSVGameSheetGenerator::GetPathNoteData(const std::vector<CSVNoteData>& pathRows,
                                                                 std::string_view name, float bpm) const {
    std::vector<PathNoteData> nodes;
    nodes.reserve(pathRows.size());
    for (const CSVNoteData& r : pathRows) {
        PathStat stat;
        switch (r.path_Stat) {
            case 1: stat = PathStat::Start; break;
            case 2: stat = PathStat::Middle; break;
            case 3: stat = PathStat::End; break;
            default:
                throw SheetReadError(SheetReadError::Kind::InvalidPathStat, std::string(name), r.line,
                                     fmt::format("CSV 取得 Path Stat 時有例外狀況：{}", r.path_Stat));
        }
        // Skipped after the switch, so an invalid state is still reported in simplified mode. The
        // angles below are then worked out between the nodes that remain.
        if (isSimplifyPath && stat == PathStat::Middle) continue;
        nodes.push_back({Seconds(r.time), 0.f, stat});
    }

    const int seed = GetHashCodeByString(name);
    // Compared with 0 and not with 1, because an odd negative seed has remainder -1. The sign is
    // flipped before its first use, so an even seed turns by a negative amount first.
    int direction = seed % 2 != 0 ? -1 : 1;
    float angle = kThreeHalfPi;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const float t = nodes[i].beatTime;
        if (nodes[i].notePathStat == PathStat::Start) {
            // For a seed of 0 or more, fmod gives [0, 2), so the angle lies within a quarter turn
            // of 3π/2. Seed 1717 at 1.5 s: 2575.5 mod 2 is 1.5, which gives 3π/2 + π/4.
            angle = (std::fmod(static_cast<float>(seed) * t, 2.f) - 1.f) * 2.f * kPi * 0.25f + kThreeHalfPi;
        } else {
            // A list that does not begin with a start node has no earlier time to measure from, so
            // its first node stays at 3π/2.
            const float delta = i == 0 ? 0.f : t - nodes[i - 1].beatTime;
            direction = -direction;
            // The angle changes by one radian per beat since the previous node, with the sign
            // alternating: at 120 bpm, 0.5 s is one beat and so one radian.
            angle = angle + delta * static_cast<float>(direction) / (60.f / bpm);
        }
        nodes[i].path_angle = angle;
    }
    return nodes;
}

std::vector<NormalNoteData> CSVGameSheetGenerator::GetNormalNoteData(std::vector<CSVNoteData> rows,
                                                                     std::string_view name, float bpm,
                                                                     const AlgorithmPathData& algorithmPathData,
                                                                     bool indicateNextNote) const {
    // Checked first, because the pattern's length is the divisor for all the wrapping below.
    if (algorithmPathData.trackData.empty()) throw std::invalid_argument("empty note track pattern");
    // Merging and the after-tap rule need time order, so the method sorts its own copy and accepts
    // rows in any order.
    std::stable_sort(rows.begin(), rows.end(), [](const CSVNoteData& a, const CSVNoteData& b) { return a.time < b.time; });

    const int seed = GetHashCodeByString(name);
    const std::vector<NormalNoteTrack> tracks = GetRandomContinuesTrackArray(algorithmPathData, seed);
    const int n = static_cast<int>(tracks.size());
    // Slow songs walk the pattern at double speed: 80 bpm walks at 160, 81 stays at 81.
    const float walkBpm = bpm > 80.f ? bpm : 2.f * bpm;

    const auto first = std::find_if(rows.begin(), rows.end(), [](const CSVNoteData& r) { return r.type == kNormalRow; });
    if (first == rows.end()) {
        throw SheetReadError(SheetReadError::Kind::NoNormalNote, std::string(name), 0, "no normal note row");
    }
    // How far the first normal note lies past a whole beat of the walk: 1.3 s at a walk of 120 bpm
    // gives 0.3. It shifts the walk for all notes.
    const float phase = std::fmod(Seconds(first->time), 60.f / walkBpm);
    // Pattern steps per second: a walk of 120 bpm with a scale of 1 gives 2.
    const float rate = walkBpm * n_algorithmBPMScale / 60.f;
    const int d0 = PositiveMod(seed, n);
    // Uses the song's own bpm, not the doubled walk, so merging depends on real beats.
    const float mergeWindow = merge_note_beat * 60.f / bpm;
    const engine::Vector3 center = NormalNoteData::GetDestinationPointByNoteTrack(NormalNoteTrack::Center);

    std::vector<NormalNoteData> notes;
    // Far enough before the song that the first note is not merged away.
    float last = -999.f;
    bool afterTap = false;
    for (const CSVNoteData& r : rows) {
        if (r.type == kTapRow) {
            afterTap = true;
            continue;
        }
        if (r.type != kNormalRow) continue;
        const float t = Seconds(r.time);
        // Measured from the last note kept, not the last one dropped. A dropped note leaves
        // afterTap set, so the next kept note still gets the centre.
        if (t - last < mergeWindow) continue;

        const float e = rate * t;
        // f is the position on the pattern with its fraction, and i the whole step. With n = 4, d0
        // = 1 and phase + e = 6.25, f is 3.25, k is 7, i is 3 and j wraps to 0.
        const float f = std::fmod(phase + (e + static_cast<float>(d0)), static_cast<float>(n));
        const std::int64_t k = d0 + static_cast<std::int64_t>(std::floor(phase + e));
        const int i = PositiveMod(k, n);
        const int j = (i + 1) % n;
        const engine::Vector3 p = afterTap ? center : NormalNoteData::GetDestinationPointByNoteTrack(tracks[static_cast<std::size_t>(i)]);
        const engine::Vector3 q = NormalNoteData::GetDestinationPointByNoteTrack(tracks[static_cast<std::size_t>(j)]);
        // f and i come from sums rounded separately and can disagree close to a whole step; the
        // clamp keeps the share within [0, 1]. After a tap it is 0, so the note sits exactly at
        // the centre in both modes.
        const float frac = afterTap ? 0.f : std::clamp(f - static_cast<float>(i), 0.f, 1.f);
        // Shifts the note toward the next place by the share of the step already gone: 0.25 puts
        // it a quarter of the way from p to q. Otherwise it sits on its own place.
        if (indicateNextNote) {
            notes.emplace_back(t, p.x + frac * (q.x - p.x), p.y + frac * (q.y - p.y));
        } else {
            notes.emplace_back(t, p.x, p.y);
        }
        afterTap = false;
        last = t;
    }
    return notes;
}
