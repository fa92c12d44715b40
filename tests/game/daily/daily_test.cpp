// The daily reward screen on the real scene: the five-day calendar, the claim, the countdown to 08:00 of
// the next calendar day, and the reminders it books.
#include "game/daily/daily.h"

#include <gtest/gtest.h>

#include "game/daily/daily_fixture.h"
#include "game/daily/notifications_manager.h"
#include "game/flow/coin_manager.h"

namespace gametest {
namespace {

using namespace std::chrono_literals;
using Quarro::NotificationsManager;
using Quarro::UI::Daily;

constexpr const char* kCells = "Canvas/Daily/Day";
constexpr int kRewards[] = {50, 100, 150, 250, 500};

class DailyTest : public quarro_test::DailySession {
  protected:
    void OpenDaily() {
        Click("DailyButton");
        Frames(1);
    }
    std::string Cell(int i, const char* part) {
        return std::string(kCells) + std::to_string(i + 1) + "/" + part;
    }
    // "claimed", "current" or "normal", with the amount shown.
    std::string StateOf(int i) {
        const bool current = Shown(Cell(i, "Current")), claimed = Shown(Cell(i, "Claimed"));
        const std::string amount = TextOf(Cell(i, "Amount"));
        if (claimed && !current && amount.empty()) return "claimed";
        if (current && !claimed && amount == std::to_string(kRewards[i])) return "current";
        if (!current && !claimed && amount == std::to_string(kRewards[i])) return "normal";
        return "broken";
    }
    std::vector<std::string> States() {
        std::vector<std::string> states;
        for (int i = 0; i < 5; ++i) states.push_back(StateOf(i));
        return states;
    }
    bool Claimable() { return Shown("Canvas/Daily/ClaimButton") && !Shown("Canvas/Daily/Timer"); }
    std::string Timer() { return TextOf("Canvas/Daily/Timer"); }
};

TEST_F(DailyTest, AFreshInstallOpensOnTheFirstDayClaimableAtOnce) {
    Launch(Local(2026, 6, 1, 14, 25, 40));
    host::KeyValueStore& store = session_->Store();
    EXPECT_EQ(store.GetInt(Daily::KEY_DAY, -1), 0);
    EXPECT_EQ(store.GetInt(Daily::ENABLE_REWARDS_KEY, -1), 1);
    EXPECT_TRUE(store.HasKey(Daily::KEY_NEX_REWARD));
    EXPECT_EQ(store.GetString(Daily::KEY_NEX_REWARD, "x"), "");
    EXPECT_EQ(store.GetString(Daily::NEXT_REWARD_TIME_KEY), "2026-06-01T14:25:40");
    OpenDaily();
    EXPECT_EQ(States(), (std::vector<std::string>{"current", "normal", "normal", "normal", "normal"}));
    EXPECT_TRUE(Claimable());
}

struct ClaimCase {
    int day;
    int hour, minute, second;
    std::vector<std::string> states;
    const char* timer;       // right after the claim (the clock has moved a frame or two since)
    const char* timerLater;  // or one second less
};

class ClaimTest : public DailyTest, public ::testing::WithParamInterface<ClaimCase> {};

// The claim pays the day, moves the calendar on (wrapping after the fifth) and locks until 08:00 of the
// next calendar day; the countdown shows no days.
TEST_P(ClaimTest, AClaimPaysTheDayAndLocksUntilEightTheNextDay) {
    const ClaimCase& c = GetParam();
    Launch(Local(2026, 6, 1, c.hour, c.minute, c.second));
    session_->Store().SetInt(Daily::KEY_DAY, c.day);
    OpenDaily();
    ASSERT_TRUE(Claimable());
    const int coins = Quarro::CoinManager::GetCoinsCount();
    Click("ClaimButton");
    EXPECT_EQ(Quarro::CoinManager::GetCoinsCount(), coins + kRewards[c.day]);
    EXPECT_EQ(session_->Store().GetInt(Daily::KEY_DAY, -1), (c.day + 1) % 5);
    EXPECT_EQ(session_->Store().GetString(Daily::NEXT_REWARD_TIME_KEY), "2026-06-02T08:00:00")
        << "one form in every locale";
    EXPECT_EQ(States(), c.states);
    EXPECT_FALSE(Claimable());
    const std::string timer = Timer();
    EXPECT_TRUE(timer == c.timer || timer == c.timerLater) << timer;
    ASSERT_EQ(analytics_.Events().size(), 1u);
    EXPECT_EQ(analytics_.Events()[0].name, "DailyClaim");
    EXPECT_EQ(analytics_.Events()[0].params, (host::Analytics::Params{{"dayindex", c.day}}));
    Frames(61);
    EXPECT_NE(Timer(), timer) << "it counts down";
}

INSTANTIATE_TEST_SUITE_P(
    Days, ClaimTest,
    ::testing::Values(
        ClaimCase{
            2, 14, 25, 40, {"claimed", "claimed", "claimed", "current", "normal"}, " 17:34:20", " 17:34:19"},
        ClaimCase{
            4, 23, 30, 0, {"current", "normal", "normal", "normal", "normal"}, " 08:30:00", " 08:29:59"},
        ClaimCase{
            0, 0, 10, 0, {"claimed", "current", "normal", "normal", "normal"}, " 07:50:00", " 07:49:59"}),
    [](const auto& info) {
        return "Day" + std::to_string(info.param.day) + "At" + std::to_string(info.param.hour) + "h" +
               std::to_string(info.param.minute);
    });

TEST_F(DailyTest, AClaimBooksFiveRemindersAtEightOnTheDaysAfter) {
    Launch(Local(2026, 6, 1, 14));
    OpenDaily();
    Click("ClaimButton");
    const auto pending = Pending();
    ASSERT_EQ(pending.size(), 5u);
    const int days[] = {2, 4, 7, 12, 17};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pending[i].nextTriggerDate, Local(2026, 6, days[i], 8)) << i;
        EXPECT_EQ(pending[i].content.subtitle, NotificationsManager::NextRewardSubtitle);
        EXPECT_EQ(pending[i].content.body, NotificationsManager::NextRewardBody);
        EXPECT_EQ(pending[i].content.title, "Vantellor");
    }
}

