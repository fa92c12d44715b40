// The session's save file: values written through the write-behind store and reminders booked on the
// reminders' own connection both reach the file, and both are there at the next start.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "game/session_fixture.h"
#include "host/platform/clock.h"
#include "host/platform/local_notifications.h"
#include "host/store/prefs.h"
#include "host/store/store_transaction.h"

namespace apptest {
namespace {

class SaveFile : public quarro_test::SessionTest {
  protected:
    std::vector<host::NotificationRequest> Pending() {
        std::vector<host::NotificationRequest> pending;
        bool answered = false;
        host::LocalNotifications::Get().GetPendingNotificationRequests(
            [&](const std::vector<host::NotificationRequest>& requests) {
                pending = requests;
                answered = true;
            });
        for (int i = 0; i < 3 && !answered; ++i) Frames(1);
        EXPECT_TRUE(answered) << "the query is answered on a later frame";
        return pending;
    }
};

TEST_F(SaveFile, StoreWritesAndRemindersBothSurviveARestart) {
    Start();
    const auto due = host::Clock::Get().Now() + std::chrono::hours(30);
    for (int i = 0; i < 20; ++i) {
        // Writes queued for the writer thread interleave with reminders written on the other connection.
        {
            host::StoreTransaction action(host::Prefs::Get());
            host::Prefs::Get().SetInt("Coins", i);
            host::Prefs::Get().SetInt("level", i);
            action.Commit();
        }
        host::LocalNotifications::Get().ScheduleNotification(
            due + std::chrono::minutes(i), {"Vantellor", "Reminder " + std::to_string(i), "body"});
        Frames(1);
    }
    ASSERT_EQ(Pending().size(), 20u);
    session_.reset();

    Start();
    EXPECT_EQ(host::Prefs::Get().GetInt("Coins", -1), 19);
    EXPECT_EQ(host::Prefs::Get().GetInt("level", -1), 19);
    EXPECT_EQ(Pending().size(), 20u);
}

}  // namespace
}  // namespace apptest
