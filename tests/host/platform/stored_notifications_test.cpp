// The desktop notification service on a real save file: requests survive a restart, booking the same
// request twice books it once, due requests are shown once, and the pending query is answered later.
#include "host/platform/stored_notifications.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/platform/manual_clock.h"
#include "host/platform/platform_trace.h"
#include "host/store/sqlite_store.h"
#include "host/store/temp_dir.h"

namespace host {
namespace {

using namespace std::chrono_literals;

class ShownList final : public NotificationPresenter {
  public:
    bool Present(const NotificationContent& content) override {
        shown.push_back(content);
        return true;
    }
    std::vector<NotificationContent> shown;
};

class TimerList final : public ReminderTimers {
  public:
    bool Book(const std::string& identifier, const LocalDateTime& when, const NotificationContent&) override {
        booked.push_back({identifier, when});
        return reachable;
    }
    std::optional<Clock::TimePoint> BootTime() const override { return boot; }
    bool reachable = true;
    std::optional<Clock::TimePoint> boot;
    std::vector<std::pair<std::string, LocalDateTime>> booked;
};

std::vector<std::string> traced;
void Record(std::string_view line) {
    traced.emplace_back(line);
}

Clock::TimePoint At(int day, int hour, int minute = 0, int second = 0) {
    return FromLocalDateTime({2026, 6, day, hour, minute, second});
}

const NotificationContent kReward{"Vantellor", "Come to claim your reward",
                                  "You have a new reward for claiming"};
const NotificationContent kForgot{"Vantellor", "you forgot to claim your reward", "go back"};

class StoredNotificationsTest : public ::testing::Test {
  protected:
    void SetUp() override { traced.clear(); }
    // A run of the game: the save file opened, the service made on it.
    void Open(NotificationPresenter* presenter = nullptr, ReminderTimers* timers = nullptr) {
        service_.reset();
        store_ = SqliteStore::Open(dir_.Path());
        service_ = std::make_unique<StoredNotifications>(store_.get(), clock_, presenter, timers);
    }
    std::vector<NotificationRequest> AskPending() {
        std::vector<NotificationRequest> reply;
        bool answered = false;
        service_->GetPendingNotificationRequests([&](const std::vector<NotificationRequest>& pending) {
            reply = pending;
            answered = true;
        });
        EXPECT_FALSE(answered) << "answered on a later frame";
        service_->OnInput();
        EXPECT_TRUE(answered);
        return reply;
    }

    test_support::TempDir dir_;
    ManualClock clock_{At(1, 14)};
    std::unique_ptr<SqliteStore> store_;
    std::unique_ptr<StoredNotifications> service_;
};

TEST_F(StoredNotificationsTest, RequestsSurviveARestartInTriggerOrder) {
    Open();
    service_->ScheduleNotification(At(4, 8), kReward);
    service_->ScheduleNotification(At(2, 8) + 400ms, kReward);  // kept to the second
    service_->ScheduleNotification(At(1, 14, 0, 5), kForgot);
    Open();
    const auto pending = AskPending();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].nextTriggerDate, At(1, 14, 0, 5));
    EXPECT_EQ(pending[0].content, kForgot);
    EXPECT_EQ(pending[1].nextTriggerDate, At(2, 8));
    EXPECT_EQ(pending[2].nextTriggerDate, At(4, 8));
    EXPECT_EQ(pending[2].content, kReward);
}

// The same time and texts as a pending request is that request: booked once, traced once, one identifier.
TEST_F(StoredNotificationsTest, BookingTheSameRequestAgainBooksNothing) {
    SetPlatformTraceSink(&Record);
    Open();
    const std::string first = service_->ScheduleNotification(At(2, 8), kReward);
    Open();  // and after a restart
    for (int i = 0; i < 3; ++i) EXPECT_EQ(service_->ScheduleNotification(At(2, 8), kReward), first);
    EXPECT_NE(service_->ScheduleNotification(At(2, 8), kForgot), first) << "other texts: another request";
    EXPECT_NE(service_->ScheduleNotification(At(2, 8, 0, 1), kReward), first) << "another time";
    SetPlatformTraceSink(nullptr);
    EXPECT_EQ(AskPending().size(), 3u);
    ASSERT_EQ(traced.size(), 3u);
    EXPECT_EQ(
        traced[0],
        "platform notify 2026-06-02 08:00:00 Vantellor | Come to claim your reward | You have a new reward "
        "for claiming");
}