// Setting the clock past the stored time unlocks on the next frame the screen is shown, and not before.
TEST_F(DailyTest, MovingTheClockPastTheStoredTimeUnlocksOnTheNextShownFrame) {
    Launch(Local(2026, 6, 1, 14));
    OpenDaily();
    Click("ClaimButton");
    Click("Canvas/Daily/CloseButton");
    Frames(2);
    EXPECT_FALSE(Shown("Canvas/Daily"));
    SetClock(Local(2026, 6, 8, 9));  // a week later
    Frames(5);
    OpenDaily();
    EXPECT_TRUE(Claimable());
    EXPECT_EQ(States(), (std::vector<std::string>{"claimed", "current", "normal", "normal", "normal"}))
        << "nothing was reset";

    // While shown: the frame after the clock passes the time.
    Click("ClaimButton");
    SetClock(Local(2026, 6, 9, 7, 59, 59));
    Frames(1);
    EXPECT_FALSE(Claimable());
    SetClock(Local(2026, 6, 9, 8));
    Frames(1);
    EXPECT_TRUE(Claimable());
}

TEST_F(DailyTest, ARestartCountsDownAgainAndTheCalendarKeepsItsDay) {
    Launch(Local(2026, 6, 1, 14));
    OpenDaily();
    Click("ClaimButton");
    Launch(Local(2026, 6, 1, 20));
    OpenDaily();
    EXPECT_FALSE(Claimable());
    EXPECT_EQ(Timer(), Daily::TimerText(Local(2026, 6, 2, 8) - (Now() - 1s / 60)));
    EXPECT_EQ(Timer().substr(0, 6), " 11:59");
    EXPECT_EQ(StateOf(1), "current");
}

struct RegionalTimeCase {
    const char* name;
    const char* stored;
    const char* rewritten;  // null: unreadable
};

class RegionalTimeTest : public DailyTest, public ::testing::WithParamInterface<RegionalTimeCase> {};

