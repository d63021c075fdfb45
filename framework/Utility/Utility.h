#pragma once
// Type lookup by name, text encodings and time stamps.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::reflect {
class TypeInfo;
}

namespace ZelkorGames::GameSystem {

class Utility {
public:
    // The type registered with engine::reflect under that full name; a name qualified with a library after a
    // "," ("Name, Library") is looked up by the part before it. Null when none is registered.
    static const engine::reflect::TypeInfo* GetType(std::string_view TypeName);

    // Base64 of the text's UTF-8 bytes, and back. Base64Decode throws std::invalid_argument for a text that
    // is not Base64.
    static std::string Base64Encode(std::string_view source);
    static std::string Base64Decode(std::string_view base64Str);

    // Texts are UTF-8 here. BytesToString gives "" for bytes that are not UTF-8.
    static std::vector<std::uint8_t> StringToBytes(std::string_view source);
    static std::string BytesToString(const std::vector<std::uint8_t>& bytes);

    // Time stamps: signed 32-bit whole seconds since 1970-01-01 00:00 on a clock 8 hours ahead of UTC.
    // The stamp of an instant, rounded to the nearest second with halves to the even one; throws
    // std::overflow_error outside the 32-bit range.
    static std::int32_t GetTimeStamp(std::chrono::system_clock::time_point now);
    // The stamp of the system clock (or of the clock tests put in its place).
    static std::int32_t GetTimeStamp();
    // 1970-01-01 00:00:00 plus the stamp's seconds: the wall-clock time on UTC+8, without a zone.
    static std::chrono::local_seconds GetDateTimeFromTimeStamp(std::int32_t timestamp);
    // The instant a stamp stands for (its seconds less the 8 hours): what the device's own zone reads from.
    static std::chrono::system_clock::time_point GetInstantFromTimeStamp(std::int32_t timestamp);
    // Tests replace the system clock; an empty clock restores it.
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static void SetClock(Clock clock);
    // The instant of the system clock (or of the clock tests put in its place).
    static std::chrono::system_clock::time_point Now();
    // The device's local calendar date (its time zone) at that instant, and at Now().
    static std::chrono::year_month_day GetLocalDate(std::chrono::system_clock::time_point now);
    static std::chrono::year_month_day GetLocalDate();
};

}  // namespace ZelkorGames::GameSystem
