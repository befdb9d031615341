/*
 * Keeps reminders by id, shows each once its local fire time is reached and, on the desktop, saves
 * the schedule as JSON so that it outlives the process. The base service owns the entries and
 * their status, and calls deliver, withdraw and persist, which the desktop class carries out with
 * libnotify and replaceFile. The provider's beginFrame drives Poll, which turns Scheduled entries
 * into Delivered ones; sending an id again makes it Scheduled anew.
 */
#include "engine/platform/Notifications.hpp"
#include "engine/platform/PlatformModule.hpp"

#include <libnotify/notify.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/DurableFile.hpp"

namespace eng {

void NotificationService::RegisterChannel(const NotificationChannel& channel) { channels_[channel.id] = channel; }

// Reusing an id replaces its entry: a reminder already delivered is withdrawn first, while one
// still scheduled is simply overwritten.
void NotificationService::SendNotification(const Notification& n, int id, const std::string& channelId) {
    auto it = entries_.find(id);
    if (it != entries_.end() && it->second.status == NotificationStatus::Delivered) withdraw(id);
    entries_[id] = Entry{n, channelId, NotificationStatus::Scheduled};
    persist();
}

// Poll keeps delivered entries, so an id becomes Unknown again only through CancelNotification.
NotificationStatus NotificationService::CheckStatus(int id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? NotificationStatus::Unknown : it->second.status;
}

void NotificationService::CancelNotification(int id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    if (it->second.status == NotificationStatus::Delivered) withdraw(id);
    entries_.erase(it);
    persist();
}

void NotificationService::Poll(int64_t localNowMicros) {
    bool changed = false;
    for (auto& [id, e] : entries_) {
        // A fire time equal to now is already due, and one that passed while the game was closed
        // is due on the first Poll after loading.
        if (e.status != NotificationStatus::Scheduled || e.notification.fireTimeLocalMicros > localNowMicros) continue;
        if (!deliver(id, e)) continue;  // stays scheduled for a later run
        e.status = NotificationStatus::Delivered;
        changed = true;
    }
    // One save covers everything delivered in this call, and a frame that delivers nothing writes
    // no file.
    if (changed) persist();
}

// --- desktop ------------------------------------------------------------

DesktopNotifications::DesktopNotifications(std::filesystem::path file) : file_(std::move(file)) { load(); }

DesktopNotifications::~DesktopNotifications() {
    for (auto& [id, handle] : shown_) g_object_unref(G_OBJECT(handle));
    if (daemonReady_) notify_uninit();
}

void DesktopNotifications::load() {
    std::optional<std::vector<uint8_t>> bytes;
    try {
        bytes = readWholeFile(file_);
    } catch (const FileIoError& e) {
        log::info(std::string("notifications: ") + e.what());
    }
    if (!bytes) return;
    // With exceptions turned off, malformed text yields a discarded value that is not an object,
    // so it takes the same path below as JSON of the wrong shape.
    auto j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!j.is_object() || !j.contains("notifications") || !j["notifications"].is_array()) {
        log::info("notifications: the schedule in " + file_.string() + " is damaged and was set aside");
        moveAside(file_);
        return;
    }
    for (const auto& n : j["notifications"]) {
        if (!n.is_object()) continue;
        Entry e;
        e.channelId = n.value("channel", "");
        e.notification.title = n.value("title", "");
        e.notification.text = n.value("text", "");
        e.notification.smallIcon = n.value("smallIcon", "");
        e.notification.largeIcon = n.value("largeIcon", "");
        e.notification.fireTimeLocalMicros = n.value("fireTimeLocalMicros", int64_t(0));
        e.notification.autoCancel = n.value("autoCancel", true);
        // One shown by an earlier run is no longer on screen.
        e.status = n.value("status", "scheduled") == "delivered" ? NotificationStatus::Delivered
                                                                 : NotificationStatus::Scheduled;
        // An entry without an id lands under 0, and of two entries with the same id the later one
        // wins.
        entries_[n.value("id", 0)] = e;
    }
}

void DesktopNotifications::persist() {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [id, e] : entries_) {
        list.push_back({{"id", id},
                        {"channel", e.channelId},
                        {"title", e.notification.title},
                        {"text", e.notification.text},
                        {"smallIcon", e.notification.smallIcon},
                        {"largeIcon", e.notification.largeIcon},
                        {"fireTimeLocalMicros", e.notification.fireTimeLocalMicros},
                        {"autoCancel", e.notification.autoCancel},
                        {"status", e.status == NotificationStatus::Delivered ? "delivered" : "scheduled"}});
    }
    std::string text = nlohmann::json{{"notifications", list}}.dump(1);
    try {
        // The default options leave the fsync to the worker thread, so a save made during a frame
        // does not wait for it. After a failure the entries stay in memory, and the next persist
        // writes the whole list again.
        replaceFile(file_, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    } catch (const FileIoError& e) {
        log::error(std::string("notifications: ") + e.what());
    }
}

bool DesktopNotifications::deliver(int id, const Entry& e) {
    // notify_init is tried once per object. When showing fails, daemonReady_ is cleared but
    // daemonTried_ stays set, so later calls return false at once instead of trying again every
    // frame for each due reminder.
    if (!daemonTried_) {
        daemonTried_ = true;
        daemonReady_ = notify_init("Tamberlo");
    }
    if (!daemonReady_) return false;
    NotifyNotification* n = notify_notification_new(e.notification.title.c_str(), e.notification.text.c_str(), "tamberlo");
    GError* error = nullptr;
    if (!notify_notification_show(n, &error)) {
        // No daemon on this desktop: say so once and keep the reminder for a later run.
        log::info(std::string("notifications: no desktop notification service (") +
                  (error ? error->message : "unknown") + ")");
        if (error) g_error_free(error);
        g_object_unref(G_OBJECT(n));
        notify_uninit();
        // Also keeps the destructor from calling notify_uninit a second time.
        daemonReady_ = false;
        return false;
    }
    // shown_ owns one reference per id, so the older handle is released before its slot is
    // overwritten.
    if (auto it = shown_.find(id); it != shown_.end()) g_object_unref(G_OBJECT(it->second));
    shown_[id] = n;
    return true;
}

void DesktopNotifications::withdraw(int id) {
    auto it = shown_.find(id);
    // A reminder delivered by an earlier run is loaded as Delivered but has no handle here, so
    // there is nothing to close.
    if (it == shown_.end()) return;
    auto* n = static_cast<NotifyNotification*>(it->second);
    notify_notification_close(n, nullptr);
    g_object_unref(G_OBJECT(n));
    shown_.erase(it);
}

namespace {
// Headless runs and runs without a data directory keep reminders in memory;
// a windowed run uses the desktop's service.
struct NotificationsProvider : EngineSystem {
    explicit NotificationsProvider(Engine& e) : engine(e) {
        if (e.options().headless || e.options().dataDir.empty())
            e.provide<NotificationService>(std::make_shared<MemoryNotifications>());
        else
            e.provide<NotificationService>(
                std::make_shared<DesktopNotifications>(e.options().dataDir / DesktopNotifications::FileName));
    }
    void beginFrame() override {
        // The service is looked up on each frame, so one provided later in its place gets polled
        // too.
        if (auto* s = engine.service<NotificationService>()) s->Poll(engine.clock().localNowMicros());
    }
    Engine& engine;
};
}  // namespace

std::unique_ptr<EngineSystem> createNotificationsSystem(Engine& e) { return std::make_unique<NotificationsProvider>(e); }

}  // namespace eng
