// Desktop local notifications: requests kept in a table of the save file's database, so that they
// survive restarts. What falls due is shown as the game's one reminder notification: everything that
// fell due while the game was closed as one notification at the next start, and each later one in place
// of the one before. A request is erased only once a notification server has accepted it (or a
// service manager's timer has shown it); while none answers, it waits and is tried again. The calls to
// the desktop (the notification server, the service manager) run on the platform worker, never in the
// frame.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/core/frame_stage.h"
#include "host/platform/local_notifications.h"
#include "host/platform/local_time.h"
#include "host/platform/platform_worker.h"
#include "host/store/reminder_table.h"

namespace host {

// Shows the game's reminder notification, replacing the one it showed before; false when no
// notification server accepted it. Called on the platform worker.
class NotificationPresenter {
  public:
    virtual ~NotificationPresenter() = default;
    virtual bool Present(const NotificationContent& content) = 0;
};

// Books a reminder with the user's service manager, so that it appears while the game is closed. Book,
// Fired and Forget are called on the platform worker.
class ReminderTimers {
  public:
    virtual ~ReminderTimers() = default;
    // False when no service manager took it.
    virtual bool Book(const std::string& identifier, const LocalDateTime& when,
                      const NotificationContent& content) = 0;
    // When the system last started: timers booked before it are gone (they do not outlive a restart).
    // Nothing when it cannot be told; timers are then trusted.
    virtual std::optional<Clock::TimePoint> BootTime() const { return std::nullopt; }
    // Whether the timer booked under `identifier` has shown its reminder (its command leaves a record).
    virtual bool Fired(const std::string& /*identifier*/) { return false; }
    // Drops that record.
    virtual void Forget(const std::string& /*identifier*/) {}
};

class StoredNotifications final : public LocalNotifications, public FrameStage {
  public:
    static constexpr const char* kTable = "notifications";
    // How long a due reminder with a timer is left to that timer before the game shows it itself.
    static constexpr std::chrono::seconds TimerGrace{30};
    // How long due reminders wait after no notification server took them before they are tried again.
    static constexpr std::chrono::seconds RetryInterval{60};

    // `table` is the save file's, through its store (which must outlive this object); null keeps the
    // requests for this run only. `clock` must outlive this object; `presenter` and `timers` may be null
    // (headless: nothing is shown on the desktop and no timer is booked; due requests stay in the table
    // for a run that shows them). `worker` runs the calls to them (null: one of this object's own,
    // running them at the next OnInput); presenter and timers must outlive the worker's jobs.
    StoredNotifications(ReminderTable* table, const Clock& clock, NotificationPresenter* presenter,
                        ReminderTimers* timers, PlatformWorker* worker = nullptr);
    ~StoredNotifications() override;

    void GrantConsent() override { consent_ = NotificationConsent::Granted; }
    NotificationConsent Consent() const override { return consent_; }
    bool IsInitialized() const override { return initialized_; }
    void Initialize() override { initialized_ = true; }
    void GetPendingNotificationRequests(PendingReply reply) override;
    // A new request is traced as "platform notify <YYYY-MM-DD HH:MM:SS> <title> | <subtitle> | <body>".
    std::string ScheduleNotification(Clock::TimePoint time, const NotificationContent& content) override;

    // First in each frame: takes the worker's results, hands what is due to the presenter, then answers
    // the queries made before this frame.
    void OnInput() override;

    // The requests still to come, in trigger order.
    const std::vector<NotificationRequest>& Pending() const { return pending_; }
    // Requests fallen due and not yet shown.
    std::size_t Waiting() const { return due_.size(); }
    // Notifications a server accepted from this service since it was made (one may stand for several
    // requests).
    int Shown() const { return shown_; }

  private:
    struct Row {
        long long id = 0;
        long long timerBooked = 0;  // when a service-manager timer took it (Unix seconds); 0: none
        bool timerAsked = false;    // a booking is on its way in this run
    };
    struct Due {
        NotificationRequest request;
        Row row;
        Clock::TimePoint judgeAt;  // when it is shown, unless its timer has shown it
        bool delivering = false;
    };

    void Load();
    void TakeDue();
    void Deliver();
    void Delivered(const std::vector<long long>& fired, const std::vector<long long>& shown, bool accepted);
    long long Insert(const std::string& due, const NotificationContent& content);
    void ReviveLostTimers();
    void BookTimer(const NotificationRequest& request, Row& row);
    void TimerBooked(long long id, bool booked);
    void MarkTimer(const Row& row);
    void Erase(long long id);
    long long UnixSeconds() const;

    ReminderTable* table_;
    const Clock& clock_;
    NotificationPresenter* presenter_;
    ReminderTimers* timers_;
    NotificationConsent consent_ = NotificationConsent::Unset;
    bool initialized_ = false;
    std::vector<NotificationRequest> pending_;  // in trigger order
    std::vector<Row> rows_;                     // beside pending_
    std::vector<Due> due_;                      // in trigger order
    std::vector<PendingReply> queries_;
    long long nextMemoryId_ = 1;
    int shown_ = 0;
    bool delivering_ = false;
    bool serverMissing_ = false;  // the last delivery found no server; logged once until one answers
    Clock::TimePoint retryAt_{};
    // Results that arrive after this object is gone are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<PlatformWorker> ownWorker_;
    PlatformWorker* worker_;
};

}  // namespace host
