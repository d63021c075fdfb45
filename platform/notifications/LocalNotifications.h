#pragma once
// Stand-in for the phone's local notifications: channels, scheduling and cancelling by id. What is pending
// is kept in a JSON file of the data folder ("notifications.json"), with the latest changes (schedules and
// cancels, each with its id and due time), so a run can be checked from outside and a later start finds the
// reminders of the one before. A notification scheduled under an id that is pending replaces it.
#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
};

struct ScheduledNotification {
    int id = 0;
    std::string title;
    std::string body;
    std::string channel;
    std::chrono::system_clock::time_point due;
};

struct NotificationChange {
    bool scheduled = true;  // false: cancelled
    int id = 0;
    std::chrono::system_clock::time_point due;  // of a schedule
};

class LocalNotifications {
public:
    // Reads what an earlier run left pending; an unreadable file is logged and counts as empty.
    explicit LocalNotifications(std::string path);

    void Initialize(std::vector<NotificationChannel> channels);
    void Schedule(const ScheduledNotification& notification);
    // Nothing when no notification with that id is pending.
    void Cancel(int id);

    const std::vector<NotificationChannel>& Channels() const { return channels_; }
    const std::vector<ScheduledNotification>& Pending() const { return pending_; }
    const ScheduledNotification* Find(int id) const;
    // Changes of this run, oldest first.
    const std::vector<NotificationChange>& Changes() const { return changes_; }
    const std::string& Path() const { return path_; }

    // Tests make the service fail: every call throws std::runtime_error.
    void SetFailing(bool failing) { failing_ = failing; }

    // "2026-01-02T10:00:00+0100": the instant in the device's local time.
    static std::string LocalText(std::chrono::system_clock::time_point t);

private:
    void ThrowIfFailing() const;
    void Write();

    std::string path_;
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> pending_;
    std::vector<NotificationChange> changes_;
    nlohmann::json history_ = nlohmann::json::array();  // of this and earlier runs, as stored
    bool failing_ = false;
};

}  // namespace platform
