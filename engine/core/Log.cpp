/*
 * Sends each line to stderr, the log file and the added sinks, in that order, under one
 * process-wide mutex. The same state holds the file's running size, which triggers rotation, and a
 * count of live captures, which silences stderr. A capture is itself a sink with its own mutex,
 * always taken after the shared one when a line arrives.
 */
#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    // Ordered by id, so sinks are called in the order they were added.
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    // A count rather than a flag, so that stderr stays muted until the last of several overlapping
    // captures ends.
    int mutedBy = 0;
    bool console = true;
    std::ofstream file;
    std::string filePath;
    std::uintmax_t fileBytes = 0;
};

// The log file keeps the last runs beside it ("tuneway.log.1" the run before, up to kKeptLogs), and a run that
// writes more than kMaxLogBytes starts a new file the same way, so the logs never pass
// (kKeptLogs + 1) × kMaxLogBytes.
constexpr int kKeptLogs = 4;
constexpr std::uintmax_t kMaxLogBytes = 4u << 20;

// Works from the oldest down so that no rename lands on a file still to be moved: .4 is removed,
// .3 becomes .4, .2 becomes .3, .1 becomes .2, then the current file becomes .1. Errors go to `ec`
// and are ignored, as early on most of these files don't exist.
void RotateLogs(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path + "." + std::to_string(kKeptLogs), ec);
    for (int i = kKeptLogs - 1; i >= 1; --i)
        std::filesystem::rename(path + "." + std::to_string(i), path + "." + std::to_string(i + 1), ec);
    std::filesystem::rename(path, path + ".1", ec);
}

void OpenLogFile(LogState& s) {
    // Append mode keeps whatever is still at the path if a rename failed.
    s.file.open(s.filePath, std::ios::app);
    s.fileBytes = 0;
}

LogState& State() {
    // Built at first use, so static initialisers elsewhere can log too.
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

// "2026-12-30 21:04:05.123": the local time to the millisecond, so a player's log reads against a profile.
std::string LocalTimeStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];  // room for any int the fields could hold, so -O3 sees no truncation
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(millis));
    return text;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.console && s.mutedBy == 0) {
        // The precision bounds the print, as a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    }
    if (s.file.is_open()) {
        s.file << LocalTimeStamp() << " [" << LevelName(level) << "] " << text << '\n';
        // Flushed per line, so the last lines before a crash are in the file.
        s.file.flush();
        // Beside the text a line has 23 characters of stamp, 5 of brackets, spaces and newline,
        // and the level name: 35 at most with "warning", so 36 counts slightly high.
        s.fileBytes += text.size() + 36;
        if (s.fileBytes > kMaxLogBytes) {
            // The stream must be closed first: open() fails on one that is still open.
            s.file.close();
            RotateLogs(s.filePath);
            OpenLogFile(s);
        }
    }
    // Sinks run with the mutex held, and it isn't recursive: a sink must not log, nor add or
    // remove sinks.
    for (auto& [id, sink] : s.sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Since Write holds the same mutex while calling sinks, no call to this sink is still running
    // once this returns.
    s.sinks.erase(id);
}

void Log::SetConsoleEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.console = enabled;
}

void Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    s.filePath = path;
    if (path.empty()) return;
    // Each run starts a file of its own; the earlier runs' move up one place.
    std::error_code ec;
    // For a missing file file_size returns the largest value and sets `ec`, so both tests are
    // needed. An empty file is simply used again.
    if (std::filesystem::file_size(path, ec) > 0 && !ec) RotateLogs(path);
    OpenLogFile(s);
}

LogCapture::LogCapture() {
    sinkId_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(mutex_);
        lines_.push_back({level, std::string(text)});
    });
    // Locked only now because AddSink takes the same mutex itself.
    std::lock_guard lock(State().mutex);
    ++State().mutedBy;
}

LogCapture::~LogCapture() {
    // The sink goes first, as it writes to members that are about to be destroyed.
    Log::RemoveSink(sinkId_);
    std::lock_guard lock(State().mutex);
    --State().mutedBy;
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& l : lines_) n += l.level == level;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
