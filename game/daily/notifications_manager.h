// Reminders through the local-notification service: five after each daily claim, one a few seconds after
// the player leaves with a reward waiting, and again those that were pending when the game started.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/fields.h"
#include "host/platform/local_notifications.h"

namespace Quarro {

class NotificationsManager : public host::Component {
  public:
    static constexpr const char* Title = "Vantellor";
    static constexpr const char* NextRewardSubtitle = "Come to claim your reward";
    static constexpr const char* NextRewardBody = "You have a new reward for claiming";
    static constexpr const char* ForgotSubtitle = "you forgot to claim your reward";
    static constexpr const char* ForgotBody = "Forgot to claim your daily reward, go back to claim it!";
    static constexpr int ForgotDelaySeconds = 5;
    // Days added to the running time between the five next-reward reminders.
    static constexpr int ReminderSteps[] = {0, 2, 3, 5, 5};

    // The requests the service reported pending shortly after start-up, in its order.
    std::vector<host::NotificationRequest> oldNotifications;

    void CreateNotifications(host::Clock::TimePoint nextReward);
    // The forgot-to-claim reminder is booked only while none booked earlier is still to come, so that
    // leaving again and again gives one reminder, not one each time.
    void PrepareNotifications(bool canClaim);
    void AddOldNotification();
    void ScheduleLocalNotification(host::Clock::TimePoint time, const std::string& title,
                                   const std::string& subtitle, const std::string& body);
    static host::NotificationContent PrepareNotificationContent(const std::string& title,
                                                                const std::string& subtitle,
                                                                const std::string& body);
    void GetPendingLocalNotifications();
    void GetPendingLocalNotificationsCallback(const std::vector<host::NotificationRequest>& pendingRequests);

    static void Describe(host::Fields<NotificationsManager>&) {}

  protected:
    void Awake() override;
    void Start() override;

  private:
    std::optional<host::Clock::TimePoint> forgotDue_;  // when the last forgot-to-claim reminder falls due
};

}  // namespace Quarro
