#pragma once
// Time stamps: signed 32-bit whole seconds since 1970-01-01 00:00 on a clock 8 hours ahead of UTC.
#include <chrono>
#include <cstdint>
#include <functional>

namespace ZelkorGames::Utility {

using Clock = std::function<std::chrono::system_clock::time_point()>;

// The stamp of an instant: rounded to the nearest second, halves to the even one; throws std::overflow_error
// outside the 32-bit range.
std::int32_t GetTimeStamp(std::chrono::system_clock::time_point now);
// The stamp of the system clock (or of the clock tests put in its place).
std::int32_t GetTimeStamp();
// 1970-01-01 00:00:00 plus the stamp's seconds: the wall-clock time on UTC+8, without a zone.
std::chrono::local_seconds GetDateTimeFromTimeStamp(std::int32_t timestamp);

// Tests replace the system clock; an empty clock restores it.
void SetClock(Clock clock);

}  // namespace ZelkorGames::Utility
