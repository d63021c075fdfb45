/*
 * Parses MIDI bytes into event lists per track in one forward pass. The constructors all end in
 * Parse, which checks the header and calls ReadTrack once for each counted track; ReadTrack hands
 * meta events to ReadMeta. They share one ByteReader and its position, so a branch that consumes
 * too few or too many bytes makes the next delta time start in the wrong place.
 */
#include "game/sheets/MidiFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

// Big-endian reads over the file bytes; every read is checked against the end of the data.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t Position() const { return pos_; }

    // pos_ never passes the end, so the subtraction cannot wrap, while pos_ + count could for a
    // huge count.
    void Need(std::size_t count) const {
        if (count > data_.size() - pos_) {
            throw MidiIndexError("MIDI data ends at byte " + std::to_string(data_.size()) + ", needed " +
                                 std::to_string(count) + " more at byte " + std::to_string(pos_));
        }
    }

    std::uint8_t Peek() const {
        Need(1);
        return data_[pos_];
    }

    std::uint8_t Byte() {
        Need(1);
        return data_[pos_++];
    }

    std::uint32_t Word(int bytes) {
        Need(static_cast<std::size_t>(bytes));
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) value = (value << 8) | data_[pos_++];
        return value;
    }

    // At most four bytes of seven bits each.
    std::uint32_t VariableLength() {
        // The top bit of a byte means that another follows: 0x81 0x00 gives 1 * 128 + 0 = 128.
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = Byte();
            value = (value << 7) | (b & 0x7Fu);
            if ((b & 0x80u) == 0) break;
        }
        return value;
    }

    std::span<const std::uint8_t> Bytes(std::size_t count) {
        Need(count);
        auto out = data_.subspan(pos_, count);
        pos_ += count;
        return out;
    }

    // Consumes the four bytes whether or not they match; the tag's fifth char is the terminator.
    bool Matches(const char (&tag)[5]) {
        const auto got = Bytes(4);
        return std::equal(got.begin(), got.end(), tag, tag + 4,
                          [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
    }

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

constexpr std::uint8_t kMeta = 0xFF;
constexpr std::uint8_t kTempo = 81;
constexpr std::uint8_t kTimeSignature = 88;
constexpr std::uint8_t kKeySignature = 89;

bool IsChannelStatus(std::uint8_t status) { return status >= 0x80 && status <= 0xEF; }

// Takes the whole declared body, so bytes beyond those the caller uses are skipped too.
std::span<const std::uint8_t> MetaBody(ByteReader& in, std::size_t atLeast, const char* what) {
    const auto body = in.Bytes(in.VariableLength());
    if (body.size() < atLeast) throw MidiFormatError(std::string("Invalid ") + what + " event (too short)");
    return body;
}

void ReadMeta(ByteReader& in, std::int64_t time, MidiTrack& track) {
    const std::uint8_t type = in.Byte();
    if (type >= 1 && type <= 15) {
        const auto body = in.Bytes(in.VariableLength());
        std::string text;
        text.reserve(body.size());
        // ASCII only: other bytes become '?' so the text stays valid.
        for (std::uint8_t b : body) text.push_back(b < 0x80 ? static_cast<char>(b) : '?');
        track.TextEvents.push_back({time, type, std::move(text)});
        return;
    }
    MidiEvent ev;
    ev.Time = time;
    ev.Type = kMeta;
    ev.Arg1 = type;
    switch (type) {
        case kTempo: {
            const auto body = MetaBody(in, 3, "tempo");
            // Bytes 07 A1 20 are 500000 microseconds per quarter note, and 60000000 / 500000 =
            // 120. Zero is refused before it can become the divisor.
            const std::uint32_t micros = (std::uint32_t{body[0]} << 16) | (std::uint32_t{body[1]} << 8) | body[2];
            if (micros == 0) throw MidiFormatError("Invalid tempo (0 microseconds per quarter note)");
            ev.Tempo = static_cast<int>(60000000u / micros);
            ev.Arg2 = static_cast<std::uint8_t>(std::min(ev.Tempo, 255));
            break;
        }
        case kTimeSignature: {
            const auto body = MetaBody(in, 2, "time signature");
            ev.Arg2 = body[0];
            // The denominator is stored as a power of two, so 3 gives 8. From exponent 8 on the
            // result would not fit in a byte, and 0 is kept instead.
            ev.Arg3 = body[1] < 8 ? static_cast<std::uint8_t>(1u << body[1]) : 0;
            break;
        }
        case kKeySignature: {
            const auto body = MetaBody(in, 2, "key signature");
            ev.Arg2 = body[0];
            ev.Arg3 = body[1];
            break;
        }
        default:
            // Other types, end of track among them, are stepped over by length; the track's end
            // comes from its chunk length alone.
            in.Bytes(in.VariableLength());
            return;
    }
    track.MidiEvents.push_back(ev);
}

MidiTrack ReadTrack(ByteReader& in, int index) {
    if (!in.Matches("MTrk")) throw MidiFormatError("Invalid track header (expected MTrk)");
    const std::size_t length = in.Word(4);
    const std::size_t end = in.Position() + length;

    MidiTrack track;
    track.Index = index;
    std::int64_t time = 0;
    // Running status carries only a channel message's status; 0 means none.
    std::uint8_t running = 0;
    while (in.Position() < end) {
        // Added before the event is classified, so skipped events still move the time of later
        // ones.
        time += in.VariableLength();
        std::uint8_t status = running;
        // Status bytes have the top bit set. A byte without it stays unread, as under running
        // status it is the first data byte.
        if (in.Peek() & 0x80u) status = in.Byte();

        if (IsChannelStatus(status)) {
            running = status;
            MidiEvent ev;
            ev.Time = time;
            ev.Type = status & 0xF0;
            // Channels are kept from 1: status 0x99 gives type 0x90 and channel 10.
            ev.Arg1 = static_cast<std::uint8_t>((status & 0x0F) + 1);
            ev.Arg2 = in.Byte();
            const bool oneDataByte = ev.Type == 0xC0 || ev.Type == 0xD0;
            if (!oneDataByte) ev.Arg3 = in.Byte();
            // Only the stored event becomes a note-off; running stays note-on, so a following
            // message with a velocity is a note-on again.
            if (ev.Type == static_cast<std::uint8_t>(MidiEventType::NoteOn) && ev.Arg3 == 0) {
                ev.Type = static_cast<std::uint8_t>(MidiEventType::NoteOff);
            }
            track.MidiEvents.push_back(ev);
            continue;
        }
        running = 0;
        if (status == 0xF0 || status == 0xF7) {
            in.Bytes(in.VariableLength());
        } else if (status == kMeta) {
            ReadMeta(in, time, track);
        } else {
            // A data byte with no running status arrives here with status 0 and is itself
            // consumed; after another system status, the byte that follows it is.
            in.Byte();
        }
    }
    return track;
}

std::vector<std::uint8_t> ReadAll(std::istream& stream) {
    std::vector<std::uint8_t> bytes;
    char chunk[16384];
    // The last read usually comes up short and sets the fail bit, but gcount still counts its
    // bytes, so they are appended before the loop ends.
    while (stream) {
        stream.read(chunk, sizeof chunk);
        const auto got = stream.gcount();
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got == 0) break;
    }
    return bytes;
}

}  // namespace

