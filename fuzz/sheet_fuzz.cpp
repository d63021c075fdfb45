// The first line is the sheet's file name, the rest its CSV text. A read either gives a whole, ordered
// sheet or throws SheetReadError; nothing else may happen.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "game/sheets/CSVGameSheetGenerator.h"

namespace {

// The comparison is strictly less-than, so notes that share one beat count as ordered; only a step
// back in time fails.
template <typename Notes, typename Time>
bool Ordered(const Notes& notes, Time time) {
    return std::is_sorted(notes.begin(), notes.end(), [&](const auto& a, const auto& b) { return time(a) < time(b); });
}

}  // namespace

// Lets one input choose both the text and the reader's options, then checks the result by
// trapping.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static runs its comma expression on the first call alone, so logging is turned off once
    // per process.
    static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view fileName = input.substr(0, newline);
    // Without a newline the whole input is the file name and the content is empty.
    const std::string_view content = newline == std::string_view::npos ? std::string_view{} : input.substr(newline + 1);

    using T = NormalNoteTrack;
    static const AlgorithmPathData pattern{{T::LeftTop, T::Right, T::Buttom, T::Center, T::RightTop, T::Left}};
    CSVGameSheetGenerator generator;
    // The input's length picks the flags: 7 bytes turns both on, 6 bytes turns both off.
    generator.isSimplifyPath = size % 2 == 1;
    GameSheet sheet;
    try {
        generator.ParseCsv(sheet, pattern, content, fileName, size % 3 != 0);
    } catch (const SheetReadError&) {
        // A rejected read must leave the sheet equal to a fresh one, with no half-read rows.
        if (!(sheet == GameSheet{})) __builtin_trap();
        return 0;
    }
    if (sheet.normalNoteDatas.empty()) __builtin_trap();
    if (!Ordered(sheet.normalNoteDatas, [](const auto& n) { return n.beatTime; }) ||
        !Ordered(sheet.tapNoteDatas, [](const auto& n) { return n.beatTime; }) ||
        !Ordered(sheet.pathNoteDatas, [](const auto& n) { return n.beatTime; })) {
        __builtin_trap();
    }
    for (const NormalNoteData& n : sheet.normalNoteDatas) {
        const auto& p = n.destinationPos;
        // Written as the negation of being in range, so a NaN coordinate traps as well.
        if (!(p.x >= -1.f && p.x <= 1.f && p.y >= -1.f && p.y <= 1.f && p.z == 0.f)) __builtin_trap();
    }
    return 0;
}
