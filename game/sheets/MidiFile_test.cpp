/*
 * Tests the MIDI parser on small files assembled in memory. Header, Track and File build the
 * bytes, and two tables feed them to parameterized tests: one compares the parsed events and
 * texts, the other the kind of error thrown. Separate tests cover several tracks in one file and
 * check that a stream and a path give the same events.
 */
#include "game/sheets/MidiFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the 14 header bytes, numbers big-endian: division 480 becomes 1, 224. Track count and
// format get only their low byte, so both must stay below 256.
Bytes Header(int tracks, int division = 480, int format = 1) {
    return {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, static_cast<std::uint8_t>(format), 0,
            static_cast<std::uint8_t>(tracks), static_cast<std::uint8_t>(division >> 8),
            static_cast<std::uint8_t>(division & 0xFF)};
}

// SIZE_MAX stands for the body's true size. Another value is written as the chunk length without
// changing the body, which lets a test declare more bytes than exist.
Bytes Track(const Bytes& body, std::size_t declared = SIZE_MAX) {
    const std::size_t n = declared == SIZE_MAX ? body.size() : declared;
    Bytes out{'M', 'T', 'r', 'k', static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
              static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A complete file of one track, with the default division of 480.
Bytes File(const Bytes& body) {
    Bytes out = Header(1);
    const Bytes track = Track(body);
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

// Arguments follow the member order of MidiEvent, which the aggregate initialization relies on.
// The channel in a1 counts from 1.
MidiEvent Ev(std::int64_t time, std::uint8_t type, std::uint8_t a1, std::uint8_t a2, std::uint8_t a3, int tempo = 0) {
    return {time, type, a1, a2, a3, tempo};
}

// One table row: a track body without its chunk header, and the exact events and texts it must
// give.
struct EventCase {
    const char* name;
    Bytes body;
    std::vector<MidiEvent> events;
    std::vector<TextEvent> texts;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes, so it must share the namespace of EventCase.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class MidiEvents : public testing::TestWithParam<EventCase> {};

TEST_P(MidiEvents, ParseAsListed) {
    const auto& c = GetParam();
    // The temporary bytes are gone after this line; the parsed file keeps copies, not views into
    // them.
    const MidiFile file(File(c.body));
    // Stops the test here on a wrong count, before Tracks[0] is indexed.
    ASSERT_EQ(file.Tracks.size(), 1u);
    EXPECT_EQ(file.Tracks[0].MidiEvents, c.events);
    EXPECT_EQ(file.Tracks[0].TextEvents, c.texts);
}

// Each body starts with a delta time. In the first row 0x60 puts the note-off at tick 96; in the
// running status row, 62 and 64 follow their delta of 0x10 directly and reuse status 0x91. The
// long row adds 268435455 nine times and ends at 2415919095, above the signed 32-bit maximum of
// 2147483647. The closing lambda names each test after its row, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, MidiEvents,
    testing::Values(
        EventCase{"NoteOnAndOff", {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 64},
                  {Ev(0, 144, 1, 60, 100), Ev(96, 128, 1, 60, 64)}, {}},
        EventCase{"VelocityZeroIsNoteOffOnChannel10", {0x00, 0x99, 38, 0}, {Ev(0, 128, 10, 38, 0)}, {}},
        EventCase{"RunningStatusOnChannelMessages", {0x00, 0x91, 60, 90, 0x10, 62, 0, 0x10, 64, 80},
                  {Ev(0, 144, 2, 60, 90), Ev(16, 128, 2, 62, 0), Ev(32, 144, 2, 64, 80)}, {}},
        // One data byte: the next byte is already the next delta time.
        EventCase{"ProgramChangeHasOneDataByte", {0x00, 0xC0, 5, 0x00, 0xD3, 7, 0x05, 0xB0, 7, 100},
                  {Ev(0, 192, 1, 5, 0), Ev(0, 208, 4, 7, 0), Ev(5, 176, 1, 7, 100)}, {}},
        EventCase{"PitchBendHasTwoDataBytes", {0x00, 0xEF, 0x00, 0x40}, {Ev(0, 224, 16, 0x00, 0x40)}, {}},
        EventCase{"Tempo120", {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}, {Ev(0, 255, 81, 120, 0, 120)}, {}},
        // 300 bpm = 200000 µs; the byte saturates, the whole value is kept.
        EventCase{"TempoAbove255Kept", {0x00, 0xFF, 0x51, 0x03, 0x03, 0x0D, 0x40}, {Ev(0, 255, 81, 255, 0, 300)}, {}},
        EventCase{"TimeSignature6Over8", {0x00, 0xFF, 0x58, 0x04, 6, 3, 24, 8}, {Ev(0, 255, 88, 6, 8)}, {}},
        EventCase{"KeySignature", {0x00, 0xFF, 0x59, 0x02, 0xFD, 1}, {Ev(0, 255, 89, 0xFD, 1)}, {}},
        EventCase{"TrackNameIsTextOnly", {0x00, 0xFF, 0x03, 0x04, 'L', 'e', 'a', 'd'}, {}, {{0, 3, "Lead"}}},
        EventCase{"NonAsciiTextBecomesQuestionMarks", {0x05, 0xFF, 0x05, 0x02, 'a', 0xE9}, {}, {{5, 5, "a?"}}},
        EventCase{"EndOfTrackAddsNothing", {0x00, 0x90, 60, 1, 0x00, 0xFF, 0x2F, 0x00}, {Ev(0, 144, 1, 60, 1)}, {}},
        EventCase{"UnknownMetaSkippedByLength", {0x00, 0xFF, 0x7F, 0x03, 1, 2, 3, 0x00, 0x80, 1, 2},
                  {Ev(0, 128, 1, 1, 2)}, {}},
        EventCase{"SysExSkippedByLength", {0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7, 0x00, 0x80, 1, 2}, {Ev(0, 128, 1, 1, 2)}, {}},
        // A meta event ends running status: the stray data byte is skipped, not read as a note.
        EventCase{"NoRunningStatusAfterMeta", {0x00, 0x90, 60, 1, 0x00, 0xFF, 0x7F, 0x00, 0x00, 61, 0x00, 0x90, 62, 1},
                  {Ev(0, 144, 1, 60, 1), Ev(0, 144, 1, 62, 1)}, {}},
        EventCase{"OtherStatusSkipsOneByte", {0x00, 0xF2, 0x11, 0x00, 0x80, 1, 2}, {Ev(0, 128, 1, 1, 2)}, {}},
        // Four-byte delta 0x0FFFFFFF twice: absolute time goes past 32 bits' reach of ticks without wrapping.
        EventCase{"LongDeltasAccumulate",
                  {0xFF, 0xFF, 0xFF, 0x7F, 0x80, 1, 2, 0xFF, 0xFF, 0xFF, 0x7F, 0x80, 1, 2, 0xFF, 0xFF, 0xFF, 0x7F, 0x80, 1, 2,
                   0xFF, 0xFF, 0xFF, 0x7F, 0x80, 1, 2, 0xFF, 0xFF, 0xFF, 0x7F, 0x80, 1, 2, 0xFF, 0xFF, 0xFF, 0x7F, 0x80, 1, 2,
                   0xFF, 0xFF, 0xFF, 0x7F, 0x80, 1, 2, 0xFF, 0xFF, 0xFF, 0x7F, 0x80, 1, 2, 0xFF, 0xFF, 0xFF, 0x7F, 0x80, 1, 2},
                  {Ev(0x0FFFFFFFLL * 1, 128, 1, 1, 2), Ev(0x0FFFFFFFLL * 2, 128, 1, 1, 2), Ev(0x0FFFFFFFLL * 3, 128, 1, 1, 2),
                   Ev(0x0FFFFFFFLL * 4, 128, 1, 1, 2), Ev(0x0FFFFFFFLL * 5, 128, 1, 1, 2), Ev(0x0FFFFFFFLL * 6, 128, 1, 1, 2),
                   Ev(0x0FFFFFFFLL * 7, 128, 1, 1, 2), Ev(0x0FFFFFFFLL * 8, 128, 1, 1, 2), Ev(0x0FFFFFFFLL * 9, 128, 1, 1, 2)},
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MidiFile, HeaderFieldsAndTracksInOrder) {
    Bytes data = Header(2, 96, 1);
    // The tracks differ in event count and channel, so a swapped or merged track would show in the
    // checks below.
    for (const Bytes& t : {Track({0x00, 0x90, 1, 1}), Track({0x00, 0x91, 2, 2, 0x00, 0x92, 3, 3})}) {
        data.insert(data.end(), t.begin(), t.end());
    }
    const MidiFile file(data);
    EXPECT_EQ(file.Format, 1);
    EXPECT_EQ(file.TracksCount, 2);
    EXPECT_EQ(file.TicksPerQuarterNote, 96);
    ASSERT_EQ(file.Tracks.size(), 2u);
    EXPECT_EQ(file.Tracks[1].Index, 1);
    EXPECT_EQ(file.Tracks[1].MidiEvents.size(), 2u);
    // The second event of the second track has status 0x92, which is channel 3.
    const MidiEvent& ev = file.Tracks[1].MidiEvents[1];
    EXPECT_EQ(ev.MidiEventType(), MidiEventType::NoteOn);
    EXPECT_EQ(ev.Channel(), 3);
    EXPECT_EQ(ev.Note(), 3);
    EXPECT_EQ(ev.Velocity(), 3);
}

// Which of the two exception types a row expects. Neither derives from the other, so one cannot
// pass for the other.
enum class Fails { Format, Index };

// Unlike in EventCase, data is the whole file, since many rows break the header itself. Index rows
// leave the message null and it is not read.
struct ErrorCase {
    const char* name;
    Bytes data;
    Fails kind;
    const char* message;  // exact text for format errors
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class MidiErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(MidiErrors, Refused) {
    const auto& c = GetParam();
    // Format errors are caught by hand so that the text can be compared too. An exception of
    // another type escapes and fails the test.
    if (c.kind == Fails::Format) {
        try {
            MidiFile file(c.data);
            FAIL() << "parsed";
        } catch (const MidiFormatError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    } else {
        EXPECT_THROW(MidiFile file(c.data), MidiIndexError);
    }
}

// Index rows run out of data at different reads. With a declared length of 100, the loop goes on
// after the only note and fails on the next delta time. The SysEx length 0x81 0x00 asks for 128
// bytes where none are left, and the lone delta 0x81 promises a byte that is missing. The SMPTE
// row needs no track, as the division is refused first.
INSTANTIATE_TEST_SUITE_P(
    Table, MidiErrors,
    testing::Values(
        ErrorCase{"BadMagic", Concat({'R', 'I', 'F', 'F'}, Bytes(10, 0)), Fails::Format,
                  "Invalid file header (expected MThd)"},
        ErrorCase{"BadHeaderLength", {'M', 'T', 'h', 'd', 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0}, Fails::Format,
                  "Invalid header length (expected 6)"},
        ErrorCase{"Smpte", Header(0, 0xE728), Fails::Format, "Invalid timing mode (SMPTE timecode not supported)"},
        ErrorCase{"BadTrackMagic", Concat(Header(1), {'M', 'T', 'r', 'x', 0, 0, 0, 0}), Fails::Format,
                  "Invalid track header (expected MTrk)"},
        ErrorCase{"ZeroTempo", File({0x00, 0xFF, 0x51, 0x03, 0, 0, 0}), Fails::Format,
                  "Invalid tempo (0 microseconds per quarter note)"},
        ErrorCase{"ShortTempo", File({0x00, 0xFF, 0x51, 0x01, 0x07}), Fails::Format, "Invalid tempo event (too short)"},
        ErrorCase{"Empty", {}, Fails::Index, nullptr},
        ErrorCase{"HeaderCut", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}, Fails::Index, nullptr},
        ErrorCase{"FewerTracksThanCounted", Concat(Header(2), Track({0x00, 0x90, 1, 1})), Fails::Index, nullptr},
        ErrorCase{"TrackLengthLies", Concat(Header(1), Track({0x00, 0x90, 1, 1}, 100)), Fails::Index, nullptr},
        ErrorCase{"NoteCutShort", File({0x00, 0x90, 60}), Fails::Index, nullptr},
        ErrorCase{"TextLengthLies", File({0x00, 0xFF, 0x01, 0x7F, 'a'}), Fails::Index, nullptr},
        ErrorCase{"SysExLengthLies", File({0x00, 0xF0, 0x81, 0x00}), Fails::Index, nullptr},
        ErrorCase{"DeltaCutShort", File({0x81}), Fails::Index, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MidiFile, StreamAndPathGiveTheSameFile) {
    Bytes data = File({0x00, 0x90, 60, 100});
    // Larger than one read chunk, so the stream is read in several pieces.
    Bytes padding(40000, 0);
    // The file is now 26 + 40000 bytes, read as 16384, 16384 and 7258. The header counts one
    // track, so the zeros after it must not matter.
    data = Concat(data, padding);
    std::string text(data.begin(), data.end());
    std::istringstream stream(text);
    const MidiFile fromStream(stream);
    EXPECT_EQ(fromStream.Tracks.at(0).MidiEvents, (std::vector<MidiEvent>{Ev(0, 144, 1, 60, 100)}));

    const std::string path = testing::TempDir() + "midi_file_test.mid";
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the path is opened below.
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    const MidiFile fromPath(path);
    EXPECT_EQ(fromPath.Tracks.at(0).MidiEvents, fromStream.Tracks.at(0).MidiEvents);
    std::remove(path.c_str());
    // The file was just removed, so opening must fail. The braces matter: MidiFile(path) as a
    // statement would declare a variable named path.
    EXPECT_THROW(MidiFile{path}, std::runtime_error);
}

}  // namespace
