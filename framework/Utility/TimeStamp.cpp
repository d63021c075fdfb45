/*
 * Converts between instants and 32-bit stamps that count seconds on a clock 8 hours ahead of UTC,
 * and gives the local calendar date. The overloads without an argument read Now(), which a
 * replacement clock can override under a lock. The overloads that take an instant use no shared
 * state of this file.
 */
#include "framework/Utility/Utility.h"

#include <cfenv>
#include <ctime>
#include <cmath>
#include <limits>
#include <mutex>
#include <stdexcept>

namespace ZelkorGames::GameSystem {

namespace {
std::mutex clockLock;
Utility::Clock clockOverride;
}  // namespace

std::int32_t Utility::GetTimeStamp(std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    double seconds = duration<double>(now.time_since_epoch()).count() + 8.0 * 3600.0;
    // Round half to even, whatever the current rounding mode.
    double floor = std::floor(seconds);
    double frac = seconds - floor;
    // 2.5 gives 2 and 3.5 gives 4; -0.5 has floor -1, which is odd, and gives 0.
    double rounded = frac > 0.5 ? floor + 1.0 : frac < 0.5 ? floor : (std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0);
    // Checked before the cast, because converting an out-of-range double to an integer is
    // undefined behaviour.
    if (rounded > std::numeric_limits<std::int32_t>::max() || rounded < std::numeric_limits<std::int32_t>::min())
        throw std::overflow_error("Value was either too large or too small for an Int32.");
    return static_cast<std::int32_t>(rounded);
}

std::chrono::system_clock::time_point Utility::Now() {
    // The replacement clock runs while the lock is held, so it must not call Now or SetClock
    // itself.
    std::lock_guard guard(clockLock);
    return clockOverride ? clockOverride() : std::chrono::system_clock::now();
}

std::int32_t Utility::GetTimeStamp() { return GetTimeStamp(Now()); }

std::chrono::year_month_day Utility::GetLocalDate(std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    // Flooring keeps instants before 1970 in their own second: -0.5 s becomes -1, where truncation
    // would give 0.
    std::time_t seconds = system_clock::to_time_t(floor<std::chrono::seconds>(now));
    std::tm local{};
    if (!localtime_r(&seconds, &local))  // out of the zone database's range: the UTC date
        return year_month_day{floor<days>(now)};
    // tm_year counts from 1900 and tm_mon from 0.
    return year_month_day{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                          day{static_cast<unsigned>(local.tm_mday)}};
}

std::chrono::year_month_day Utility::GetLocalDate() { return GetLocalDate(Now()); }

std::chrono::local_seconds Utility::GetDateTimeFromTimeStamp(std::int32_t timestamp) {
    return std::chrono::local_seconds{std::chrono::seconds{timestamp}};
}

std::chrono::system_clock::time_point Utility::GetInstantFromTimeStamp(std::int32_t timestamp) {
    // Widened first, since subtracting 28800 from the lowest stamps would overflow 32 bits.
    return std::chrono::system_clock::time_point(std::chrono::seconds(static_cast<std::int64_t>(timestamp) - 8 * 3600));
}

void Utility::SetClock(Clock clock) {
    std::lock_guard guard(clockLock);
    clockOverride = std::move(clock);
}

}  // namespace ZelkorGames::GameSystem
