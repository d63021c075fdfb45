/*
 * Packs a tick count and its kind into 64 bits and unpacks them, taking local values through UTC
 * on the way. The low 62 bits hold the ticks and the top two the kind, a layout both directions
 * must share. Local conversions use the C library's offset for the process's time zone.
 */
#include "framework/EntityToPlayerPrefs/DateTime.h"

#include <ctime>

namespace Assets::Plugins::EntityToPlayerPrefs {

namespace {

constexpr std::uint64_t kLocalMask = 0x8000'0000'0000'0000ull;
constexpr std::uint64_t kKindMask = 0xC000'0000'0000'0000ull;
constexpr std::int64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFll;
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000ll;
constexpr int kKindShift = 62;

// The local zone's offset from UTC at a UTC instant, in ticks.
std::int64_t OffsetAtUtc(std::int64_t utcTicks) {
    const std::int64_t unixSeconds = (utcTicks - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond;
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    // An instant the C library cannot convert is treated as having no offset.
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * DateTime::kTicksPerSecond;
}

[[noreturn]] void BadBinary() {
    throw std::invalid_argument(
        "The binary data must result in a DateTime value between DateTime.MinValue and DateTime.MaxValue.");
}

}  // namespace

std::int64_t DateTime::UtcToLocalTicks(std::int64_t utcTicks) { return utcTicks + OffsetAtUtc(utcTicks); }

std::int64_t DateTime::LocalToUtcTicks(std::int64_t localTicks) {
    // The offset of the instant the local time most likely names: guess with the offset at the same wall
    // time read as UTC, then take the offset at that guess.
    const std::int64_t guess = localTicks - OffsetAtUtc(localTicks);
    return localTicks - OffsetAtUtc(guess);
}

std::int64_t DateTime::ToBinary() const {
    if (kind == DateTimeKind::Local) {
        std::int64_t stored = LocalToUtcTicks(ticks);
        // East of UTC the earliest local times fall below zero: 01:00 on the first day at UTC+2 is
        // minus one hour. Adding 2^62 keeps the sign out of the kind bits.
        if (stored < 0) stored += kTicksCeiling;
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(stored) | kLocalMask);
    }
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) |
                                     (static_cast<std::uint64_t>(kind) << kKindShift));
}

DateTime DateTime::FromBinary(std::int64_t data) {
    const auto bits = static_cast<std::uint64_t>(data);
    std::int64_t ticks = data & kTicksMask;
    if (bits & kLocalMask) {
        // Undoes that shift. Valid ticks end far below this last day, so the two ranges cannot
        // meet.
        if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
        ticks = UtcToLocalTicks(ticks);
        // Ticks still below zero move up one day, which keeps their time of day.
        if (ticks < 0) ticks += kTicksPerDay;
        if (ticks < 0 || ticks > kMaxTicks) BadBinary();
        return {ticks, DateTimeKind::Local};
    }
    if (ticks > kMaxTicks) BadBinary();
    return {ticks, static_cast<DateTimeKind>((bits & kKindMask) >> kKindShift)};
}

}  // namespace Assets::Plugins::EntityToPlayerPrefs
