/*
 * Books the daily-reward reminders with the local-notification service. Awake readies the service
 * and asks for the requests still pending, which the callback collects in oldNotifications.
 * CreateNotifications books a series counted from the next reward, while PrepareNotifications
 * books the forgot-to-claim reminder and then the collected requests. All bookings go through
 * ScheduleLocalNotification.
 */
#include "game/daily/notifications_manager.h"

#include "host/core/handle.h"
#include "host/platform/local_time.h"

namespace Quarro {
namespace {

// The same wall-clock time `days` calendar days later, across a change of daylight saving time too.
host::Clock::TimePoint AddDays(host::Clock::TimePoint time, int days) {
    host::LocalDateTime local = host::ToLocalDateTime(time);
    // The sum can pass the end of the month, such as 30 + 5 = 35; carrying it into the next month
    // is left to FromLocalDateTime.
    local.day += days;
    return host::FromLocalDateTime(local);
}

}  // namespace

void NotificationsManager::Awake() {
    host::LocalNotifications& service = host::LocalNotifications::Get();
    service.GrantConsent();
    if (!service.IsInitialized()) service.Initialize();
    GetPendingLocalNotifications();
}

void NotificationsManager::Start() {
    host::LocalNotifications& service = host::LocalNotifications::Get();
    if (service.Consent() == host::NotificationConsent::Unset) service.GrantConsent();
}

void NotificationsManager::CreateNotifications(host::Clock::TimePoint nextReward) {
    host::Clock::TimePoint t = nextReward;
    for (const int days : ReminderSteps) {
        // The steps accumulate because t is carried over: 0, 2, 3, 5, 5 give reminders 0, 2, 5, 10
        // and 15 days after nextReward.
        t = AddDays(t, days);
        ScheduleLocalNotification(t, Title, NextRewardSubtitle, NextRewardBody);
    }
}

void NotificationsManager::PrepareNotifications(bool canClaim) {
    const auto now = host::Clock::Get().Now();
    // Leaving at second 0 books a reminder for second 5; leaving again at second 3 books none, and
    // from second 5 on a new one is booked.
    if (canClaim && !(forgotDue_ && now < *forgotDue_)) {
        forgotDue_ = now + std::chrono::seconds(ForgotDelaySeconds);
        ScheduleLocalNotification(*forgotDue_, Title, ForgotSubtitle, ForgotBody);
    }
    AddOldNotification();
}

void NotificationsManager::AddOldNotification() {
    // Only the trigger date and the three texts are carried over into the new booking.
    for (const host::NotificationRequest& request : oldNotifications) {
        ScheduleLocalNotification(request.nextTriggerDate, request.content.title, request.content.subtitle,
                                  request.content.body);
    }
}

void NotificationsManager::ScheduleLocalNotification(host::Clock::TimePoint time, const std::string& title,
                                                     const std::string& subtitle, const std::string& body) {
    host::LocalNotifications::Get().ScheduleNotification(time,
                                                         PrepareNotificationContent(title, subtitle, body));
}

host::NotificationContent NotificationsManager::PrepareNotificationContent(const std::string& title,
                                                                           const std::string& subtitle,
                                                                           const std::string& body) {
    // All three are strings, so a swapped order would still compile.
    return {title, subtitle, body};
}

void NotificationsManager::GetPendingLocalNotifications() {
    // The reply may come after this component is gone.
    host::LocalNotifications::Get().GetPendingNotificationRequests(
        [self = host::Handle<NotificationsManager>(this)](
            const std::vector<host::NotificationRequest>& pending) {
            if (NotificationsManager* manager = self.Get())
                manager->GetPendingLocalNotificationsCallback(pending);
        });
}

void NotificationsManager::GetPendingLocalNotificationsCallback(
    const std::vector<host::NotificationRequest>& pendingRequests) {
    // Appends, so a further reply adds to the list instead of replacing it.
    oldNotifications.insert(oldNotifications.end(), pendingRequests.begin(), pendingRequests.end());
}

}  // namespace Quarro
