/*
 * Turns analytics events and user properties into single JSON lines and appends them to a file.
 * LogEvent and SetUserProperty first let ThrowIfFailing raise the simulated failure, then build an
 * ordered object and pass its text to WriteLine. WriteLine opens the file at the first line, so a
 * log that is never used creates none. After a failed open it drops each later line silently.
 */
#include "platform/analytics/AnalyticsLog.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace platform {
namespace {

std::string UtcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    auto secs = time_point_cast<seconds>(now);
    // strftime has no field for fractions of a second, so the remainder, 0 to 999, is added
    // separately and padded to three digits: 7 ms becomes ".007Z".
    auto ms = duration_cast<milliseconds>(now - secs).count();
    std::time_t t = system_clock::to_time_t(secs);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return fmt::format("{}.{:03}Z", buf, ms);
}

// A float written through double would show its binary tail (0.1f -> 0.10000000149...); go through its
// shortest text instead so the line shows the value the game held.
double FloatAsWritten(float f) {
    char buf[32];
    // The shortest text of a float is far shorter than 32 characters, which leaves room for the
    // terminator that strtod needs.
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

// Numbers that are not finite come out as null, since JSON cannot express them. A type added to
// AnalyticsValue would land in the last branch and be labelled as text.
nlohmann::ordered_json Parameter(const std::string& name, const AnalyticsValue& value) {
    nlohmann::ordered_json p;
    p["name"] = name;
    std::visit(
        [&p](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                p["type"] = "text";
                p["value"] = "";
            } else if constexpr (std::is_same_v<V, std::int32_t> || std::is_same_v<V, std::int64_t>) {
                p["type"] = "int";
                p["value"] = static_cast<std::int64_t>(v);
            } else if constexpr (std::is_same_v<V, float>) {
                p["type"] = "real";
                p["value"] = FloatAsWritten(v);
            } else if constexpr (std::is_same_v<V, double>) {
                p["type"] = "real";
                p["value"] = v;
            } else {
                p["type"] = "text";
                p["value"] = v;
            }
        },
        value);
    return p;
}

}  // namespace

AnalyticsParameters::AnalyticsParameters(std::initializer_list<Entry> entries) {
    // Going through Set resolves repeated names: a=1, b=2, a=3 becomes a=3, b=2.
    for (const auto& [name, value] : entries) Set(name, value);
}

void AnalyticsParameters::Set(const std::string& name, AnalyticsValue value) {
    for (auto& e : entries_) {
        if (e.first == name) {
            e.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(name, std::move(value));
}

// The pointer stays valid only until a new name is added, as the vector may then move its entries.
const AnalyticsValue* AnalyticsParameters::Find(const std::string& name) const {
    for (const auto& e : entries_)
        if (e.first == name) return &e.second;
    return nullptr;
}

AnalyticsLog::AnalyticsLog(std::string path, std::string service)
    : path_(std::move(path)), service_(std::move(service)) {}

void AnalyticsLog::ThrowIfFailing() const {
    if (failing_) throw std::runtime_error("The " + service_ + " service is not available");
}

void AnalyticsLog::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
    ThrowIfFailing();
    nlohmann::ordered_json line;
    line["time"] = UtcNow();
    line["service"] = service_;
    line["type"] = "event";
    line["name"] = name;
    // Set up front so that an event without parameters shows an empty array instead of null.
    line["parameters"] = nlohmann::ordered_json::array();
    for (const auto& [key, value] : parameters.Entries()) line["parameters"].push_back(Parameter(key, value));
    // An indent of -1 keeps the object on one line, and line breaks inside texts are escaped.
    // Invalid UTF-8 is replaced; the default handler would throw.
    WriteLine(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void AnalyticsLog::SetUserProperty(const std::string& name, const std::string& value) {
    ThrowIfFailing();
    nlohmann::ordered_json line;
    line["time"] = UtcNow();
    line["service"] = service_;
    line["type"] = "user_property";
    line["name"] = name;
    line["value"] = value;
    WriteLine(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void AnalyticsLog::WriteLine(const std::string& line) {
    if (failed_) return;
    if (!file_.is_open()) {
        file_.open(path_, std::ios::app);
        if (!file_) {
            failed_ = true;
            engine::Log::Error("[Analytics] Cannot open " + path_ + ", events are dropped");
            return;
        }
    }
    file_ << line << '\n';
    // Flushed per line, so lines already written are not lost from the stream's buffer if the
    // process crashes.
    file_.flush();
}

}  // namespace platform
