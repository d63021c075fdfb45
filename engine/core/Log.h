#pragma once
// Engine log: info, warning and error lines go to every registered sink. By default they go to stderr;
// tests install a LogCapture to read the exact texts.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Adds a sink; returns its id for RemoveSink. Thread-safe.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // When false, lines reach only the added sinks (tests keep stderr quiet this way).
    static void SetConsoleEnabled(bool enabled);
    // Also appends every line to this file (the data folder's log), each after the local time to the
    // millisecond; empty path closes it. An earlier run's file moves to path + ".1" (up to ".4"), and so does
    // this one when it passes 4 MB.
    static void SetFile(const std::string& path);
};

// Collects every line written while it lives. Console output is muted meanwhile.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    int sinkId_ = 0;
};

}  // namespace engine