// An older save keeps the time in the regional form of the day it was written, which may not be the
// current one: it is read once in the likeliest culture (the one that gives a time a claim could have
// written) and stored again in the invariant form. A text no culture reads counts as reached.
TEST_P(RegionalTimeTest, AStoredTimeInARegionalFormIsReadOnceAndStoredAgainInTheInvariantForm) {
    const RegionalTimeCase& c = GetParam();
    Launch(Local(2026, 6, 1, 14));
    session_->Store().SetInt(Daily::KEY_DAY, 1);
    session_->Store().SetString(Daily::NEXT_REWARD_TIME_KEY, c.stored);
    Launch(Local(2026, 6, 1, 15));
    host::Log::Clear();
    host::Log::SetEcho(false);
    OpenDaily();
    Frames(30);
    host::Log::SetEcho(true);
    if (c.rewritten) {
        EXPECT_FALSE(Claimable());
        EXPECT_EQ(Timer().substr(0, 6), " 16:59");
        EXPECT_EQ(session_->Store().GetString(Daily::NEXT_REWARD_TIME_KEY), c.rewritten);
        EXPECT_EQ(host::Log::Count(host::LogLevel::Info, "stored again as"), 1) << "read once";
        return;
    }
    EXPECT_TRUE(Claimable());
    EXPECT_EQ(host::Log::Count(host::LogLevel::Warning, c.stored), 1);
    Click("ClaimButton");
    EXPECT_EQ(session_->Store().GetString(Daily::NEXT_REWARD_TIME_KEY), "2026-06-02T08:00:00");
    EXPECT_FALSE(Claimable());
    EXPECT_EQ(Pending().size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, RegionalTimeTest,
    ::testing::Values(RegionalTimeCase{"TheCurrentCulture", "06/02/2026 08:00:00 AM", "2026-06-02T08:00:00"},
                      RegionalTimeCase{"ADayFirstCulture", "02.06.2026 08:00:00", "2026-06-02T08:00:00"},
                      // Day first: month first would be February.
                      RegionalTimeCase{"DayFirstWhereMonthFirstIsLongPast", "02/06/2026 08:00:00",
                                       "2026-06-02T08:00:00"},
                      RegionalTimeCase{"NoDateAtAll", "Tuesday 8 AM", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct StoredDayCase {
    int stored, repaired;
};

class StoredDayTest : public DailyTest, public ::testing::WithParamInterface<StoredDayCase> {};

// A stored day outside the calendar is logged with its key and repaired to the nearest day, so the
// reward can still be claimed.
TEST_P(StoredDayTest, AStoredDayOutsideTheCalendarIsRepairedToTheNearestDay) {
    const StoredDayCase& c = GetParam();
    Launch(Local(2026, 6, 1, 14));
    session_->Store().SetInt(Daily::KEY_DAY, c.stored);
    host::Log::Clear();
    host::Log::SetEcho(false);
    OpenDaily();
    ASSERT_TRUE(Claimable());
    EXPECT_EQ(StateOf(c.repaired), "current");
    const int coins = Quarro::CoinManager::GetCoinsCount();
    Click("ClaimButton");
    host::Log::SetEcho(true);
    EXPECT_EQ(Quarro::CoinManager::GetCoinsCount(), coins + kRewards[c.repaired]);
    EXPECT_EQ(session_->Store().GetInt(Daily::KEY_DAY, -1), (c.repaired + 1) % 5);
    EXPECT_EQ(
        host::Log::Count(host::LogLevel::Warning, "'KEY_CURRENT_DAY' holds " + std::to_string(c.stored)), 1);
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Days, StoredDayTest,
                         ::testing::Values(StoredDayCase{7, 4}, StoredDayCase{5, 4}, StoredDayCase{-3, 0}),
                         [](const auto& info) {
                             const int stored = info.param.stored;
                             return (stored < 0 ? "Minus" + std::to_string(-stored) : std::to_string(stored));
                         });

// Leaving with the claim button up books one forgot-to-claim reminder five seconds later; leaving again
// in the same second books nothing twice; leaving during the countdown books none.
TEST_F(DailyTest, LeavingWithARewardWaitingBooksOneReminderFiveSecondsLater) {
    Launch(Local(2026, 6, 1, 20, 14, 59));
    OpenDaily();
    SetClock(Local(2026, 6, 1, 20, 15));
    for (int i = 0; i < 3; ++i) {
        Engine().NotifyFocus(false);
        Engine().NotifyFocus(true);
    }
    auto pending = Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].nextTriggerDate, Local(2026, 6, 1, 20, 15, 5));
    EXPECT_EQ(pending[0].content.subtitle, NotificationsManager::ForgotSubtitle);
    EXPECT_EQ(pending[0].content.body, NotificationsManager::ForgotBody);

    Click("ClaimButton");
    const std::size_t afterClaim = Pending().size();
    Engine().NotifyFocus(false);
    EXPECT_EQ(Pending().size(), afterClaim) << "no forgot-to-claim reminder during the countdown";
}

// Requests pending at start are booked again on every focus loss; being the same requests, they are
// not booked twice.
TEST_F(DailyTest, RemindersPendingAtStartAreNotPiledUpByFocusLosses) {
    Launch(Local(2026, 6, 1, 14));
    OpenDaily();
    Click("ClaimButton");
    Launch(Local(2026, 6, 1, 15));
    OpenDaily();
    for (int i = 0; i < 4; ++i) Engine().NotifyFocus(false);
    EXPECT_EQ(Pending().size(), 5u);
}

}  // namespace
}  // namespace gametest
