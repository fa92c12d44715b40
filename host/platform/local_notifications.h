// The local-notification service: consent, initialisation, the pending requests (answered later, on the
// main thread) and notifications booked for a local date and time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/core/service_slot.h"

#include "host/platform/clock.h"

namespace host {

struct NotificationContent {
    std::string title;
    std::string subtitle;
    std::string body;

    friend bool operator==(const NotificationContent&, const NotificationContent&) = default;
};

struct NotificationRequest {
    std::string identifier;
    NotificationContent content;
    Clock::TimePoint nextTriggerDate;  // whole seconds of local wall-clock time
    bool repeats = false;              // the desktop never repeats a request

    friend bool operator==(const NotificationRequest&, const NotificationRequest&) = default;
};

enum class NotificationConsent { Unset, Granted, Revoked };

class LocalNotifications : public InstalledService<LocalNotifications> {
  public:
    using PendingReply = std::function<void(const std::vector<NotificationRequest>& pending)>;

    virtual ~LocalNotifications() = default;

    virtual void GrantConsent() = 0;
    virtual NotificationConsent Consent() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize() = 0;
    // The requests not yet delivered, in trigger order; the reply comes on a later frame.
    virtual void GetPendingNotificationRequests(PendingReply reply) = 0;
    // Books a notification for `time` (to the second). A request with the same time and texts as one
    // already pending is that request: nothing new is booked and its identifier is returned. A time
    // already past is refused: nothing is booked and the identifier is empty.
    virtual std::string ScheduleNotification(Clock::TimePoint time, const NotificationContent& content) = 0;

    // What Get says when no service is installed.
    static constexpr const char* kNotInstalled =
        "host::LocalNotifications::Get(): no notification service installed. Call "
        "host::LocalNotifications::Set() at start-up (StoredNotifications in the game, "
        "RecordingNotifications in tests).\n";
};

}  // namespace host
