// Desktop local notifications: requests kept in a table of the save file's database, so that they
// survive restarts; due ones are shown while the game runs, and those that fell due while it was closed
// are shown once at the next start. A request the service manager took a timer for is shown by that
// timer, with the game running or not, and only dropped here when due; a timer lost to a restart of the
// system is booked again, or, when its time has passed, the reminder is shown here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/core/frame_stage.h"
#include "host/platform/local_notifications.h"
#include "host/platform/local_time.h"
#include "host/store/reminder_table.h"

namespace host {

// Shows one notification on the desktop; false when it could not.
class NotificationPresenter {
  public:
    virtual ~NotificationPresenter() = default;
    virtual bool Present(const NotificationContent& content) = 0;
};

// Books a reminder with the user's service manager, so that it appears while the game is closed;
// false when no service manager took it.
class ReminderTimers {
  public:
    virtual ~ReminderTimers() = default;
    virtual bool Book(const std::string& identifier, const LocalDateTime& when,
                      const NotificationContent& content) = 0;
    // When the system last started: timers booked before it are gone (they do not outlive a restart).
    // Nothing when it cannot be told; timers are then trusted.
    virtual std::optional<Clock::TimePoint> BootTime() const { return std::nullopt; }
};

class StoredNotifications final : public LocalNotifications, public FrameStage {
  public:
    static constexpr const char* kTable = "notifications";

    // `table` is the save file's, through its store (which must outlive this object); null keeps the
    // requests for this run only. `clock` must outlive this object; `presenter` and `timers` may be null
    // (headless: nothing is shown on the desktop and no timer is booked).
    StoredNotifications(ReminderTable* table, const Clock& clock, NotificationPresenter* presenter,
                        ReminderTimers* timers);

    void GrantConsent() override { consent_ = NotificationConsent::Granted; }
    NotificationConsent Consent() const override { return consent_; }
    bool IsInitialized() const override { return initialized_; }
    void Initialize() override { initialized_ = true; }
    void GetPendingNotificationRequests(PendingReply reply) override;
    // A new request is traced as "platform notify <YYYY-MM-DD HH:MM:SS> <title> | <subtitle> | <body>".
    std::string ScheduleNotification(Clock::TimePoint time, const NotificationContent& content) override;

    // First in each frame: delivers what is due, then answers the queries made before this frame.
    void OnInput() override;

    const std::vector<NotificationRequest>& Pending() const { return pending_; }
    // Notifications shown by this service (not by a timer) since it was made.
    int Shown() const { return shown_; }

  private:
    struct Row {
        long long id = 0;
        long long timerBooked = 0;  // when a service-manager timer took it (Unix seconds); 0: none
    };

    void Load();
    void DeliverDue();
    long long Insert(const std::string& due, const NotificationContent& content);
    void ReviveLostTimers();
    bool BookTimer(const NotificationRequest& request, Row& row);
    void MarkTimer(const Row& row);
    void Erase(long long id);

    ReminderTable* table_;
    const Clock& clock_;
    NotificationPresenter* presenter_;
    ReminderTimers* timers_;
    NotificationConsent consent_ = NotificationConsent::Unset;
    bool initialized_ = false;
    std::vector<NotificationRequest> pending_;  // in trigger order
    std::vector<Row> rows_;                     // beside pending_
    std::vector<PendingReply> queries_;
    long long nextMemoryId_ = 1;
    int shown_ = 0;
};

}  // namespace host
