/*
 * Shows reminders on the desktop in two ways. The presenter starts libnotify at the first reminder
 * and reuses one notification object after that. The timers hand systemd-run a command that calls
 * notify-send and then makes a marker file, which Fired looks for and Forget deletes under the
 * same prefix and identifier. A failed presentation can be tried again at the next call, while a
 * failed booking ends booking for the life of the object.
 */
#include "host/platform/desktop_notifiers.h"

#include <libnotify/notify.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "host/core/log.h"
#include "host/platform/process.h"

namespace host {
namespace {

constexpr std::string_view kModule = "notifications";
constexpr const char* kAppName = "Quarro";
constexpr const char* kIcon = "org.quarro.Quarro";

}  // namespace

LibnotifyPresenter::~LibnotifyPresenter() {
    // Unreferenced before notify_uninit, so that the object goes while the library is still up.
    if (bubble_) g_object_unref(G_OBJECT(bubble_));
    if (started_) notify_uninit();
}

bool LibnotifyPresenter::Present(const NotificationContent& content) {
    // A failed start leaves started_ false, so the next call tries again; failing_ keeps a run of
    // failures to one log line.
    if (!started_) {
        if (!notify_init(kAppName)) {
            if (!failing_) Log::Warning(kModule, "libnotify could not start; reminders wait for it");
            failing_ = true;
            return false;
        }
        started_ = true;
    }
    const std::string text = NotificationText(content);
    if (!bubble_) {
        bubble_ = notify_notification_new(content.title.c_str(), text.c_str(), kIcon);
    } else {
        notify_notification_update(bubble_, content.title.c_str(), text.c_str(), kIcon);
    }
    // Stays null unless libnotify reports a reason, and g_error_free must not be given null; hence
    // the checks below.
    GError* error = nullptr;
    const bool shown = notify_notification_show(bubble_, &error);
    if (!shown && !failing_) {
        Log::Warning(kModule, std::string("no notification server took the reminder (") +
                                  (error ? error->message : "unknown reason") + "); it waits for one");
    }
    if (error) g_error_free(error);
    // A success clears the flag, so the next failure after it is logged again.
    failing_ = !shown;
    return shown;
}

std::vector<std::string> SystemdReminderTimers::BookingCommand(const std::string& identifier,
                                                               const LocalDateTime& when,
                                                               const NotificationContent& content) const {
    char calendar[64];
    std::snprintf(calendar, sizeof calendar, "%04d-%02d-%02d %02d:%02d:%02d", when.year, when.month, when.day,
                  when.hour, when.minute, when.second);
    // The script is fixed; the texts and the record's path reach it as its arguments. "$$" is systemd's
    // escape for the shell's "$".
    const std::string script = std::string("notify-send --app-name=") + kAppName + " --icon=" + kIcon +
                               " -- \"$$1\" \"$$2\" && : >\"$$3\"";
    // The shell takes "quarro-reminder" as $0, which makes the title $1, the text $2 and the
    // record's path $3. The "--" in the script keeps a title that starts with "-" from being read
    // as an option. AccuracySec is set because systemd may otherwise fire a timer up to a minute
    // late.
    return {"systemd-run",
            "--user",
            "--quiet",
            "--collect",
            "--unit=" + unitPrefix_ + identifier,
            std::string("--on-calendar=") + calendar,
            "--timer-property=AccuracySec=1s",
            "--",
            "/bin/sh",
            "-c",
            script,
            "quarro-reminder",
            SystemdLiteral(content.title),
            SystemdLiteral(NotificationText(content)),
            SystemdLiteral((recordDir_ / (unitPrefix_ + identifier)).string())};
}

bool SystemdReminderTimers::Book(const std::string& identifier, const LocalDateTime& when,
                                 const NotificationContent& content) {
    if (unreachable_) return false;
    // notify-send is looked for now because systemd-run would accept the booking without it, and
    // the command would fail only at the reminder's time.
    if (!OnPath("systemd-run") || !OnPath("notify-send")) {
        Log::Info(kModule, "systemd-run or notify-send is missing; reminders show only while the game runs");
        unreachable_ = true;
        return false;
    }
    // The script's redirection creates the record file but not its folder.
    std::error_code ec;
    std::filesystem::create_directories(recordDir_, ec);
    if (RunProcess(BookingCommand(identifier, when, content)) != 0) {
        Log::Info(kModule,
                  "no user service manager took the reminder timer; reminders show only while the "
                  "game runs");
        unreachable_ = true;
        return false;
    }
    // True means the timer was accepted, not that the reminder was shown; Fired answers that.
    return true;
}

// An error while looking counts as not fired.
bool SystemdReminderTimers::Fired(const std::string& identifier) {
    std::error_code ec;
    return std::filesystem::exists(recordDir_ / (unitPrefix_ + identifier), ec);
}

// Deletes the record only and sends systemd nothing. A record that does not exist is no error.
void SystemdReminderTimers::Forget(const std::string& identifier) {
    std::error_code ec;
    std::filesystem::remove(recordDir_ / (unitPrefix_ + identifier), ec);
}

std::optional<Clock::TimePoint> SystemdReminderTimers::BootTime() const {
    std::ifstream stat("/proc/stat");
    std::string word;
    while (stat >> word) {
        // Read word by word, so the number after "btime" is the next thing in the stream: "btime
        // 5000" gives 5000 seconds after the clock's epoch.
        if (word != "btime") continue;
        long long seconds = 0;
        if (stat >> seconds && seconds > 0) return Clock::TimePoint(std::chrono::seconds(seconds));
        break;
    }
    return std::nullopt;
}

}  // namespace host
