#include "game/sheets/CSVGameSheetGenerator.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

using T = NormalNoteTrack;

constexpr float kPi = 3.14159265358979f;
constexpr float kThreeHalfPi = 4.712389f;

// Top, Center and Buttom are left alone by the left-right mirror, so a name whose seed is 7 mod 8 (no
// top-bottom mirror, no reversal) and 0 mod 3 walks this pattern as it stands, starting at Top.
const AlgorithmPathData kColumn{{T::Top, T::Center, T::Buttom}};

GameSheet Read(std::string_view content, std::string_view fileName, bool indicate = true,
               const CSVGameSheetGenerator& generator = {}, const AlgorithmPathData& pattern = kColumn) {
    GameSheet sheet;
    generator.ParseCsv(sheet, pattern, content, fileName, indicate);
    return sheet;
}

// ---- cells, lines and file names

TEST(CsvCell, ParsesAsTheFileMeansIt) {
    const struct {
        const char* cell;
        int value;
    } table[] = {
        {"", -1},   {"12", 12},   {" 12 ", 12},    {"12\r", 12},  {"\t7", 7},         {"-3", -3},
        {"+4", 4},  {"\r", 0},    {" ", 0},        {"abc", 0},    {"1.5", 0},         {"1 2", 0},
        {"12a", 0}, {"-", 0},     {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"2147483648", 0},        {"99999999999999999999", 0},
    };
    for (const auto& row : table) {
        EXPECT_EQ(CSVGameSheetGenerator::ParseCell(row.cell), row.value) << '"' << row.cell << '"';
    }
}

TEST(Csvread, SplitsAtLineFeedsAndCommasOnly) {
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(CSVGameSheetGenerator::Csvread("1,2,3\r\n\n\"a,b\",c\n"),
              (Rows{{"1", "2", "3\r"}, {""}, {"\"a", "b\"", "c"}, {""}}));
    EXPECT_EQ(CSVGameSheetGenerator::Csvread(""), (Rows{{""}}));
}

TEST(SheetBpm, TakenFromTheFileName) {
    const struct {
        const char* fileName;
        float bpm;
    } table[] = {
        {"Song_x_easy@120.csv", 120.f},
        {"Song_x_easy@128.5.csv", 128.f},  // the first dot ends the bpm
        {"Song_x_easy@80.csv", 80.f},
        {"Song_x_easy@ 95 .csv", 95.f},
        {"Song_x_easy@120", 120.f},
        {"Song_x_easy@90@2.csv", 90.f},
        {"Song_x_easy.csv", 0.f},
        {"Song_x_easy@.csv", 0.f},
        {"Song_x_easy@fast.csv", 0.f},
        {"Song_x.v2_easy@120.csv", 0.f},  // the dot comes before the "@"
        {"", 0.f},
    };
    for (const auto& row : table) {
        EXPECT_EQ(CSVGameSheetGenerator::BpmFromFileName(row.fileName), row.bpm) << row.fileName;
    }
}

TEST(CSVNoteData, TextForm) {
    EXPECT_EQ(CSVNoteData{}.ToString(), "time: -1 | type: -1 | path_stat: -1 | change: -1");
    EXPECT_EQ((CSVNoteData{1500, 1, 2, 3}.ToString()), "time: 1500 | type: 1 | path_stat: 2 | change: 3");
}

// ---- rows

TEST(ParseCsv, DropsUntimedRowsSortsTheRestAndKeepsFileOrderOnTies) {
    const std::string content =
        "time,type,path,change\n"  // header: a text time reads as 0
        "3000,2\n"
        "1000,2,,4\n"
        "\n"
        "0,2\n"
        "-5,2\n"
        "abc,2\n"
        "2000,1\n"
        "1000,9,,2\n"              // no note, but still a change; after the tap at the same time
        "500,2\r\n"
        "1500,1,,3\n"              // a normal note that also changes the environment
        "2500,2,,0\n"              // 0 is no change
        "4000,1,,-2147483648,extra\n"
        "3500,3,3\n"
        "3200,3,1\r\n";
    GameSheet sheet;
    sheet.envSetType = EnvSetType::Orange;
    sheet.noteMinShowTime = 2.f;
    sheet.tapNoteDatas = {{99.f}};
    CSVGameSheetGenerator{}.ParseCsv(sheet, kColumn, content, "Song_c_easy@120.csv", true);

    EXPECT_EQ(sheet.tapNoteDatas, (std::vector<TapNoteData>{{0.5f}, {1.f}, {2.5f}, {3.f}}));
    EXPECT_EQ(sheet.enviromentChangeSet,
              (std::vector<EnviromentChange>{{1.f, 3}, {1.f, 1}, {1.5f, 2}, {4.f, 2147483647}}));
    ASSERT_EQ(sheet.normalNoteDatas.size(), 3u);
    EXPECT_EQ(sheet.normalNoteDatas[0].beatTime, 1.5f);
    EXPECT_EQ(sheet.normalNoteDatas[1].beatTime, 2.f);
    EXPECT_EQ(sheet.normalNoteDatas[2].beatTime, 4.f);
    ASSERT_EQ(sheet.pathNoteDatas.size(), 2u);
    EXPECT_EQ(sheet.pathNoteDatas[0].beatTime, 3.2f);
    EXPECT_EQ(sheet.pathNoteDatas[0].notePathStat, PathStat::Start);
    EXPECT_EQ(sheet.pathNoteDatas[1].notePathStat, PathStat::End);
    // The reader fills the notes only.
    EXPECT_EQ(sheet.envSetType, EnvSetType::Orange);
    EXPECT_EQ(sheet.noteMinShowTime, 2.f);
}