MidiFile::MidiFile(std::span<const std::uint8_t> data) { Parse(data); }

MidiFile::MidiFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("Cannot open MIDI file " + path);
    const auto bytes = ReadAll(file);
    // Reading to the end sets the fail bit too, so bad() is what tells a real read error.
    if (file.bad()) throw std::runtime_error("Cannot read MIDI file " + path);
    Parse(bytes);
}

MidiFile::MidiFile(std::istream& stream) { Parse(ReadAll(stream)); }

void MidiFile::Parse(std::span<const std::uint8_t> data) {
    ByteReader in(data);
    if (!in.Matches("MThd")) throw MidiFormatError("Invalid file header (expected MThd)");
    if (in.Word(4) != 6) throw MidiFormatError("Invalid header length (expected 6)");
    Format = static_cast<int>(in.Word(2));
    TracksCount = static_cast<int>(in.Word(2));
    const std::uint32_t division = in.Word(2);
    if (division & 0x8000u) throw MidiFormatError("Invalid timing mode (SMPTE timecode not supported)");
    TicksPerQuarterNote = static_cast<int>(division);

    std::vector<MidiTrack> tracks;
    // Bytes after the last counted track are not looked at.
    for (int i = 0; i < TracksCount; ++i) tracks.push_back(ReadTrack(in, i));
    Tracks = std::move(tracks);
}
