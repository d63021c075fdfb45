#pragma once
// A calendar instant as the stored state keeps it: a tick count of 100 ns since 0001-01-01 00:00:00 and a
// kind. Its 64-bit binary form carries the kind in bits 63 and 62; a local value is kept as the UTC instant,
// so it reads back as the same instant in the reading device's local time.
#include <cstdint>
#include <stdexcept>

namespace Assets::Plugins::EntityToPlayerPrefs {

enum class DateTimeKind : int { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    bool operator==(const DateTime&) const = default;

    std::int64_t ToBinary() const;
    // Throws std::invalid_argument when the ticks fall outside 0001-01-01 to 9999-12-31.
    static DateTime FromBinary(std::int64_t data);

    static DateTime FromUnixSeconds(std::int64_t seconds, DateTimeKind kind = DateTimeKind::Utc) {
        return {kUnixEpochTicks + seconds * kTicksPerSecond, kind};
    }
    // The local time (of this process's time zone) of a UTC tick count, and back.
    static std::int64_t UtcToLocalTicks(std::int64_t utcTicks);
    static std::int64_t LocalToUtcTicks(std::int64_t localTicks);
};

}  // namespace Assets::Plugins::EntityToPlayerPrefs
