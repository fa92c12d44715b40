// The desktop's ways of showing a reminder: a libnotify bubble while the game runs, and a timer of the
// user's service manager (systemd) that runs notify-send at the reminder's time, game running or not.
#pragma once

#include <string>

#include "host/platform/stored_notifications.h"

namespace host {

// "Title" with the subtitle and the body, one line each, as the text. A desktop without a notification
// daemon is logged once; nothing is shown then.
class LibnotifyPresenter final : public NotificationPresenter {
  public:
    ~LibnotifyPresenter() override;
    bool Present(const NotificationContent& content) override;

  private:
    bool started_ = false;
    bool failing_ = false;
};

// Books a transient timer unit "<prefix><identifier>.timer" with `systemd-run --user --on-calendar`. Where no
// user service manager answers, or notify-send is missing, the first failure is logged and no further timer
// is tried in this run.
class SystemdReminderTimers final : public ReminderTimers {
  public:
    // The prefix keeps the units of two save files apart.
    explicit SystemdReminderTimers(std::string unitPrefix) : unitPrefix_(std::move(unitPrefix)) {}

    bool Book(const std::string& identifier, const LocalDateTime& when,
              const NotificationContent& content) override;
    // From the "btime" line of /proc/stat.
    std::optional<Clock::TimePoint> BootTime() const override;

  private:
    std::string unitPrefix_;
    bool unreachable_ = false;
};

// The text under a reminder's title: its subtitle, then its body.
std::string NotificationText(const NotificationContent& content);

}  // namespace host
