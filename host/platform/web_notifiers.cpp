// The page's ways of showing a reminder: the browser's notifications while the page is open, where the
// player has allowed them for the site. Booking reminders while the browser's answer is undecided calls
// for the game's own question (after the first daily claim, never at load); its yes asks the browser. A
// closed page runs nothing, so no reminder can be booked for later: those that fell due meanwhile are shown
// at the next visit.
#include <emscripten.h>

#include <chrono>
#include <utility>

#include "host/core/log.h"
#include "host/platform/desktop_notifiers.h"
#include "host/platform/local_time.h"
#include "host/platform/notification_question.h"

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

// Hands a booked reminder to the service worker, which shows it if the browser wakes it while the page
// is closed (periodic background sync, granted by some browsers to an installed app: optional, detected).
// The same tag as the page's own, so a reminder shown by both shows once.
EM_JS(void, quarro_offer_reminder, (const char* id, double at, const char* title, const char* text), {
    if (!navigator.serviceWorker || !window.isSecureContext) return;
    const reminder = {id : UTF8ToString(id), at : at, title : UTF8ToString(title), body : UTF8ToString(text)};
    navigator.serviceWorker.ready.then(function(registration) {
        if (registration.active) registration.active.postMessage({reminder : reminder});
        if (!registration.periodicSync || !navigator.permissions) return;
        return navigator.permissions.query({name : "periodic-background-sync"}).then(function(status) {
            if (status.state !== "granted") return;
            return registration.periodicSync.register("quarro-reminders", {minInterval : 6 * 3600 * 1000});
        });
    }).catch(function() {});  // no wake-ups: the page shows the reminders at the next visit
});

// Whether the browser would still ask the player (neither granted nor refused yet).
EM_JS(int, quarro_notifications_undecided, (), {
    return typeof Notification !== "undefined" && Notification.permission === "default" ? 1 : 0;
});

// Asks the browser for its notifications, only from the player's gesture.
EM_JS(void, quarro_ask_for_notifications, (), {
    if (typeof Notification === "undefined" || Notification.permission !== "default") return;
    if (!navigator.userActivation || !navigator.userActivation.isActive) {
        console.warn("quarro: notifications not asked: no gesture of the player's at hand");
        return;
    }
    Notification.requestPermission().catch(function(e) { console.warn("quarro: notifications: " + e); });
});
// clang-format on

bool questionWanted = false;

}  // namespace

bool TakeNotificationQuestion() {
    return std::exchange(questionWanted, false);
}

void AskForNotifications() {
    quarro_ask_for_notifications();
}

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

bool SystemdReminderTimers::Book(const std::string& identifier, const LocalDateTime& when,
                                 const NotificationContent& content) {
    if (quarro_notifications_undecided()) questionWanted = true;
    const auto at = std::chrono::duration<double>(FromLocalDateTime(when).time_since_epoch()).count();
    quarro_offer_reminder(identifier.c_str(), at, content.title.c_str(), NotificationText(content).c_str());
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
