/*
 * Adds 28,800 seconds to the system clock's time since the epoch and rounds to the nearest second.
 */
#include "meta/services/TimeStamp.h"

#include <chrono>
#include <cmath>

namespace meta_time {

std::int32_t CurrentTimeStamp() {
    using namespace std::chrono;
    double seconds = duration<double>(system_clock::now().time_since_epoch()).count() + 8.0 * 3600.0;
    return static_cast<std::int32_t>(std::llround(seconds));
}

}  // namespace meta_time