// ---- refusals

struct RefusalCase {
    const char* name;
    const char* fileName;
    const char* content;
    SheetReadError::Kind kind;
    int line;
    const char* detail;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class ParseCsvRefuses : public testing::TestWithParam<RefusalCase> {};

TEST_P(ParseCsvRefuses, WithTheFileAndRowAndLeavesTheSheetAlone) {
    const auto& c = GetParam();
    const CSVGameSheetGenerator generator;
    // A good read first: nothing of it may carry over into the next file.
    GameSheet sheet = Read("1000,1\n1500,2\n2000,3,1\n", "Song_c_easy@120.csv", true, generator);
    const GameSheet before = sheet;

    try {
        generator.ParseCsv(sheet, kColumn, c.content, c.fileName, true);
        FAIL() << "read";
    } catch (const SheetReadError& e) {
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.file, c.fileName);
        EXPECT_EQ(e.line, c.line);
        EXPECT_EQ(e.detail, c.detail);
        EXPECT_NE(std::string(e.what()).find(c.fileName), std::string::npos);
    }
    EXPECT_EQ(sheet, before);
}

constexpr auto kBpm = SheetReadError::Kind::MissingBpm;
constexpr auto kPath = SheetReadError::Kind::InvalidPathStat;
constexpr auto kNormal = SheetReadError::Kind::NoNormalNote;

INSTANTIATE_TEST_SUITE_P(
    Table, ParseCsvRefuses,
    testing::Values(
        RefusalCase{"NoBpmPiece", "Song_c_easy.csv", "1000,1\n", kBpm, 0, "no usable bpm in the file name"},
        RefusalCase{"BpmNotANumber", "Song_c_easy@fast.csv", "1000,1\n", kBpm, 0, "no usable bpm in the file name"},
        RefusalCase{"BpmZero", "Song_c_easy@0.csv", "1000,1\n", kBpm, 0, "no usable bpm in the file name"},
        RefusalCase{"BpmNegative", "Song_c_easy@-90.csv", "1000,1\n", kBpm, 0, "no usable bpm in the file name"},
        RefusalCase{"PathStatEmpty", "Song_c_easy@120.csv", "1000,1\n2000,3\n", kPath, 2,
                    "CSV 取得 Path Stat 時有例外狀況：-1"},
        RefusalCase{"PathStatOutOfRange", "Song_c_easy@120.csv", "time,type\n1000,1\n2000,3,1\n2500,3,4\n", kPath, 4,
                    "CSV 取得 Path Stat 時有例外狀況：4"},
        RefusalCase{"PathStatText", "Song_c_easy@120.csv", "1000,1\n2000,3,end\n", kPath, 2,
                    "CSV 取得 Path Stat 時有例外狀況：0"},
        RefusalCase{"NoNormalNote", "Song_c_easy@120.csv", "1000,2\n2000,3,1\n", kNormal, 0, "no normal note row"},
        RefusalCase{"OnlyUntimedNormalNotes", "Song_c_easy@120.csv", "0,1\n,1\n", kNormal, 0, "no normal note row"},
        RefusalCase{"Empty", "Song_c_easy@120.csv", "", kNormal, 0, "no normal note row"}));

