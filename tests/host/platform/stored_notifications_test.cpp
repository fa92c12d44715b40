// The desktop notification service on a real save file: requests survive a restart, booking the same
// request twice books it once, due requests are shown once, and the pending query is answered later.
#include "host/platform/stored_notifications.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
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
        ++tries;
        if (accept) shown.push_back(content);
        return accept;
    }
    bool accept = true;
    int tries = 0;
    std::vector<NotificationContent> shown;
};

// A server that answers only when the test lets it.
class BlockingPresenter final : public NotificationPresenter {
  public:
    bool Present(const NotificationContent&) override {
        std::unique_lock lock(mutex_);
        ++calls;
        open_.wait(lock, [this] { return released_; });
        return true;
    }
    void Release() {
        {
            const std::lock_guard lock(mutex_);
            released_ = true;
        }
        open_.notify_all();
    }
    int calls = 0;

  private:
    std::mutex mutex_;
    std::condition_variable open_;
    bool released_ = false;
};

class TimerList final : public ReminderTimers {
  public:
    bool Book(const std::string& identifier, const LocalDateTime& when, const NotificationContent&) override {
        booked.push_back({identifier, when});
        return reachable;
    }
    std::optional<Clock::TimePoint> BootTime() const override { return boot; }
    bool Fired(const std::string& identifier) override {
        return std::find(fired.begin(), fired.end(), identifier) != fired.end();
    }
    void Forget(const std::string& identifier) override { forgotten.push_back(identifier); }
    bool reachable = true;
    std::vector<std::string> fired;
    std::vector<std::string> forgotten;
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
    void Frames(int n) {
        for (int i = 0; i < n; ++i) service_->OnInput();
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
    Frames(2);  // handed to the presenter, then its answer taken
    EXPECT_EQ(shown.shown, std::vector<NotificationContent>{kForgot});
}

// What fell due while the game was closed is one notification (the latest's), not one per request; one
// falling due while it runs is one more, and nothing is shown twice.
TEST_F(StoredNotificationsTest, ThoseMissedWhileClosedMakeOneNotificationAndLaterOnesOneEach) {
    ShownList shown;
    Open(&shown);
    service_->ScheduleNotification(At(2, 8), kReward);
    service_->ScheduleNotification(At(4, 8), kReward);
    service_->ScheduleNotification(At(7, 8), kForgot);
    service_->ScheduleNotification(At(12, 8), kReward);

    service_.reset();  // the game closes; it starts again on the 8th
    clock_.SetNow(At(8, 9));
    Open(&shown);
    const auto pending = AskPending();
    EXPECT_EQ(pending.size(), 1u) << "only what is still to come is pending";
    Frames(2);
    EXPECT_EQ(shown.shown, std::vector<NotificationContent>{kForgot}) << "one, the latest's";
    EXPECT_EQ(service_->Shown(), 1);

    clock_.SetNow(At(12, 8));
    Frames(2);
    EXPECT_EQ(shown.shown.size(), 2u);
    Open(&shown);
    Frames(2);
    EXPECT_EQ(shown.shown.size(), 2u) << "shown once only";
    EXPECT_TRUE(AskPending().empty());
}

// No notification server (no session bus, no daemon): nothing is erased; the reminders wait, are tried
// again a while later, and at the next start.
TEST_F(StoredNotificationsTest, RequestsNoServerTookAreKeptAndTriedAgain) {
    ShownList shown;
    shown.accept = false;
    Open(&shown);
    service_->ScheduleNotification(At(2, 8), kReward);
    service_->ScheduleNotification(At(3, 8), kForgot);
    service_.reset();
    clock_.SetNow(At(4, 9));
    Open(&shown);
    Frames(5);
    EXPECT_EQ(shown.tries, 1) << "not tried again at once";
    EXPECT_EQ(service_->Waiting(), 2u);
    EXPECT_EQ(service_->Shown(), 0);

    Open(&shown);  // the next start still has both
    Frames(2);
    EXPECT_EQ(shown.tries, 2);
    shown.accept = true;
    clock_.Advance(StoredNotifications::RetryInterval);
    Frames(2);
    EXPECT_EQ(shown.shown, std::vector<NotificationContent>{kForgot});
    EXPECT_EQ(service_->Waiting(), 0u);
    Open(&shown);
    Frames(2);
    EXPECT_EQ(shown.shown.size(), 1u) << "erased once accepted";
}

// Headless: nothing shows reminders, so due ones are left for a run that does.
TEST_F(StoredNotificationsTest, WithoutAPresenterDueRequestsWaitForARunThatShowsThem) {
    Open();
    service_->ScheduleNotification(At(1, 14, 0, 5), kForgot);
    clock_.Advance(10s);
    Frames(2);
    ShownList shown;
    Open(&shown);
    Frames(2);
    EXPECT_EQ(shown.shown, std::vector<NotificationContent>{kForgot});
}

// A request the service manager took a timer for is left to that timer, whose command records that it
// fired; without that record, once the timer has had its time, the game shows it itself.
TEST_F(StoredNotificationsTest, ARequestWithATimerIsShownByTheGameOnlyWhenNoRecordSaysTheTimerFired) {
    ShownList shown;
    TimerList timers;
    Open(&shown, &timers);
    const std::string fires = service_->ScheduleNotification(At(2, 8), kReward);
    const std::string lost = service_->ScheduleNotification(At(3, 8), kForgot);
    EXPECT_TRUE(timers.booked.empty()) << "booked on the worker, not in the call";
    Frames(2);
    ASSERT_EQ(timers.booked.size(), 2u);
    EXPECT_EQ(timers.booked[0].first, fires);
    EXPECT_EQ(timers.booked[0].second, (LocalDateTime{2026, 6, 2, 8, 0, 0}));

    clock_.SetNow(At(2, 8));  // due while the game runs: the timer's turn
    Frames(2);
    EXPECT_TRUE(shown.shown.empty());
    timers.fired.push_back(fires);
    clock_.Advance(StoredNotifications::TimerGrace);
    Frames(2);
    EXPECT_TRUE(shown.shown.empty()) << "the timer showed it";
    EXPECT_EQ(timers.forgotten, std::vector<std::string>{fires});

    service_.reset();  // the user manager stopped at logout: the other timer never ran
    clock_.SetNow(At(5, 8));
    Open(&shown, &timers);
    Frames(2);
    EXPECT_EQ(shown.shown, std::vector<NotificationContent>{kForgot});
    EXPECT_EQ(service_->Waiting(), 0u);
    EXPECT_NE(lost, fires);
}

// Transient timers do not outlive a restart of the system: one still to come is booked again.
TEST_F(StoredNotificationsTest, TimersLostToASystemRestartAreBookedAgain) {
    TimerList timers;
    Open(nullptr, &timers);
    service_->ScheduleNotification(At(4, 8), kReward);
    Frames(1);
    ASSERT_EQ(timers.booked.size(), 1u);
    clock_.SetNow(At(3, 9));
    timers.boot = At(2, 7);
    Open(nullptr, &timers);
    Frames(1);
    ASSERT_EQ(timers.booked.size(), 2u) << "booked again";
    EXPECT_EQ(timers.booked.back().second, (LocalDateTime{2026, 6, 4, 8, 0, 0}));
    Open(nullptr, &timers);  // the same boot: the new timer is trusted
    Frames(1);
    EXPECT_EQ(timers.booked.size(), 2u);
}

// The calls to the presenter run on the worker's thread: a server that takes its time holds no frame.
TEST_F(StoredNotificationsTest, ASlowServerHoldsNoFrame) {
    BlockingPresenter slow;
    PlatformWorker worker(PlatformWorker::Mode::OwnThread);
    service_.reset();
    store_ = SqliteStore::Open(dir_.Path());
    service_ = std::make_unique<StoredNotifications>(store_.get(), clock_, &slow, nullptr, &worker);
    service_->ScheduleNotification(At(1, 14), kReward);
    for (int frame = 0; frame < 10; ++frame) {
        worker.Poll();
        service_->OnInput();  // returns although the presenter is still waiting
    }
    EXPECT_EQ(service_->Shown(), 0);
    EXPECT_EQ(service_->Waiting(), 1u);
    slow.Release();
    worker.Drain();
    EXPECT_EQ(service_->Shown(), 1);
    EXPECT_EQ(service_->Waiting(), 0u);
    EXPECT_EQ(slow.calls, 1) << "handed over once, not again while it was on its way";
}

TEST_F(StoredNotificationsTest, WithoutASaveFileRequestsLastForTheRun) {
    service_ = std::make_unique<StoredNotifications>(nullptr, clock_, nullptr, nullptr);
    const std::string id = service_->ScheduleNotification(At(2, 8), kReward);
    EXPECT_EQ(service_->ScheduleNotification(At(2, 8), kReward), id);
    EXPECT_EQ(AskPending().size(), 1u);
}

}  // namespace
}  // namespace host
