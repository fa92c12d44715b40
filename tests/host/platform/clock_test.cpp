/*
 * Checks the time source behind Clock: it returns what a ManualClock was set to, backward moves
 * included, and Get without one ends the process with a message.
 */
#include "host/platform/clock.h"

#include <gtest/gtest.h>

#include "host/core/engine.h"
#include "host/platform/manual_clock.h"

namespace host {
namespace {

using namespace std::chrono;

TEST(ClockTest, ManualClockMovesOnlyWhenTold) {
    const Engine engine;  // the slots are its own
    const Clock::TimePoint start = sys_days{2024y / 5 / 1} + 8h;
    ManualClock clock(start);
    Clock::Set(&clock);
    EXPECT_EQ(Clock::Get().Now(), start);
    clock.Advance(90min);
    EXPECT_EQ(Clock::Get().Now(), start + 90min);
    clock.SetNow(start - 24h);
    EXPECT_EQ(Clock::Get().Now(), start - 24h);
    // The slot is cleared while the clock it points to still exists.
    Clock::Set(nullptr);
    EXPECT_FALSE(Clock::IsSet());
}

TEST(ClockDeathTest, GetWithoutAClockSaysWhatToDo) {
    const Engine engine;  // the slots are its own
    Clock::Set(nullptr);
    EXPECT_DEATH(Clock::Get(), "Clock::Set");
}

}  // namespace
}  // namespace host
