/*
 * Checks the generator's note lists, the clean-up, the FIR filter and the reading of settings from
 * JSON, with times and tempos small enough to work out by hand. Most generator tests build their
 * setting through one helper and change only the fields they are about. The clean-up test goes
 * through both overloads of RemoveOverlayNote, first by way of a song record and then on a bare
 * sheet.
 */
#include "game/sheets/CustomSongGameSheetGenerator.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/DataAsset.h"
#include "engine/core/Log.h"
#include "game/songs/RuntimeSongData.h"

namespace {

// The default pattern lies on one horizontal line, x running -1, 0, 1, so a note's x alone tells
// where the walk stands. A scale of 1 makes one beat one pattern step.
CustomSongSetting Setting(std::vector<NormalNoteTrack> pattern = {NormalNoteTrack::Left, NormalNoteTrack::Center,
                                                                  NormalNoteTrack::Right},
                          float scale = 1.f) {
    CustomSongSetting s;
    s._algorithmPathData = AlgorithmPathData(std::move(pattern));
    s._algorithmBPMScale = scale;
    return s;
}

std::vector<float> Times(const std::vector<TapNoteData>& taps) {
    std::vector<float> out;
    for (const auto& t : taps) out.push_back(t.beatTime);
    return out;
}

TEST(CustomSongTapNotes, KeepTheFirstAndThoseAMergeWindowAfterTheLastKept) {
    struct Case {
        std::vector<float> times;
        float bpm, merge;
        std::vector<float> kept;
    };
    // In the second case 0.2 is dropped, 0.3 is kept because it is 0.3 s after 0.0, and 0.5 is
    // dropped because it is 0.2 s after 0.3. In the third the window is 2 s, and 3.0 stays because
    // a gap equal to the window is enough.
    const Case cases[] = {
        {{0.0f, 0.1f, 0.6f}, 120.f, 0.5f, {0.0f, 0.6f}},       // window 0.25 s
        {{0.0f, 0.2f, 0.3f, 0.5f}, 120.f, 0.5f, {0.0f, 0.3f}},  // measured from the last kept, not the last time
        {{1.0f, 1.0f, 3.0f}, 60.f, 2.f, {1.0f, 3.0f}},          // a time listed twice stays once
        {{}, 120.f, 0.5f, {}},
    };
    for (const auto& c : cases) {
        CustomSongSetting s = Setting();
        s.merge_tap_beat = c.merge;
        EXPECT_EQ(Times(CustomSongGameSheetGenerator(s).GetTapNoteData(c.times, c.bpm)), c.kept);
    }
}

TEST(CustomSongEnvironment, FiveChangesRunThroughTheStatesAndAreCounted) {
    engine::LogCapture log;
    // Five times are the fewest that show the state going through 0 and back to 1.
    const auto changes = CustomSongGameSheetGenerator(Setting()).GetEnvironmentData({1.f, 2.f, 3.f, 4.f, 5.f});
    const std::vector<EnviromentChange> expected = {{1.f, 1}, {2.f, 2}, {3.f, 3}, {4.f, 0}, {5.f, 1}};
    EXPECT_EQ(changes, expected);
    EXPECT_TRUE(log.Contains("ETS LENGTH: 5"));
}

TEST(CustomSongNormalNotes, WalkTheSeededPatternFromTheFirstTime) {
    // Seed 0 and 1 both leave Left, Center, Right as they are (mirrored, then reversed); the walk takes two
    // steps a second at 120 bpm with one step a beat.
    struct Case {
        int seed;
        bool indicate;
        std::vector<float> times;
        std::vector<std::pair<float, float>> places;
    };
    // With seed 0 the time 0.5 s is step 1, Center, then come Right and Left again. Seed 1 starts
    // one track later, so the same times give Right, Left, Center. In the last case 0.85 s is 1.7
    // steps plus the phase of 0.1, so the note stands at 1.8, or x 0.8.
    const Case cases[] = {
        {0, false, {0.5f, 1.0f, 1.5f}, {{0, 0}, {1, 0}, {-1, 0}}},
        {1, false, {0.5f, 1.0f, 1.5f}, {{1, 0}, {-1, 0}, {0, 0}}},
        // Half way between Right and Left (indicated), or on Right.
        {0, true, {0.5f, 1.25f}, {{0, 0}, {0, 0}}},
        {0, false, {0.5f, 1.25f}, {{0, 0}, {1, 0}}},
        // The walk's phase comes from the first time: from 0.6 s it stands 0.1 step further on.
        {0, true, {0.6f, 0.85f}, {{0.3f, 0}, {0.8f, 0}}},
    };
    for (const auto& c : cases) {
        const auto notes = CustomSongGameSheetGenerator(Setting()).GetNormalNoteData(c.times, 120.f, c.seed, c.indicate);
        ASSERT_EQ(notes.size(), c.places.size());
        for (std::size_t i = 0; i < notes.size(); ++i) {
            EXPECT_FLOAT_EQ(notes[i].beatTime, c.times[i]);
            // Positions pass through float modulo and interpolation, hence the tolerance; z is
            // assigned as a plain zero and can be compared exactly.
            EXPECT_NEAR(notes[i].destinationPos.x, c.places[i].first, 1e-5f) << c.seed << " " << i;
            EXPECT_NEAR(notes[i].destinationPos.y, c.places[i].second, 1e-5f) << c.seed << " " << i;
            EXPECT_EQ(notes[i].destinationPos.z, 0.f);
        }
    }
}

TEST(CustomSongNormalNotes, SlowSongsWalkAtTwiceTheirTempoAndEmptyInputsGiveCentresOrNothing) {
    const std::vector<float> times = {0.3f, 0.7f, 1.1f, 1.6f, 2.2f, 2.9f};
    const CustomSongGameSheetGenerator generator(Setting({NormalNoteTrack::Top, NormalNoteTrack::Right,
                                                          NormalNoteTrack::Buttom, NormalNoteTrack::Left}));
    // 60 is doubled to 120 before anything else is computed from it, so the two lists match
    // exactly. 81 lies above the limit and keeps its own pace, so it must differ from 162.
    EXPECT_EQ(generator.GetNormalNoteData(times, 60.f, 2), generator.GetNormalNoteData(times, 120.f, 2));
    EXPECT_NE(generator.GetNormalNoteData(times, 81.f, 2), generator.GetNormalNoteData(times, 162.f, 2));
    EXPECT_TRUE(generator.GetNormalNoteData({}, 120.f, 0).empty());
    // An empty pattern still yields one note per time, each at the centre, whereas an empty time
    // list yields no notes.
    for (const auto& note : CustomSongGameSheetGenerator(Setting({})).GetNormalNoteData(times, 120.f, 3))
        EXPECT_EQ(note.destinationPos, (engine::Vector3{0, 0, 0}));
}

std::vector<float> NoteTimes(const GameSheet& sheet) {
    std::vector<float> out;
    for (const auto& n : sheet.normalNoteDatas) out.push_back(n.beatTime);
    return out;
}

// At 60 bpm one beat is a second: a road from 5 to 8 s with a spread of one beat clears (4, 9]; a tap at 12 s
// with a spread of half a beat clears what lies less than 0.5 s from it.
TEST(CustomSongCleanUp, ClearsNormalNotesAroundRoadsAndTaps) {
    GameSheet sheet;
    // The times sit on and beside the borders. 4.0 stays because the road's lower border is open,
    // and 9.0 goes because its upper one is closed. 11.5 and 12.5 are exactly 0.5 s from the tap
    // and stay, while 11.75 and 12.25 go.
    for (float t : {3.9f, 4.0f, 6.0f, 9.0f, 9.1f, 11.5f, 11.75f, 12.25f, 12.5f}) sheet.normalNoteDatas.emplace_back(t, 0.f, 0.f);
    sheet.pathNoteDatas = {{5.f, 1.f, PathStat::Start}, {6.5f, 2.f, PathStat::Middle}, {8.f, 3.f, PathStat::End}};
    sheet.tapNoteDatas = {{12.f}};
    CustomSongSetting s = Setting();
    s.removeNormalSpread_Path = 1.f;
    s.removeNormalSpread_Tap = 0.5f;

    RuntimeSongData song;
    song.metadata.bpm = 60.f;
    // The song gets its own copy, so the original sheet is still uncleaned for the second half of
    // the test.
    song.sheet = std::make_shared<GameSheet>(sheet);
    CustomSongGameSheetGenerator generator(s);
    // Comparing addresses shows that the caller gets its own record back, not a copy.
    EXPECT_EQ(&generator.RemoveOverlayNote(song), &song);
    EXPECT_EQ(NoteTimes(*song.sheet), (std::vector<float>{3.9f, 4.0f, 9.1f, 11.5f, 12.5f}));
    // Cleaning removes normal notes only; the Middle node and the tap that caused the clearing
    // remain.
    EXPECT_EQ(song.sheet->pathNoteDatas.size(), 3u);
    EXPECT_EQ(song.sheet->tapNoteDatas.size(), 1u);

    // Roads and taps that are not available are dropped and clear nothing.
    GameSheet without = sheet;
    generator.isPathAvailable = false;
    generator.isTapAvailable = false;
    generator.RemoveOverlayNote(without, 60.f);
    EXPECT_EQ(NoteTimes(without), NoteTimes(sheet));
    EXPECT_TRUE(without.pathNoteDatas.empty());
    EXPECT_TRUE(without.tapNoteDatas.empty());
}

TEST(CustomSongFIR, WeightsTheNewestSampleWithTheLastTap) {
    // Three different weights make a reversed order show up at once: the first sample would give 1
    // instead of 3.
    FIR filter({1.0, 2.0, 3.0});
    EXPECT_DOUBLE_EQ(filter.Next(1.0), 3.0);   // 3 × 1
    EXPECT_DOUBLE_EQ(filter.Next(2.0), 8.0);   // 2 × 1 + 3 × 2
    EXPECT_DOUBLE_EQ(filter.Next(4.0), 17.0);  // 1 × 1 + 2 × 2 + 3 × 4
    // The fourth call overwrites the oldest sample, 1.0, so this sum checks the wrap of the ring.
    // Four calls over three slots leave ptr at 1.
    EXPECT_DOUBLE_EQ(filter.Next(0.0), 10.0);  // 1 × 2 + 2 × 4 + 3 × 0
    EXPECT_EQ(filter.ptr, 1);
}

TEST(CustomSongSettings, ReadFromTheirAssetFieldsWithDefaultsForMissingOnes) {
    const auto list = CustomSongSetting::ListFromJson(nlohmann::json::parse(R"([
        {"merge_tap_beat": 4, "removeNormalSpread_Path": 2, "removeNormalSpread_Tap": 1.5,
         "_algorithmPathData": {"trackData": [4, 3]}, "_algorithmBPMScale": 0.5},
        {"merge_tap_beat": 2}
    ])"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].merge_tap_beat, 4.f);
    EXPECT_EQ(list[0].removeNormalSpread_Path, 2.f);
    EXPECT_EQ(list[0].removeNormalSpread_Tap, 1.5f);
    EXPECT_EQ(list[0].algorithmPathData().trackData, (std::vector<NormalNoteTrack>{NormalNoteTrack::Center, NormalNoteTrack::Left}));
    EXPECT_EQ(list[0].algorithmBPMScale(), 0.5f);
    EXPECT_EQ(list[1].merge_tap_beat, 2.f);
    // The missing field is compared with a default-constructed setting, so the test holds whatever
    // that default is.
    EXPECT_EQ(list[1].algorithmBPMScale(), CustomSongSetting{}.algorithmBPMScale());
    // A field of the wrong type is an error, unlike a missing one, and so is a list whose top
    // level is an object.
    EXPECT_THROW(CustomSongSetting::FromJson(nlohmann::json::parse(R"({"merge_tap_beat": "two"})")), engine::AssetError);
    EXPECT_THROW(CustomSongSetting::ListFromJson(nlohmann::json::object()), engine::AssetError);
}

}  // namespace
