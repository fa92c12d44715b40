// What the notifications manager asks of the service, on the real scene with a recording service.
#include "game/daily/notifications_manager.h"

#include <gtest/gtest.h>

#include "game/daily/daily_fixture.h"
#include "host/platform/recording_notifications.h"

namespace gametest {
namespace {

using Quarro::NotificationsManager;
using Booking = host::RecordingNotifications::Booking;

// Each test passes service_ to Launch as the notification service of the real scene, drives the
// manager directly and then compares what the service recorded. Nothing leaves the process, so
// bookings can be checked by exact time and content.
class NotificationsManagerTest : public quarro_test::DailySession {
  protected:
    // Dereferences the lookup result directly, so it may only be called after Launch has built a
    // scene that holds the manager.
    NotificationsManager& Manager() { return *Engine().FindComponent<NotificationsManager>(); }
    // Both requests of a test share the same id, title and body, so only the time and the subtitle
    // tell them apart in the recorded bookings.
    static host::NotificationRequest Request(host::Clock::TimePoint at, const char* subtitle) {
        return {"id", {"Vantellor", subtitle, "body"}, at, false};
    }
    host::RecordingNotifications service_;
};

TEST_F(NotificationsManagerTest, AtCreationConsentIsGrantedTheServiceInitialisedAndThePendingAskedFor) {
    Launch(Local(2026, 6, 1, 14), &service_);
    EXPECT_EQ(service_.Consent(), host::NotificationConsent::Granted);
    EXPECT_EQ(service_.Initializations(), 1);
    EXPECT_EQ(service_.WaitingQueries(), 1u);
    EXPECT_TRUE(Manager().oldNotifications.empty()) << "nothing until the reply";
}

TEST_F(NotificationsManagerTest, TheFiveNextRewardRemindersFallTwoThreeFiveAndFiveDaysApart) {
    Launch(Local(2026, 6, 1, 14), &service_);
    Manager().CreateNotifications(Local(2026, 6, 2, 8));
    ASSERT_EQ(service_.Bookings().size(), 5u);
    // Running totals of the gaps, as days of June: the first reminder falls on the given date
    // itself, then 2+2=4, 4+3=7, 7+5=12 and 12+5=17, each keeping the hour 8.
    const int days[] = {2, 4, 7, 12, 17};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(service_.Bookings()[i], (Booking{Local(2026, 6, days[i], 8),
                                                   {"Vantellor", NotificationsManager::NextRewardSubtitle,
                                                    NotificationsManager::NextRewardBody}}))
            << i;
    }
}

// The manager itself books every recorded request again on each focus loss, as it always has; the
// service is what keeps them from piling up.
TEST_F(NotificationsManagerTest, EveryFocusLossBooksTheForgotReminderAndTheRequestsPendingAtStart) {
    // The expected list holds one forgot reminder, five seconds after the clock, and the pending
    // pair twice: the argument true adds the reminder, while false books only the pair. The pair
    // keeps the order of the reply, although b is due a day before a.
    Launch(Local(2026, 6, 1, 20, 15), &service_);
    const auto a = Request(Local(2026, 6, 3, 8), "first"), b = Request(Local(2026, 6, 2, 8), "second");
    service_.AnswerPending({a, b});
    SetClock(Local(2026, 6, 1, 20, 15));
    Manager().PrepareNotifications(true);
    Manager().PrepareNotifications(false);
    const std::vector<Booking> expected{
        {Local(2026, 6, 1, 20, 15, 5),
         {"Vantellor", NotificationsManager::ForgotSubtitle, NotificationsManager::ForgotBody}},
        {a.nextTriggerDate, a.content},
        {b.nextTriggerDate, b.content},
        {a.nextTriggerDate, a.content},
        {b.nextTriggerDate, b.content},
    };
    EXPECT_EQ(service_.Bookings(), expected);
}

// Leaving again while the forgot-to-claim reminder is still to come books no other: three focus losses
// give one reminder; one after it fell due books the next.
TEST_F(NotificationsManagerTest, TheForgotReminderIsBookedOnlyWhileNoneIsStillToCome) {
    Launch(Local(2026, 6, 1, 20, 15), &service_);
    service_.AnswerPending({});
    SetClock(Local(2026, 6, 1, 20, 15));
    Manager().PrepareNotifications(true);
    SetClock(Local(2026, 6, 1, 20, 15, 2));
    Manager().PrepareNotifications(true);
    SetClock(Local(2026, 6, 1, 20, 15, 4));
    Manager().PrepareNotifications(true);
    ASSERT_EQ(service_.Bookings().size(), 1u);
    EXPECT_EQ(service_.Bookings()[0].time, Local(2026, 6, 1, 20, 15, 5));
    SetClock(Local(2026, 6, 1, 20, 15, 5));
    Manager().PrepareNotifications(true);
    ASSERT_EQ(service_.Bookings().size(), 2u);
    EXPECT_EQ(service_.Bookings()[1].time, Local(2026, 6, 1, 20, 15, 10));
}

// An empty reply differs from no reply, so it is given explicitly; after it, both the focus-loss
// path and a direct AddOldNotification must leave the service without bookings.
TEST_F(NotificationsManagerTest, WithNothingPendingAtStartNothingIsBookedAgain) {
    Launch(Local(2026, 6, 1, 20), &service_);
    service_.AnswerPending({});
    Manager().PrepareNotifications(false);
    Manager().AddOldNotification();
    EXPECT_TRUE(service_.Bookings().empty());
}

}  // namespace
}  // namespace gametest
