#pragma once
// Reader of Standard MIDI Files: an "MThd" header chunk, then "MTrk" track chunks of timed events.
// The whole file is parsed at construction; a malformed or truncated file throws and gives no object.
#include <cstdint>
#include <istream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

enum class MidiEventType : std::uint8_t {
    NoteOff = 128,
    NoteOn = 144,
    KeyAfterTouch = 160,
    ControlChange = 176,
    ProgramChange = 192,
    ChannelAfterTouch = 208,
    PitchBendChange = 224,
    MetaEvent = 255,
};

enum class MetaEventType : std::uint8_t {
    Tempo = 81,
    TimeSignature = 88,
    KeySignature = 89,
};

enum class TextEventType : std::uint8_t {
    Text = 1,
    TrackName = 3,
    Lyric = 5,
};

enum class ControlChangeType : std::uint8_t {
    BankSelect = 0,
    Modulation = 1,
    Volume = 7,
    Balance = 8,
    Pan = 10,
    Sustain = 64,
};

// Malformed content (bad chunk header, unsupported timing, bad meta event).
class MidiFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The data ended before a read (a short file or a length that lies).
class MidiIndexError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

struct MidiEvent {
    // Absolute ticks from the track's start; 64-bit so long files never wrap.
    std::int64_t Time = 0;
    std::uint8_t Type = 0;
    std::uint8_t Arg1 = 0;
    std::uint8_t Arg2 = 0;
    std::uint8_t Arg3 = 0;
    // Tempo events only: beats per minute, whole. Arg2 holds it too but saturates at 255.
    int Tempo = 0;

    ::MidiEventType MidiEventType() const { return static_cast<::MidiEventType>(Type); }
    ::MetaEventType MetaEventType() const { return static_cast<::MetaEventType>(Arg1); }
    std::uint8_t Channel() const { return Arg1; }
    std::uint8_t Note() const { return Arg2; }
    std::uint8_t Velocity() const { return Arg3; }
    ::ControlChangeType ControlChangeType() const { return static_cast<::ControlChangeType>(Arg2); }
    std::uint8_t Value() const { return Arg3; }

    bool operator==(const MidiEvent&) const = default;
};

struct TextEvent {
    std::int64_t Time = 0;
    std::uint8_t Type = 0;
    std::string Value;

    ::TextEventType TextEventType() const { return static_cast<::TextEventType>(Type); }

    bool operator==(const TextEvent&) const = default;
};

struct MidiTrack {
    int Index = 0;
    std::vector<MidiEvent> MidiEvents;
    std::vector<TextEvent> TextEvents;
};

class MidiFile {
public:
    int Format = 0;
    int TicksPerQuarterNote = 0;
    std::vector<MidiTrack> Tracks;
    int TracksCount = 0;

    explicit MidiFile(std::span<const std::uint8_t> data);
    // Reads every byte of the file first; a file that cannot be opened throws std::runtime_error.
    explicit MidiFile(const std::string& path);
    // Reads the stream to its end, then parses.
    explicit MidiFile(std::istream& stream);

private:
    void Parse(std::span<const std::uint8_t> data);
};
