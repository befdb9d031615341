#pragma once
// The device's local reminder service: channels, and notifications sent with
// an explicit id that fire at a local time. Sending an id again replaces it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace eng {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // 0 none ... 4 high, as phones count it
};

struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    int64_t fireTimeLocalMicros = 0;
    bool autoCancel = true;
};

enum class NotificationStatus { Unknown, Scheduled, Delivered };

class NotificationService {
public:
    virtual ~NotificationService() = default;
    void RegisterChannel(const NotificationChannel& channel);
    void SendNotification(const Notification& n, int id, const std::string& channelId);
    NotificationStatus CheckStatus(int id) const;
    void CancelNotification(int id);
    // Delivers what has come due by the given local time.
    void Poll(int64_t localNowMicros);

    struct Entry {
        Notification notification;
        std::string channelId;
        NotificationStatus status = NotificationStatus::Scheduled;
    };
    const std::map<int, Entry>& entries() const { return entries_; }
    const std::map<std::string, NotificationChannel>& channels() const { return channels_; }

protected:
    virtual void persist() {}
    // Shows a notification that came due; false when it could not be shown.
    virtual bool deliver(int /*id*/, const Entry&) { return true; }
    // Takes a shown notification off the screen.
    virtual void withdraw(int /*id*/) {}
    std::map<int, Entry> entries_;
    std::map<std::string, NotificationChannel> channels_;
};

// Kept in memory (tests, runs without a data directory).
class MemoryNotifications : public NotificationService {};

// The desktop: the schedule lives in a JSON file of the data directory so a
// reminder set before quitting comes up at the next start after its time;
// due reminders go to the desktop's notification daemon when there is one.
class DesktopNotifications : public NotificationService {
public:
    explicit DesktopNotifications(std::filesystem::path file);
    ~DesktopNotifications() override;
    static constexpr const char* FileName = "notifications.json";

protected:
    void persist() override;
    bool deliver(int id, const Entry& e) override;
    void withdraw(int id) override;

private:
    void load();
    std::filesystem::path file_;
    std::map<int, void*> shown_;  // id -> the daemon's handle
    bool daemonTried_ = false;
    bool daemonReady_ = false;
};

}  // namespace eng