TEST_F(StoredNotificationsTest, ATimeAlreadyPastIsRefusedAndThisVerySecondIsShownAtOnce) {
    ShownList shown;
    Open(&shown);
    EXPECT_EQ(service_->ScheduleNotification(At(1, 13), kReward), "");
    EXPECT_NE(service_->ScheduleNotification(At(1, 14), kForgot), "");
    service_->OnInput();
    EXPECT_EQ(shown.shown, std::vector<NotificationContent>{kForgot});
}

TEST_F(StoredNotificationsTest, DueRequestsAreShownOnceWhileRunningAndThoseMissedWhileClosedAtTheNextStart) {
    ShownList shown;
    Open(&shown);
    service_->ScheduleNotification(At(1, 14, 0, 5), kForgot);
    service_->ScheduleNotification(At(2, 8), kReward);
    service_->ScheduleNotification(At(4, 8), kReward);
    clock_.Advance(4s);
    service_->OnInput();
    EXPECT_TRUE(shown.shown.empty());
    clock_.Advance(1s);
    service_->OnInput();
    service_->OnInput();
    ASSERT_EQ(shown.shown.size(), 1u);
    EXPECT_EQ(shown.shown[0], kForgot);

    service_.reset();  // the game closes; it starts again on the 3rd
    clock_.SetNow(At(3, 9));
    Open(&shown);
    const auto pending = AskPending();  // the first frame shows what fell due, then answers
    ASSERT_EQ(shown.shown.size(), 2u);
    EXPECT_EQ(shown.shown[1], kReward);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].nextTriggerDate, At(4, 8));
    Open(&shown);
    service_->OnInput();
    EXPECT_EQ(shown.shown.size(), 2u) << "shown once only";
}

// A request the service manager took a timer for is shown by that timer, never a second time here.
TEST_F(StoredNotificationsTest, ARequestWithATimerIsLeftToTheTimer) {
    ShownList shown;
    TimerList timers;
    Open(&shown, &timers);
    const std::string id = service_->ScheduleNotification(At(2, 8), kReward);
    ASSERT_EQ(timers.booked.size(), 1u);
    EXPECT_EQ(timers.booked[0].first, id);
    EXPECT_EQ(timers.booked[0].second, (LocalDateTime{2026, 6, 2, 8, 0, 0}));
    timers.reachable = false;
    service_->ScheduleNotification(At(3, 8), kReward);

    clock_.SetNow(At(5, 8));
    Open(&shown, &timers);
    service_->OnInput();
    ASSERT_EQ(shown.shown.size(), 1u) << "only the one without a timer";
    EXPECT_TRUE(AskPending().empty());
}

// Transient timers do not outlive a restart of the system: one still to come is booked again, one whose
// time passed while the system was down is shown by the game.
TEST_F(StoredNotificationsTest, TimersLostToASystemRestartAreBookedAgainOrShown) {
    ShownList shown;
    TimerList timers;
    Open(&shown, &timers);
    service_->ScheduleNotification(At(2, 8), kForgot);
    service_->ScheduleNotification(At(4, 8), kReward);
    ASSERT_EQ(timers.booked.size(), 2u);

    clock_.SetNow(At(3, 9));
    timers.boot = At(2, 7);  // the system restarted before the first one's time
    Open(&shown, &timers);
    EXPECT_EQ(timers.booked.size(), 3u) << "the one still to come is booked again";
    EXPECT_EQ(timers.booked.back().second, (LocalDateTime{2026, 6, 4, 8, 0, 0}));
    service_->OnInput();
    EXPECT_EQ(shown.shown, std::vector<NotificationContent>{kForgot});

    clock_.SetNow(At(5, 9));  // the new timer shows the other one
    Open(&shown, &timers);
    service_->OnInput();
    EXPECT_EQ(shown.shown.size(), 1u);
    EXPECT_EQ(timers.booked.size(), 3u);
}

TEST_F(StoredNotificationsTest, WithoutASaveFileRequestsLastForTheRun) {
    service_ = std::make_unique<StoredNotifications>(nullptr, clock_, nullptr, nullptr);
    const std::string id = service_->ScheduleNotification(At(2, 8), kReward);
    EXPECT_EQ(service_->ScheduleNotification(At(2, 8), kReward), id);
    EXPECT_EQ(AskPending().size(), 1u);
}

}  // namespace
}  // namespace host
