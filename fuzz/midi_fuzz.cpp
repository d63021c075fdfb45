// Any bytes either parse into a MIDI file or throw one of the reader's errors; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <span>

#include "game/sheets/MidiFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const MidiFile file(std::span<const std::uint8_t>(data, size));
        if (file.Tracks.size() != static_cast<std::size_t>(file.TracksCount)) __builtin_trap();
    } catch (const MidiFormatError&) {
    } catch (const MidiIndexError&) {
    }
    return 0;
}
