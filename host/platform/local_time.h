// Local wall-clock time: broken-down conversion, ISO 8601 text, and a zone-free text for storing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/platform/clock.h"

namespace host {

struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// The years a clock time point holds whole (its 64-bit count of nanoseconds spans 1677 to 2262): texts
// naming others are refused, and FromLocalDateTime stops at the ends of the range instead of wrapping.
inline constexpr int kFirstYear = 1678;
inline constexpr int kLastYear = 2261;

// In the process's time zone; fractions of a second are dropped.
LocalDateTime ToLocalDateTime(Clock::TimePoint time);
// Fields past their range carry over (day 32 of May is 1 June, hour 24 is the next day), and the zone
// offset is the one in force on that date, so "tomorrow at 08:00" stays 08:00 across a DST change.
Clock::TimePoint FromLocalDateTime(const LocalDateTime& local);

// "2024-05-01T08:15:00+02:00": local time with its offset from UTC.
std::string FormatIso8601Local(Clock::TimePoint time);
// The same into `out` (replacing what it held): a warm buffer allocates nothing.
void FormatIso8601Local(Clock::TimePoint time, std::string& out);
// "2024-05-01 08:15:00": local date and time to the second, no zone.
std::string FormatLocalDateTime(Clock::TimePoint time);
// Reads FormatLocalDateTime's form back as local time; nothing for any other text or an impossible date.
std::optional<Clock::TimePoint> ParseLocalDateTime(std::string_view text);
// "2027-01-03T08:00:00": ISO 8601 local time, no zone, the same in every locale: how the save file keeps
// a time.
std::string FormatStoredLocalTime(Clock::TimePoint time);
// Reads FormatStoredLocalTime's form back; nothing for any other text or an impossible date.
std::optional<Clock::TimePoint> ParseStoredLocalTime(std::string_view text);

}  // namespace host
