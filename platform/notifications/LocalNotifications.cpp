/*
 * Keeps the pending reminders in memory and mirrors them to a JSON file, so that they survive a
 * restart. The constructor loads reminders and history but not channels, which Initialize has to
 * supply. Schedule and Cancel change the pending list, note the change both for this run and in
 * the stored history, and then rewrite the whole file through Write. Showing a reminder when it
 * falls due is not done here.
 */
#include "platform/notifications/LocalNotifications.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <optional>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace platform {
namespace {

// Older runs' changes kept in the file, newest last.
constexpr std::size_t kHistoryKept = 100;

std::int64_t UnixSeconds(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

std::chrono::system_clock::time_point FromUnix(std::int64_t s) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(s));
}

// Dates a reminder may have: from 1970 until April 2262, where the system clock's nanoseconds end.
constexpr std::int64_t kLatestDue = 9'223'372'036LL;

// The due time of a stored reminder, or none for a date out of range or not a whole number of seconds.
std::optional<std::int64_t> DueUnix(const nlohmann::json& value) {
    // The parser stores non-negative whole numbers as unsigned, so a value too large for a signed
    // integer is compared before it is converted.
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(kLatestDue))
            return std::nullopt;
        const auto s = value.get<std::int64_t>();
        if (s < 0 || s > kLatestDue) return std::nullopt;
        return s;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // The range is tested before the cast, because converting a double that does not fit is
        // undefined. The cast cuts off a fraction: 1700000000.9 gives 1700000000.
        if (!std::isfinite(d) || d < 0.0 || d > static_cast<double>(kLatestDue)) return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    // Stricter than a date out of range: that costs one reminder, while this exception reaches the
    // constructor's catch and discards them all.
    throw std::runtime_error("dueUnix is not a number");
}

}  // namespace

// Gives local time with its offset, such as 2024-02-29T18:30:00+0100. The text is for people
// reading the file or the log; loading uses only dueUnix.
std::string LocalNotifications::LocalText(std::chrono::system_clock::time_point t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S%z", &tm);
    return buf;
}

LocalNotifications::LocalNotifications(std::string path) : path_(std::move(path)) {
    std::ifstream in(path_);
    // A file that cannot be opened, as on a first run, means an empty start without any message.
    if (!in) return;
    try {
        auto doc = nlohmann::json::parse(in);
        // A missing "pending", "id" or "dueUnix" throws and counts as an unreadable file, while
        // the texts fall back to empty.
        for (const auto& p : doc.at("pending")) {
            ScheduledNotification n;
            n.id = p.at("id").get<int>();
            n.title = p.value("title", "");
            n.body = p.value("body", "");
            n.channel = p.value("channel", "");
            const auto due = DueUnix(p.at("dueUnix"));
            if (!due) {
                engine::Log::Warning("[Notifications] " + path_ + ": reminder " + std::to_string(n.id) +
                                     " has a date out of range (dueUnix " + p.at("dueUnix").dump() + "); it is dropped");
                continue;
            }
            n.due = FromUnix(*due);
            pending_.push_back(std::move(n));
        }
        // Read last, so an error among the reminders leaves the history unloaded as well.
        if (doc.contains("history") && doc["history"].is_array()) history_ = doc["history"];
    } catch (const std::exception& e) {
        // Reminders read before the error go too: the list is loaded whole or not at all. The file
        // itself stays as it is until the next Write replaces it.
        pending_.clear();
        engine::Log::Error("[Notifications] " + path_ + " is unreadable, starting empty: " + e.what());
    }
}

// Called first by each changing method, so a simulated outage throws before anything in memory or
// on disk has changed.
void LocalNotifications::ThrowIfFailing() const {
    if (failing_) throw std::runtime_error("The notification service is not available");
}

void LocalNotifications::Initialize(std::vector<NotificationChannel> channels) {
    ThrowIfFailing();
    channels_ = std::move(channels);
    Write();
}

void LocalNotifications::Schedule(const ScheduledNotification& notification) {
    ThrowIfFailing();
    // An id has at most one reminder after this: scheduling id 7 again replaces the earlier one
    // and moves it to the end of the list.
    std::erase_if(pending_, [&](const ScheduledNotification& n) { return n.id == notification.id; });
    pending_.push_back(notification);
    changes_.push_back({true, notification.id, notification.due});
    history_.push_back({{"action", "schedule"}, {"id", notification.id}, {"due", LocalText(notification.due)},
                         {"dueUnix", UnixSeconds(notification.due)}});
    engine::Log::Info("[Notifications] " + std::to_string(notification.id) + " due " + LocalText(notification.due));
    Write();
}

void LocalNotifications::Cancel(int id) {
    ThrowIfFailing();
    auto gone = std::erase_if(pending_, [id](const ScheduledNotification& n) { return n.id == id; });
    // Cancelling an id that is not pending leaves no trace: no change, no history entry and no
    // write.
    if (gone == 0) return;
    changes_.push_back({false, id, {}});
    history_.push_back({{"action", "cancel"}, {"id", id}});
    Write();
}

// The pointer leads into the pending list and is valid only until the next Schedule or Cancel;
// null means that nothing is pending under this id.
const ScheduledNotification* LocalNotifications::Find(int id) const {
    auto it = std::find_if(pending_.begin(), pending_.end(), [id](const ScheduledNotification& n) { return n.id == id; });
    return it == pending_.end() ? nullptr : &*it;
}

void LocalNotifications::Write() {
    // Entries are appended at the end, so the oldest go first: with 103 entries, the first 3 are
    // erased.
    if (history_.size() > kHistoryKept) history_.erase(history_.begin(), history_.end() - static_cast<std::ptrdiff_t>(kHistoryKept));
    // The ordered variant keeps the keys in the order written here instead of sorting them.
    nlohmann::ordered_json doc;
    doc["channels"] = nlohmann::ordered_json::array();
    for (const auto& c : channels_)
        doc["channels"].push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}});
    doc["pending"] = nlohmann::ordered_json::array();
    for (const auto& n : pending_)
        doc["pending"].push_back({{"id", n.id},
                                  {"title", n.title},
                                  {"body", n.body},
                                  {"channel", n.channel},
                                  {"due", LocalText(n.due)},
                                  {"dueUnix", UnixSeconds(n.due)}});
    doc["history"] = history_;
    // A half-written file would lose the reminders: write aside, then move into place.
    const std::string temp = path_ + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        // The replace handler swaps invalid UTF-8 in a title or body for a replacement character;
        // the default handler would throw.
        out << doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        if (!out) {
            engine::Log::Error("[Notifications] Cannot write " + temp);
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path_, ec);
    // A failed write is only logged and the caller is not told. The change stays in memory, and
    // since every Write saves the full state, the next successful one includes it.
    if (ec) engine::Log::Error("[Notifications] Cannot write " + path_ + ": " + ec.message());
}

}  // namespace platform
