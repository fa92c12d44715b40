/*
 * Builds cultures from C library date patterns and checks that the text they write reads back to
 * the same time. Patterns that could not survive that round trip must be replaced by a fixed form
 * with a warning, and text in another form must give no value instead of a guess. The later cases
 * take the locale and the time zone from the environment, which is restored when each ends.
 */
#include "host/platform/date_time_culture.h"

#include <gtest/gtest.h>

#include "host/core/log.h"
#include "host/platform/scoped_environment.h"

namespace host {
namespace {

using test_support::ScopedEnvironment;

// Patterns as the C library's locales give them: D_FMT, a space, T_FMT.
struct CultureCase {
    const char* name;
    const char* pattern;
    const char* am;
    const char* pm;
    LocalDateTime time;
    const char* text;
};

// A %y in the pattern still comes out as four digits, as in 06/02/2026. With %r, hour 23 is
// written as 11 PM, hour 0 as 12 AM and hour 12 as 12 PM. The ja_JP row has marks but its pattern
// uses %H, so they do not appear.
const CultureCase kCultures[] = {
    {"C", "%m/%d/%y %H:%M:%S", "AM", "PM", {2026, 6, 2, 8, 0, 0}, "06/02/2026 08:00:00"},
    {"en_US", "%m/%d/%Y %r", "AM", "PM", {2026, 6, 2, 8, 0, 0}, "06/02/2026 08:00:00 AM"},
    {"en_US", "%m/%d/%Y %r", "AM", "PM", {2026, 12, 31, 23, 30, 5}, "12/31/2026 11:30:05 PM"},
    {"en_US", "%m/%d/%Y %r", "AM", "PM", {2027, 1, 1, 0, 10, 0}, "01/01/2027 12:10:00 AM"},
    {"en_US", "%m/%d/%Y %r", "AM", "PM", {2027, 1, 1, 12, 0, 0}, "01/01/2027 12:00:00 PM"},
    {"de_DE", "%d.%m.%Y %T", "", "", {2026, 6, 2, 8, 0, 0}, "02.06.2026 08:00:00"},
    {"en_GB", "%d/%m/%y %T", "", "", {2024, 2, 29, 23, 59, 59}, "29/02/2024 23:59:59"},
    {"ja_JP",
     "%Y年%m月%d日 %H時%M分%S秒",
     "午前",
     "午後",
     {2026, 6, 2, 8, 0, 0},
     "2026年06月02日 08時00分00秒"},
    {"ISO", "%F %T", "", "", {2026, 6, 2, 8, 0, 0}, "2026-06-02 08:00:00"},
    // A twelve-hour form with no marks to tell morning from afternoon is written on a 24-hour clock.
    {"no marks", "%d/%m/%Y %I:%M:%S %p", "", "", {2026, 6, 2, 20, 0, 0}, "02/06/2026 20:00:00"},
};

TEST(DateTimeCultureTest, WritesTheShortDateAndLongTimeAndReadsThemBack) {
    for (const CultureCase& c : kCultures) {
        const DateTimeCulture culture(c.name, c.pattern, c.am, c.pm);
        EXPECT_EQ(culture.Format(c.time), c.text) << c.name;
        // Reads the expected text, not Format's output, so an error in writing cannot hide one in
        // reading.
        EXPECT_EQ(culture.ParseLocal(c.text), c.time) << c.name << " " << c.text;
    }
}

TEST(DateTimeCultureTest, ReadsNumbersWithoutLeadingZerosAndMarksInAnyCase) {
    // No marks are passed here, yet "pm" must be understood: 8 in the evening becomes hour 20.
    const DateTimeCulture us("en_US", "%m/%d/%Y %r");
    EXPECT_EQ(us.ParseLocal("6/2/2026 8:05:09 pm"), (LocalDateTime{2026, 6, 2, 20, 5, 9}));
}

// Text of another culture, or no date at all, does not read: the caller decides what that means.
TEST(DateTimeCultureTest, RefusesTextOfAnotherFormOrAnImpossibleDate) {
    const DateTimeCulture us("en_US", "%m/%d/%Y %r");
    // The less obvious ones: the fourth text has the right date but no AM or PM, hour 13 does not
    // exist on a twelve-hour clock, and the "x" shows that the whole text must match, not just its
    // start.
    for (const char* text : {"", "02.06.2026 08:00:00", "2026-06-02 08:00:00", "06/02/2026 08:00:00",
                             "06/02/2026 13:00:00 PM", "02/30/2026 08:00:00 AM", "06/02/2026 08:00:00 AM x",
                             "13/02/2026 08:00:00 AM", "06/02/2026 08:61:00 AM"}) {
        EXPECT_EQ(us.ParseLocal(text), std::nullopt) << '"' << text << '"';
    }
}

TEST(DateTimeCultureTest, AFormThatCannotBeReadBackFallsBackToTheInvariantOne) {
    Log::Clear();
    Log::SetEcho(false);
    const DateTimeCulture named("fr_XX", "%a %d %b %Y %T");  // weekday and month names
    const DateTimeCulture minutes("xx", "%d/%m/%Y %H:%M");   // no seconds
    Log::SetEcho(true);
    EXPECT_EQ(named.Pattern(), "%m/%d/%Y %H:%M:%S");
    EXPECT_EQ(minutes.Pattern(), "%m/%d/%Y %H:%M:%S");
    EXPECT_EQ(Log::Count(LogLevel::Warning, "cannot be read back"), 2);
}

TEST(DateTimeCultureTest, TheEnvironmentsLocaleIsUsedAndAMissingOneMeansTheCForm) {
    ScopedEnvironment environment;
    // LC_ALL overrides LC_TIME and LANG, so this one variable decides whatever the machine's own
    // locale is.
    environment.Set("LC_ALL", "C");
    EXPECT_EQ(DateTimeCulture::FromEnvironment().Format(LocalDateTime{2026, 6, 2, 8, 0, 0}),
              "06/02/2026 08:00:00");
    environment.Set("LC_ALL", "xx_NOWHERE.UTF-8");
    Log::SetEcho(false);
    EXPECT_EQ(DateTimeCulture::FromEnvironment().Pattern(), "%m/%d/%Y %H:%M:%S");
    Log::SetEcho(true);
}

TEST(DateTimeCultureTest, TheRoundTripKeepsTheWallClockSecond) {
    ScopedEnvironment environment;
    environment.Set("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    const DateTimeCulture de("de_DE", "%d.%m.%Y %T");
    // The change comes at 02:00, so 08:00 is already summer time, 06:00 UTC. The text carries no
    // offset, so writing and reading must both apply the zone rules for that date.
    const auto time = FromLocalDateTime({2026, 3, 29, 8, 0, 0});  // the day clocks go forward
    EXPECT_EQ(de.Parse(de.Format(time)), time);
}

}  // namespace
}  // namespace host
