/*
 * Checks that conversions between instants and local wall-clock time give exact results under
 * fixed zone rules. The tests set TZ, build the expected instant in UTC with Utc, and compare it
 * with what the formatting and parsing functions make of it. Between them they cover offsets
 * across date borders, the two text forms, fields that overflow, and years beyond the clock's
 * range. TZ has to be set before the first conversion, since the zone decides each result.
 */
#include "host/platform/local_time.h"

#include <gtest/gtest.h>

#include "host/platform/scoped_environment.h"

namespace host {
namespace {

using namespace std::chrono;
using test_support::ScopedEnvironment;

// POSIX zone rules, so that no zone database is needed.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// Takes its fields as UTC, so expected values do not depend on the zone under test.
Clock::TimePoint Utc(int year, int month, int day, int hour, int minute, int second) {
    const sys_days date =
        year_month_day{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    return date + hours(hour) + minutes(minute) + seconds(second);
}

TEST(LocalTimeTest, Iso8601CarriesTheLocalOffset) {
    struct Case {
        const char* zone;
        Clock::TimePoint time;
        const char* expected;
    };
    // POSIX offsets count westward, so "<-0330>3:30" lies behind UTC: 02:00 on 1 January less 3:30
    // is 22:30 on 31 December. The last case shows that milliseconds are cut, not rounded.
    const Case cases[] = {
        {"UTC0", Utc(2024, 5, 1, 8, 15, 0), "2024-05-01T08:15:00+00:00"},
        {kCentralEurope, Utc(2024, 5, 1, 6, 15, 0), "2024-05-01T08:15:00+02:00"},
        {kCentralEurope, Utc(2024, 1, 31, 23, 30, 5), "2024-02-01T00:30:05+01:00"},
        {"<-0330>3:30", Utc(2024, 1, 1, 2, 0, 0), "2023-12-31T22:30:00-03:30"},
        {"<+0545>-5:45", Utc(2024, 1, 1, 0, 0, 59) + milliseconds(999), "2024-01-01T05:45:59+05:45"},
    };
    for (const Case& c : cases) {
        ScopedEnvironment environment;
        environment.Set("TZ", c.zone);
        EXPECT_EQ(FormatIso8601Local(c.time), c.expected) << c.zone;
    }
}

TEST(LocalTimeTest, StoredTextReadsBackToTheSameSecond) {
    ScopedEnvironment environment;
    environment.Set("TZ", kCentralEurope);
    // Summer time adds two hours, so 22:30 becomes 00:30 on the 15th. The text drops the 750 ms,
    // hence the floor below.
    const auto time = Utc(2024, 7, 14, 22, 30, 0) + milliseconds(750);
    const std::string text = FormatLocalDateTime(time);
    EXPECT_EQ(text, "2024-07-15 00:30:00");
    EXPECT_EQ(ParseLocalDateTime(text), floor<seconds>(time));
    EXPECT_EQ(ParseLocalDateTime("2024-02-29 23:59:59"), Utc(2024, 2, 29, 22, 59, 59));

    // The save file's form: the same in every locale.
    EXPECT_EQ(FormatStoredLocalTime(time), "2024-07-15T00:30:00");
    EXPECT_EQ(ParseStoredLocalTime("2024-07-15T00:30:00"), floor<seconds>(time));
    EXPECT_EQ(ParseStoredLocalTime("2024-07-15 00:30:00"), std::nullopt);
}

// Years a time point cannot hold are refused as text and stop at the ends of the range in arithmetic,
// never wrapping round to another century.
TEST(LocalTimeTest, YearsBeyondTheClocksRangeAreRefusedOrClamped) {
    ScopedEnvironment environment;
    environment.Set("TZ", "UTC0");
    EXPECT_EQ(ParseLocalDateTime("9999-12-31 10:00:00"), std::nullopt);
    EXPECT_EQ(ParseStoredLocalTime("9999-12-31T10:00:00"), std::nullopt);
    EXPECT_EQ(ParseLocalDateTime("1000-01-01 10:00:00"), std::nullopt);
    // A signed 64-bit count of nanoseconds from 1970 ends in 2262 and begins in 1677.
    EXPECT_EQ(ToLocalDateTime(FromLocalDateTime({9999, 12, 31, 8, 0, 0})).year, 2262);
    // Day 32 of December carries to 1 January of the following year.
    EXPECT_EQ(ToLocalDateTime(FromLocalDateTime({kLastYear, 12, 32, 8, 0, 0})).year, kLastYear + 1)
        << "a day past the last whole year is still held";
    EXPECT_EQ(ToLocalDateTime(FromLocalDateTime({1, 1, 1, 0, 0, 0})).year, 1677);
}

TEST(LocalTimeTest, MalformedStoredTextIsRejected) {
    // Each text breaks one rule, such as padding, separator, length, digits or calendar range.
    for (const char* text :
         {"", "2024-5-01 08:00:00", "2024-05-01T08:00:00", "2024-05-01 08:00:00 ", "2024-05-01 08:00:0x",
          "2024-13-01 08:00:00", "2023-02-29 08:00:00", "2024-04-31 08:00:00", "2024-05-01 24:00:00",
          "2024-05-01 08:60:00", "+024-05-01 08:00:00"}) {
        EXPECT_EQ(ParseLocalDateTime(text), std::nullopt) << '"' << text << '"';
    }
}

TEST(LocalTimeTest, WallClockArithmeticCarriesAndFollowsTheZoneRules) {
    ScopedEnvironment environment;
    environment.Set("TZ", kCentralEurope);
    // Noon on the day before the spring change; "tomorrow at 08:00" is then in summer time.
    LocalDateTime next = ToLocalDateTime(Utc(2024, 3, 30, 11, 0, 0));
    EXPECT_EQ(next, (LocalDateTime{2024, 3, 30, 12, 0, 0}));
    next.day += 1;
    next.hour = 8;
    // The clocks changed that morning, so 08:00 is at +02:00, which is 06:00 UTC.
    EXPECT_EQ(FromLocalDateTime(next), Utc(2024, 3, 31, 6, 0, 0));
    EXPECT_EQ(FromLocalDateTime({2024, 5, 32, 8, 0, 0}), Utc(2024, 6, 1, 6, 0, 0));
    // Hour 24 is midnight of 1 January, 23:00 UTC in winter.
    EXPECT_EQ(FromLocalDateTime({2024, 12, 31, 24, 0, 0}), Utc(2024, 12, 31, 23, 0, 0));
}

}  // namespace
}  // namespace host
