#include "host/platform/desktop_notifiers.h"

#include <fcntl.h>
#include <libnotify/notify.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "host/core/log.h"

extern char** environ;

namespace host {
namespace {

constexpr std::string_view kModule = "notifications";
constexpr const char* kAppName = "Quarro";
constexpr const char* kIcon = "org.quarro.Quarro";

bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string_view rest = path;
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        std::error_code ec;
        if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / program, ec)) return true;
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return false;
}

// Runs the program with these arguments (no shell: no text of a reminder is ever interpreted) with its
// output discarded, and waits for it. Its exit status, or -1 when it could not be started.
int Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

LibnotifyPresenter::~LibnotifyPresenter() {
    if (started_) notify_uninit();
}

bool LibnotifyPresenter::Present(const NotificationContent& content) {
    if (failing_) return false;
    if (!started_) {
        if (!notify_init(kAppName)) {
            Log::Warning(kModule, "libnotify could not start; reminders are not shown on this desktop");
            failing_ = true;
            return false;
        }
        started_ = true;
    }
    const std::string text = NotificationText(content);
    NotifyNotification* bubble = notify_notification_new(content.title.c_str(), text.c_str(), kIcon);
    GError* error = nullptr;
    const bool shown = notify_notification_show(bubble, &error);
    if (!shown) {
        Log::Warning(kModule, std::string("no notification daemon took the reminder (") +
                                  (error ? error->message : "unknown reason") +
                                  "); reminders are not shown in this run");
        failing_ = true;
    }
    if (error) g_error_free(error);
    g_object_unref(G_OBJECT(bubble));
    return shown;
}

bool SystemdReminderTimers::Book(const std::string& identifier, const LocalDateTime& when,
                                 const NotificationContent& content) {
    if (unreachable_) return false;
    if (!OnPath("systemd-run") || !OnPath("notify-send")) {
        Log::Info(kModule, "systemd-run or notify-send is missing; reminders show only while the game runs");
        unreachable_ = true;
        return false;
    }
    char calendar[64];
    std::snprintf(calendar, sizeof calendar, "%04d-%02d-%02d %02d:%02d:%02d", when.year, when.month, when.day,
                  when.hour, when.minute, when.second);
    const int status =
        Run({"systemd-run", "--user", "--quiet", "--collect", "--unit=" + unitPrefix_ + identifier,
             std::string("--on-calendar=") + calendar, "--timer-property=AccuracySec=1s", "--", "notify-send",
             std::string("--app-name=") + kAppName, std::string("--icon=") + kIcon, "--", content.title,
             NotificationText(content)});
    if (status != 0) {
        Log::Info(kModule,
                  "no user service manager took the reminder timer; reminders show only while the "
                  "game runs");
        unreachable_ = true;
        return false;
    }
    return true;
}

std::optional<Clock::TimePoint> SystemdReminderTimers::BootTime() const {
    std::ifstream stat("/proc/stat");
    std::string word;
    while (stat >> word) {
        if (word != "btime") continue;
        long long seconds = 0;
        if (stat >> seconds && seconds > 0) return Clock::TimePoint(std::chrono::seconds(seconds));
        break;
    }
    return std::nullopt;
}

}  // namespace host
