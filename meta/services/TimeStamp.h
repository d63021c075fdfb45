#pragma once
// The game's time stamps: whole seconds since 1970 of the current UTC time plus 8 hours.
#include <cstdint>

namespace meta_time {
std::int32_t CurrentTimeStamp();
}
