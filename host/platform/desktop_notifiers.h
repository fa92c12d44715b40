// The desktop's ways of showing a reminder: the game's one libnotify notification while it runs (each
// new one replaces the one before), and a timer of the user's service manager (systemd) that runs
// notify-send at the reminder's time, game running or not, and leaves a record that it did.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/platform/stored_notifications.h"

struct _NotifyNotification;

namespace host {

// "Title" with the subtitle and the body, one line each, as the text. Logs once when no notification
// server takes it, and once more when one does again.
class LibnotifyPresenter final : public NotificationPresenter {
  public:
    ~LibnotifyPresenter() override;
    bool Present(const NotificationContent& content) override;

  private:
    bool started_ = false;
    bool failing_ = false;
    // Kept between calls: showing it again sends its server id as replaces_id. (The page's presenter,
    // web_notifiers.cpp, replaces its notification by tag.)
    [[maybe_unused]] _NotifyNotification* bubble_ = nullptr;
};

// Books a transient timer unit "<prefix><identifier>.timer" with `systemd-run --user --on-calendar`; its
// command shows the reminder with notify-send and, once a server accepted it, makes the file
// "<prefix><identifier>" in `recordDir`. Where no user service manager answers, or notify-send is
// missing, the first failure is logged and no further timer is tried in this run.
class SystemdReminderTimers final : public ReminderTimers {
  public:
    // The prefix keeps the units of two save files apart.
    SystemdReminderTimers(std::string unitPrefix, std::filesystem::path recordDir)
        : unitPrefix_(std::move(unitPrefix)), recordDir_(std::move(recordDir)) {}

    bool Book(const std::string& identifier, const LocalDateTime& when,
              const NotificationContent& content) override;
    // From the "btime" line of /proc/stat.
    std::optional<Clock::TimePoint> BootTime() const override;
    bool Fired(const std::string& identifier) override;
    void Forget(const std::string& identifier) override;

    // The command line of the booking (no shell reads the reminder's texts: they are arguments).
    std::vector<std::string> BookingCommand(const std::string& identifier, const LocalDateTime& when,
                                            const NotificationContent& content) const;

  private:
    std::string unitPrefix_;
    std::filesystem::path recordDir_;
    bool unreachable_ = false;
};

// The text under a reminder's title: its subtitle, then its body.
std::string NotificationText(const NotificationContent& content);
// An argument of a unit's command as systemd should pass it on: "$" doubled, since systemd expands
// "$NAME" in command lines.
std::string SystemdLiteral(std::string_view argument);

}  // namespace host
