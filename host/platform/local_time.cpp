/*
 * Converts between clock time points and local wall-clock time, as fields or as text. Every
 * reading of a time point goes through LocalTm, which drops the fraction of a second. The way back
 * goes through FromLocalDateTime, which lets mktime apply the zone rules and clamps the result to
 * what a time point can hold. The two parsers share ParseDateAndTime and differ only in the
 * separator, so neither accepts the other's text.
 */
#include "host/platform/local_time.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace host {
namespace {

std::tm LocalTm(Clock::TimePoint time) {
    // floor rounds towards the past on both sides of 1970: half a second before the epoch becomes
    // second -1, where a plain cast would give 0.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    const std::time_t t = static_cast<std::time_t>(seconds.time_since_epoch().count());
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `month` must already be known to be 1-12, as it indexes the table. February has 29 days in 2000
// and 2024, but 28 in 1900.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The digits at [offset, offset + count) of `text` as a number, or nothing.
std::optional<int> Digits(std::string_view text, std::size_t offset, std::size_t count) {
    int value = 0;
    const char* first = text.data() + offset;
    // Each character is checked first because from_chars alone would take a leading minus and
    // would stop quietly at the first other character, reading "1x" as 1. The caller makes sure
    // the range lies within the text.
    for (const char* c = first; c != first + count; ++c) {
        if (*c < '0' || *c > '9') return std::nullopt;
    }
    std::from_chars(first, first + count, value);
    return value;
}

}  // namespace

LocalDateTime ToLocalDateTime(Clock::TimePoint time) {
    const std::tm local = LocalTm(time);
    // tm counts years from 1900 and months from 0, so May 2024 arrives as 124 and 4.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

Clock::TimePoint FromLocalDateTime(const LocalDateTime& local) {
    std::tm fields{};
    fields.tm_year = local.year - 1900;
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    fields.tm_isdst = -1;  // let the zone rules say whether DST applies on that date
    const std::time_t counted = std::mktime(&fields);
    // Past the range of a time point the count would wrap (a year 9999 would come back as 1816).
    constexpr auto kLatest = std::chrono::floor<std::chrono::seconds>(Clock::TimePoint::max());
    // Rounded up, since the whole second below the minimum would lie outside the range.
    constexpr auto kEarliest = std::chrono::ceil<std::chrono::seconds>(Clock::TimePoint::min());
    // mktime returns -1 on failure, but also for the last second before the epoch, so -1 counts as
    // a failure only when the year is out of range too.
    if (counted == -1 && (local.year > kLastYear || local.year < kFirstYear))
        return local.year > kLastYear ? kLatest : kEarliest;
    // As 64-bit counts: where time_t is narrower than a time point, no count reaches either end.
    const auto count = static_cast<std::int64_t>(counted);
    // Compared in seconds, before any conversion to the clock's finer unit can overflow: year 9999
    // is about 253 billion seconds, while 64 bits of nanoseconds end near 9.2 billion.
    if (count >= static_cast<std::int64_t>(kLatest.time_since_epoch().count())) return kLatest;
    if (count <= static_cast<std::int64_t>(kEarliest.time_since_epoch().count())) return kEarliest;
    return std::chrono::system_clock::from_time_t(counted);
}

std::string FormatIso8601Local(Clock::TimePoint time) {
    std::string out;
    FormatIso8601Local(time, out);
    return out;
}

void FormatIso8601Local(Clock::TimePoint time, std::string& out) {
    const std::tm local = LocalTm(time);
    const int offsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
    // The sign is printed on its own, so hours and minutes come from the magnitude: -210 minutes
    // gives '-', 3 and 30, written "-03:30".
    const int magnitude = std::abs(offsetMinutes);
    char text[96];  // room for any int fields, which keeps the compiler's truncation check quiet
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  offsetMinutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    out.assign(text);
}

std::string FormatLocalDateTime(Clock::TimePoint time) {
    const std::tm local = LocalTm(time);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

namespace {

// YYYY-MM-DD<separator>HH:MM:SS
std::optional<Clock::TimePoint> ParseDateAndTime(std::string_view text, char separator) {
    // The length is tested first, which keeps the fixed positions here and in the Digits calls
    // inside the text.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != separator || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    if (*year < kFirstYear || *year > kLastYear) return std::nullopt;
    // The month is checked before DaysInMonth uses it. Hour, minute and second need no lower bound
    // because Digits never yields a negative. "2023-02-29" is refused here, as FromLocalDateTime
    // would otherwise carry it over to 1 March.
    if (*month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month) || *hour > 23 ||
        *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    return FromLocalDateTime({*year, *month, *day, *hour, *minute, *second});
}

}  // namespace

std::optional<Clock::TimePoint> ParseLocalDateTime(std::string_view text) {
    return ParseDateAndTime(text, ' ');
}

std::string FormatStoredLocalTime(Clock::TimePoint time) {
    std::string text = FormatLocalDateTime(time);
    // Position 10 is the space after the ten characters of YYYY-MM-DD.
    text[10] = 'T';
    return text;
}

std::optional<Clock::TimePoint> ParseStoredLocalTime(std::string_view text) {
    return ParseDateAndTime(text, 'T');
}

}  // namespace host