TEST(ParseCsv, LogsTheFileNameFaultAsBefore) {
    engine::LogCapture log;
    GameSheet sheet;
    EXPECT_THROW(CSVGameSheetGenerator{}.ParseCsv(sheet, kColumn, "1000,1\n", "Song_c_easy.csv", true), SheetReadError);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              std::vector<std::string>{
                  "Parse gamesheet from Song_c_easy.csv faild, please check the file name is contains bpm or not, the "
                  "fileName format should be 'Song_[songname]_[difficulity]@[bmp].csv'"});
}

TEST(ParseCsv, EmptyPatternIsAProgrammingFault) {
    GameSheet sheet;
    EXPECT_THROW(CSVGameSheetGenerator{}.ParseCsv(sheet, AlgorithmPathData{}, "1000,1\n", "Song_c_easy@120.csv", true),
                 std::invalid_argument);
}

// ---- path roads

struct RoadCase {
    const char* name;
    const char* fileName;
    bool simplify;
    const char* content;
    std::vector<PathNoteData> nodes;
};

void PrintTo(const RoadCase& c, std::ostream* os) { *os << c.name; }

class RoadAngles : public testing::TestWithParam<RoadCase> {};

// A road starts at an angle in [pi, 2pi) picked from the seed and start time, then turns one radian per beat
// since the previous node, alternately one way and the other (first way: + for odd seeds, - for even ones).
TEST_P(RoadAngles, FollowSeedStartTimeAndBeats) {
    const auto& c = GetParam();
    CSVGameSheetGenerator generator;
    generator.isSimplifyPath = c.simplify;
    const GameSheet sheet = Read(std::string("1000,1\n") + c.content, c.fileName, true, generator);
    ASSERT_EQ(sheet.pathNoteDatas.size(), c.nodes.size());
    for (std::size_t i = 0; i < c.nodes.size(); ++i) {
        EXPECT_EQ(sheet.pathNoteDatas[i].beatTime, c.nodes[i].beatTime) << i;
        EXPECT_NEAR(sheet.pathNoteDatas[i].path_angle, c.nodes[i].path_angle, 1e-5f) << i;
        EXPECT_EQ(sheet.pathNoteDatas[i].notePathStat, c.nodes[i].notePathStat) << i;
    }
}

constexpr auto S = PathStat::Start;
constexpr auto M = PathStat::Middle;
constexpr auto E = PathStat::End;
// At 120 bpm one beat is 0.5 s. Seeds: Song_a_easy@120.csv 1717 (odd), Song_b_easy@120.csv 1718 (even).
constexpr const char* kTwoRoads = "1000,3,1\n1500,3,2\n2500,3,3\n3500,3,1\n";

INSTANTIATE_TEST_SUITE_P(
    Table, RoadAngles,
    testing::Values(
        RoadCase{"OddSeed", "Song_a_easy@120.csv", false, kTwoRoads,
                 {{1.f, kThreeHalfPi, S}, {1.5f, kThreeHalfPi + 1.f, M}, {2.5f, kThreeHalfPi - 1.f, E},
                  {3.5f, kThreeHalfPi + kPi / 4.f, S}}},
        RoadCase{"EvenSeed", "Song_b_easy@120.csv", false, kTwoRoads,
                 {{1.f, kPi, S}, {1.5f, kPi - 1.f, M}, {2.5f, kPi + 1.f, E}, {3.5f, kThreeHalfPi, S}}},
        // Without Middle nodes the End turns by the beats since the Start.
        RoadCase{"EvenSeedSimplified", "Song_b_easy@120.csv", true, kTwoRoads,
                 {{1.f, kPi, S}, {2.5f, kPi - 3.f, E}, {3.5f, kThreeHalfPi, S}}},
        RoadCase{"OddSeedSimplified", "Song_a_easy@120.csv", true, kTwoRoads,
                 {{1.f, kThreeHalfPi, S}, {2.5f, kThreeHalfPi + 3.f, E}, {3.5f, kThreeHalfPi + kPi / 4.f, S}}},
        RoadCase{"NoStartNode", "Song_b_easy@120.csv", false, "2000,3,2\n1000,3,3\n",
                 {{1.f, kThreeHalfPi, E}, {2.f, kThreeHalfPi + 2.f, M}}}));

// ---- normal notes

struct WalkCase {
    bool indicate;
    std::vector<NormalNoteData> notes;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << (c.indicate ? "indicated" : "plain"); }

class NormalWalk : public testing::TestWithParam<WalkCase> {};

