// The page's ways of showing a reminder: the browser's notifications while the page is open, where the
// player has allowed them for the site. The browser's question is asked once, when a reminder is booked
// from the player's gesture (the first daily claim), never at load. A closed page runs nothing, so no
// reminder can be booked for later: those that fell due meanwhile are shown at the next visit.
#include <emscripten.h>

#include "host/core/log.h"
#include "host/platform/desktop_notifiers.h"

namespace host {
namespace {

constexpr std::string_view kModule = "notifications";

// 1 shown, 0 not allowed or no notifications in this browser. The reminders handed over in one turn of
// the page (those that fell due while it was closed) make one notification, the latest's. Through the
// service worker where one runs (a phone's browser has no other way), else the page's own.
// The body is JavaScript.
// clang-format off
EM_JS(int, quarro_show_notification, (const char* title, const char* text), {
    if (typeof Notification === "undefined" || Notification.permission !== "granted") return 0;
    const reminders = Module.quarroReminders || (Module.quarroReminders = []);
    reminders.push({title : UTF8ToString(title), body : UTF8ToString(text)});
    if (reminders.length > 1) return 1;
    setTimeout(function() {
        const shown = reminders.splice(0);
        const last = shown[shown.length - 1];
        const options = {body : last.body, tag : "quarro-reminder", icon : "icons/192x192/apps/quarro.png"};
        const own = function() {
            try {
                new Notification(last.title, options);
            } catch (e) {
                console.warn("quarro: cannot show a notification: " + e);
            }
        };
        if (!navigator.serviceWorker || !navigator.serviceWorker.controller) return own();
        navigator.serviceWorker.ready.then(function(registration) { return registration.showNotification(last.title, options); })
            .catch(own);
    }, 0);
    return 1;
});

// Asks the browser for its notifications once, and only from the player's gesture.
EM_JS(void, quarro_ask_for_notifications, (), {
    const asked = "quarro-notifications-asked";
    if (typeof Notification === "undefined" || Notification.permission !== "default") return;
    if (!navigator.userActivation || !navigator.userActivation.isActive) return;
    try {
        if (localStorage.getItem(asked)) return;
        localStorage.setItem(asked, "1");
    } catch (e) {
        return;  // no storage to remember the answer in: never asked, rather than at every claim
    }
    Notification.requestPermission().catch(function(e) { console.warn("quarro: notifications: " + e); });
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
    quarro_ask_for_notifications();
    if (!unreachable_)
        Log::Info(kModule, "a closed page runs nothing: reminders show while the game is open");
    unreachable_ = true;
    return false;
}

std::optional<Clock::TimePoint> SystemdReminderTimers::BootTime() const {
    return std::nullopt;
}

bool SystemdReminderTimers::Fired(const std::string&) {
    return false;
}

void SystemdReminderTimers::Forget(const std::string&) {}

std::vector<std::string> SystemdReminderTimers::BookingCommand(const std::string&, const LocalDateTime&,
                                                               const NotificationContent&) const {
    return {};
}

}  // namespace host
