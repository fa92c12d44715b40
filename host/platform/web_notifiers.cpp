// The page's ways of showing a reminder: the browser's notifications while the page is open, where the
// player has allowed them for the site (asking needs a gesture, which the game does not make for it).
// A closed page runs nothing, so no reminder can be booked for later.
#include <emscripten.h>

#include "host/core/log.h"
#include "host/platform/desktop_notifiers.h"

namespace host {
namespace {

constexpr std::string_view kModule = "notifications";

// 1 shown, 0 not allowed or no notifications in this browser.
// The body is JavaScript.
// clang-format off
EM_JS(int, quarro_show_notification, (const char* title, const char* text), {
    if (typeof Notification === "undefined" || Notification.permission !== "granted") return 0;
    try {
        new Notification(UTF8ToString(title), {body : UTF8ToString(text)});
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

}  // namespace

LibnotifyPresenter::~LibnotifyPresenter() = default;

bool LibnotifyPresenter::Present(const NotificationContent& content) {
    const std::string text = NotificationText(content);
    if (quarro_show_notification(content.title.c_str(), text.c_str())) {
        started_ = true;
        failing_ = false;
        return true;
    }
    if (!failing_)
        Log::Warning(kModule, started_ ? "the browser no longer shows this site's notifications"
                                       : "the browser does not show this site's notifications; reminders "
                                         "are not shown");
    failing_ = true;
    return false;
}

bool SystemdReminderTimers::Book(const std::string&, const LocalDateTime&, const NotificationContent&) {
    if (!unreachable_)
        Log::Info(kModule, "a closed page runs nothing: reminders show while the game is open");
    unreachable_ = true;
    return false;
}

std::optional<Clock::TimePoint> SystemdReminderTimers::BootTime() const {
    return std::nullopt;
}

}  // namespace host