// Song_c_easy@120.csv (seed 1719) walks Top, Center, Buttom from Top; at 120 bpm and one step per beat the
// walk is at step 2t. The merge window is 1/16 beat: 31.25 ms.
TEST_P(NormalWalk, StepsThroughThePatternAndCentresAfterTaps) {
    const std::string content =
        "1000,1\n"
        "1250,1\n"
        "1500,1\n"
        "1750,1\n"
        "1800,2\n"
        "2000,1\n"  // after a tap: centre
        "2020,1\n"  // merged into 2000
        "2040,1\n"  // 40 ms after the last kept note, though only 20 ms after the last row
        "2500,1\n"
        "2505,2\n"
        "2520,1\n"  // merged; the tap before it still counts for the next note
        "3000,1\n"
        "3250,1\n";
    CSVGameSheetGenerator generator;
    generator.n_algorithmBPMScale = 1.f;
    const GameSheet sheet = Read(content, "Song_c_easy@120.csv", GetParam().indicate, generator);
    const auto& expected = GetParam().notes;
    ASSERT_EQ(sheet.normalNoteDatas.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const NormalNoteData& got = sheet.normalNoteDatas[i];
        EXPECT_EQ(got.beatTime, expected[i].beatTime) << i;
        EXPECT_NEAR(got.destinationPos.x, expected[i].destinationPos.x, 1e-5f) << i;
        EXPECT_NEAR(got.destinationPos.y, expected[i].destinationPos.y, 1e-5f) << i;
        EXPECT_EQ(got.destinationPos.z, 0.f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, NormalWalk,
                         testing::Values(WalkCase{true,
                                                  {{1.f, 0, -1},
                                                   {1.25f, 0, 0},
                                                   {1.5f, 0, 1},
                                                   {1.75f, 0, 0.5f},
                                                   {2.f, 0, 0},
                                                   {2.04f, 0, -0.08f},
                                                   {2.5f, 0, -1},
                                                   {3.f, 0, 0},
                                                   {3.25f, 0, 0.5f}}},
                                         WalkCase{false,
                                                  {{1.f, 0, -1},
                                                   {1.25f, 0, -1},
                                                   {1.5f, 0, 1},
                                                   {1.75f, 0, 1},
                                                   {2.f, 0, 0},
                                                   {2.04f, 0, 0},
                                                   {2.5f, 0, -1},
                                                   {3.f, 0, 0},
                                                   {3.25f, 0, 1}}}));

struct TempoCase {
    const char* fileName;
    bool indicate;
    std::vector<float> ys;
};

void PrintTo(const TempoCase& c, std::ostream* os) { *os << c.fileName << (c.indicate ? " indicated" : " plain"); }

class SlowSongWalk : public testing::TestWithParam<TempoCase> {};

// 80 bpm walks at 160 (period 0.375 s, one step a second here, phase 0.25); 81 walks at 81. The merge window
// stays 1/16 of the file's beat, so the note 30 ms after the first is merged at both tempos.
TEST_P(SlowSongWalk, DoublesTheTempoUpTo80) {
    const auto& c = GetParam();
    CSVGameSheetGenerator generator;
    generator.n_algorithmBPMScale = 0.375f;
    const GameSheet sheet = Read("1000,1\n1030,1\n2000,1\n3000,1\n", c.fileName, c.indicate, generator);
    ASSERT_EQ(sheet.normalNoteDatas.size(), c.ys.size());
    for (std::size_t i = 0; i < c.ys.size(); ++i) {
        EXPECT_NEAR(sheet.normalNoteDatas[i].destinationPos.y, c.ys[i], 1e-5f) << i;
    }
}

// Both names have seed 1695: the pattern as it stands, starting at Top.
INSTANTIATE_TEST_SUITE_P(Table, SlowSongWalk,
                         testing::Values(TempoCase{"Song_v_easy@80.csv", false, {0, -1, 1}},
                                         TempoCase{"Song_v_easy@80.csv", true, {-0.25f, -0.5f, 0.75f}},
                                         TempoCase{"Song_u_easy@81.csv", false, {1, 0, 0}}));

TEST(ParseCsv, SameCharactersInAnotherOrderGiveTheSameSheet) {
    const std::string content = "1000,3,1\n1400,1\n1500,3,2\n1700,2\n1900,1\n2100,1\n2500,3,3\n2900,1\n";
    const AlgorithmPathData pattern{{T::LeftTop, T::Right, T::Buttom, T::Center, T::RightTop}};
    const GameSheet a = Read(content, "Song_ab_easy@120.csv", true, {}, pattern);
    const GameSheet b = Read(content, "Song_ba_easy@120.csv", true, {}, pattern);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.normalNoteDatas.size(), 4u);
    EXPECT_NE(a, Read(content, "Song_ac_easy@120.csv", true, {}, pattern));
}

}  // namespace
