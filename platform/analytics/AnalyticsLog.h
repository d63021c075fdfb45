#pragma once
// Stand-in for an analytics service: every event and user property becomes one JSON line in a file of the
// data folder, with the wall-clock time, the service, the name and the typed parameters. The services of a
// run (the analytics service, the engine's own analytics, attribution) share one file and are told apart by
// "service".
//
// A line looks like
//   {"time":"2026-12-30T05:41:24.123Z","service":"firebase","type":"event","name":"show_Settlement",
//    "parameters":[{"name":"score","type":"int","value":1200},{"name":"percent","type":"real","value":0.5}]}
//   {"time":"...","service":"firebase","type":"user_property","name":"Ram","value":"2.0G"}
// Whole numbers are "int", real numbers "real", anything else "text" (an absent value is the empty text), the
// way the analytics service itself tells them apart. Parameters keep the order in which they were added.
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// A parameter value: nothing, a 32- or 64-bit whole number, a 32- or 64-bit real number, or a text.
using AnalyticsValue = std::variant<std::monostate, std::int32_t, std::int64_t, float, double, std::string>;

// Event parameters by name, in the order they were first added; setting a name again replaces its value.
class AnalyticsParameters {
public:
    using Entry = std::pair<std::string, AnalyticsValue>;

    AnalyticsParameters() = default;
    AnalyticsParameters(std::initializer_list<Entry> entries);

    void Set(const std::string& name, AnalyticsValue value);
    const AnalyticsValue* Find(const std::string& name) const;
    const std::vector<Entry>& Entries() const { return entries_; }
    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

private:
    std::vector<Entry> entries_;
};

class AnalyticsLog {
public:
    // Appends to the file at `path` (created when absent). A file that cannot be opened is logged once and
    // every line is dropped: analytics failures never reach the game.
    explicit AnalyticsLog(std::string path, std::string service = "firebase");

    // Throw std::runtime_error while the service is made to fail (SetFailing), as a failing SDK call does.
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters);
    void SetUserProperty(const std::string& name, const std::string& value);

    // Tests make the service fail to see that the game goes on.
    void SetFailing(bool failing) { failing_ = failing; }
    const std::string& Path() const { return path_; }
    const std::string& Service() const { return service_; }

private:
    void ThrowIfFailing() const;
    void WriteLine(const std::string& line);

    std::string path_;
    std::string service_;
    std::ofstream file_;
    bool failed_ = false;
    bool failing_ = false;
};

}  // namespace platform
