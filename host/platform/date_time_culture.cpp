/*
 * Writes local dates and times as text and reads them back through one strftime-style pattern. The
 * constructor reduces the pattern to a few basic conversions and replaces one that lacks a field,
 * so Format and ParseLocal can walk the same pattern_. Parse then turns the local reading into an
 * instant, and ParseInLikeliestCulture chooses among several patterns when the text's form is
 * uncertain. The process-wide culture is made from the environment on first use, under a mutex.
 */
#include "host/platform/date_time_culture.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdio>
#include <mutex>

#include "host/core/log.h"

namespace host {
namespace {

constexpr std::string_view kModule = "culture";
// The constructor falls back to this without checking the result, so it must pass Expand and
// Complete.
constexpr std::string_view kInvariantPattern = "%m/%d/%Y %H:%M:%S";

// Rewrites composite conversions into the basic ones Format and Parse know; false for a conversion
// neither knows (a weekday or month name, say).
bool Expand(std::string_view in, std::string& out) {
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        if (++i == in.size()) return false;
        char c = in[i];
        // %Ey or %Od is treated as %y or %d; the digits stay ordinary ones.
        if ((c == 'E' || c == 'O') && i + 1 < in.size()) c = in[++i];  // alternative-numeral modifiers
        switch (c) {
            case 'd':
            // %e normally pads with a space; here day 5 is written as 05.
            case 'e':
                out += "%d";
                break;
            case 'm':
            case 'H':
            case 'I':
            case 'M':
            case 'S':
            case 'p':
            case '%':
                out += '%';
                out += c;
                break;
            case 'Y':
            // A two-digit year is widened to four, so that 1924 and 2024 stay distinct.
            case 'y':
                out += "%Y";
                break;
            case 'T':
                out += "%H:%M:%S";
                break;
            case 'R':
                out += "%H:%M";
                break;
            case 'r':
                out += "%I:%M:%S %p";
                break;
            case 'D':
                out += "%m/%d/%Y";
                break;
            case 'F':
                out += "%Y-%m-%d";
                break;
            default:
                return false;
        }
    }
    return true;
}

bool Has(std::string_view pattern, std::string_view conversion) {
    return pattern.find(conversion) != std::string_view::npos;
}

// A pattern that writes every field the text must carry to come back whole.
bool Complete(std::string_view p) {
    return Has(p, "%Y") && Has(p, "%m") && Has(p, "%d") && (Has(p, "%H") || Has(p, "%I")) && Has(p, "%M") &&
           Has(p, "%S");
}

std::string Digits(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative char values, which bytes above 127 can be; hence the
        // casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Up to `maxDigits` digits at `at`; at least one.
std::optional<int> ReadNumber(std::string_view text, std::size_t& at, int maxDigits) {
    int value = 0, n = 0;
    // The digit limit splits fields that touch and keeps the value far from overflow, as callers
    // ask for at most 4: 20240105 gives 2024 and leaves `at` on the 0 that follows.
    while (at < text.size() && n < maxDigits && std::isdigit(static_cast<unsigned char>(text[at]))) {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++n;
    }
    if (n == 0) return std::nullopt;
    return value;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as it indexes the table.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::mutex currentMutex;
std::optional<DateTimeCulture> current;

}  // namespace

DateTimeCulture::DateTimeCulture(std::string name, std::string_view pattern, std::string am, std::string pm)
    : name_(std::move(name)), am_(std::move(am)), pm_(std::move(pm)) {
    if (!Expand(pattern, pattern_) || !Complete(pattern_)) {
        Log::Warning(kModule, "the date-and-time form \"" + std::string(pattern) + "\" of " + name_ +
                                  " cannot be read back; using \"" + std::string(kInvariantPattern) + "\"");
        // Expand appends, and a failed call leaves the part it had already rewritten.
        pattern_.clear();
        Expand(kInvariantPattern, pattern_);
    }
    // Without the culture's morning and afternoon marks a twelve-hour clock could not be read back.
    if (Has(pattern_, "%p") && (am_.empty() || pm_.empty())) {
        std::string twentyFour;
        // Turns %I:%M:%S %p into %H:%M:%S. The blank before the mark goes with it, or ParseLocal
        // would demand a trailing space.
        for (std::size_t i = 0; i < pattern_.size(); ++i) {
            if (pattern_.compare(i, 3, " %p") == 0) {
                i += 2;
            } else if (pattern_.compare(i, 2, "%p") == 0) {
                ++i;
            } else if (pattern_.compare(i, 2, "%I") == 0) {
                twentyFour += "%H";
                ++i;
            } else {
                twentyFour += pattern_[i];
            }
        }
        pattern_ = std::move(twentyFour);
    }
}

DateTimeCulture DateTimeCulture::Invariant() {
    return DateTimeCulture("C", kInvariantPattern);
}

DateTimeCulture DateTimeCulture::FromEnvironment() {
    // Only the date and time category is loaded, and the process's own locale is left alone.
    locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (!locale) {
        const char* asked = std::getenv("LC_ALL");
        // Same precedence as the C library's: LC_ALL, then LC_TIME, then LANG, an empty one
        // counting as unset. Used for the log only.
        if (!asked || !*asked) asked = std::getenv("LC_TIME");
        if (!asked || !*asked) asked = std::getenv("LANG");
        Log::Info(kModule, std::string("the locale \"") + (asked ? asked : "") +
                               "\" is not installed; dates are written in the C form");
        return Invariant();
    }
    const std::string name = nl_langinfo_l(_NL_LOCALE_NAME(LC_TIME), locale);
    // A date form of %m/%d/%Y and a time form of %r join into one pattern, which Expand turns into
    // %m/%d/%Y %I:%M:%S %p.
    const std::string pattern =
        std::string(nl_langinfo_l(D_FMT, locale)) + " " + std::string(nl_langinfo_l(T_FMT, locale));
    DateTimeCulture culture(name, pattern, nl_langinfo_l(AM_STR, locale), nl_langinfo_l(PM_STR, locale));
    // The strings from nl_langinfo_l belong to the locale, so it is freed only once the culture
    // has its own copies.
    freelocale(locale);
    return culture;
}

const DateTimeCulture& DateTimeCulture::Current() {
    std::lock_guard lock(currentMutex);
    // Also runs after SetCurrent(nullopt), which makes the next call read the environment again.
    if (!current) current = FromEnvironment();
    return *current;
}

void DateTimeCulture::SetCurrent(std::optional<DateTimeCulture> culture) {
    std::lock_guard lock(currentMutex);
    current = std::move(culture);
}

std::string DateTimeCulture::Format(const LocalDateTime& t) const {
    std::string out;
    for (std::size_t i = 0; i < pattern_.size(); ++i) {
        if (pattern_[i] != '%' || i + 1 == pattern_.size()) {
            out += pattern_[i];
            continue;
        }
        switch (pattern_[++i]) {
            case 'Y':
                out += Digits(t.year, 4);
                break;
            case 'm':
                out += Digits(t.month, 2);
                break;
            case 'd':
                out += Digits(t.day, 2);
                break;
            case 'H':
                out += Digits(t.hour, 2);
                break;
            case 'I':
                // Hours 0 and 12 are both written 12, and 13 becomes 01; the mark tells them
                // apart.
                out += Digits(t.hour % 12 == 0 ? 12 : t.hour % 12, 2);
                break;
            case 'M':
                out += Digits(t.minute, 2);
                break;
            case 'S':
                out += Digits(t.second, 2);
                break;
            case 'p':
                out += t.hour < 12 ? am_ : pm_;
                break;
            default:
                out += pattern_[i];
                break;
        }
    }
    return out;
}

std::optional<LocalDateTime> DateTimeCulture::ParseLocal(std::string_view text) const {
    LocalDateTime t;
    int hour12 = -1;
    std::optional<bool> afternoon;
    std::size_t at = 0;
    for (std::size_t i = 0; i < pattern_.size(); ++i) {
        if (pattern_[i] != '%' || i + 1 == pattern_.size()) {
            if (at >= text.size() || text[at] != pattern_[i]) return std::nullopt;
            ++at;
            continue;
        }
        const char c = pattern_[++i];
        std::optional<int> value;
        switch (c) {
            case 'Y':
                if (!(value = ReadNumber(text, at, 4))) return std::nullopt;
                t.year = *value;
                break;
            case 'm':
                // One digit is enough, so 3/4/2024 reads as well as 03/04/2024.
                if (!(value = ReadNumber(text, at, 2))) return std::nullopt;
                t.month = *value;
                break;
            case 'd':
                if (!(value = ReadNumber(text, at, 2))) return std::nullopt;
                t.day = *value;
                break;
            case 'H':
                if (!(value = ReadNumber(text, at, 2))) return std::nullopt;
                t.hour = *value;
                break;
            case 'I':
                // Checked at once, since the later % 12 would turn 13 into a valid 1.
                if (!(value = ReadNumber(text, at, 2)) || *value < 1 || *value > 12) return std::nullopt;
                hour12 = *value;
                break;
            case 'M':
                if (!(value = ReadNumber(text, at, 2))) return std::nullopt;
                t.minute = *value;
                break;
            case 'S':
                if (!(value = ReadNumber(text, at, 2))) return std::nullopt;
                t.second = *value;
                break;
            case 'p': {
                const std::string_view rest = text.substr(at);
                // The longer mark first, in case one begins the other.
                const bool amFirst = am_.size() >= pm_.size();
                const std::string& first = amFirst ? am_ : pm_;
                const std::string& second = amFirst ? pm_ : am_;
                if (EqualsIgnoringCase(rest.substr(0, first.size()), first)) {
                    afternoon = !amFirst;
                    at += first.size();
                } else if (EqualsIgnoringCase(rest.substr(0, second.size()), second)) {
                    afternoon = amFirst;
                    at += second.size();
                } else {
                    return std::nullopt;
                }
                break;
            }
            default:
                if (at >= text.size() || text[at] != c) return std::nullopt;
                ++at;
                break;
        }
    }
    // Left-over text means the form does not fit, even when all fields were read.
    if (at != text.size()) return std::nullopt;
    if (hour12 >= 0) {
        // 07:00 without a mark could be 7 or 19 o'clock.
        if (!afternoon) return std::nullopt;
        // 12 AM gives 0, 12 PM gives 12 and 7 PM gives 19.
        t.hour = hour12 % 12 + (*afternoon ? 12 : 0);
    }
    // The month is tested before the day, which keeps DaysInMonth within its table. 29 February
    // 2023 and a leap second of 60 are turned down; fields cannot be negative, as ReadNumber takes
    // no sign.
    if (t.year < kFirstYear || t.year > kLastYear || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > DaysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59) {
        return std::nullopt;
    }
    return t;
}

std::optional<Clock::TimePoint> DateTimeCulture::Parse(std::string_view text) const {
    const auto local = ParseLocal(text);
    if (!local) return std::nullopt;
    return FromLocalDateTime(*local);
}

// Picks the latest reading that is not after `latest`. For 03/04/2024 10:00:00, month first gives
// 4 March and day first 3 April: with a limit of 10 April the answer is 3 April, with 20 March it
// is 4 March.
std::optional<Clock::TimePoint> DateTimeCulture::ParseInLikeliestCulture(std::string_view text,
                                                                         const DateTimeCulture& current,
                                                                         Clock::TimePoint latest) {
    // Built once, on the first call. The order counts only in the final loop, where the first
    // pattern that fits wins.
    static const DateTimeCulture kUsual[] = {
        Invariant(),
        DateTimeCulture("en_US", "%m/%d/%Y %I:%M:%S %p"),
        DateTimeCulture("day first", "%d/%m/%Y %H:%M:%S"),
        DateTimeCulture("day first, dots", "%d.%m.%Y %H:%M:%S"),
        DateTimeCulture("day first, dashes", "%d-%m-%Y %H:%M:%S"),
        DateTimeCulture("year first", "%Y-%m-%d %H:%M:%S"),
        DateTimeCulture("year first, slashes", "%Y/%m/%d %H:%M:%S"),
    };
    const std::optional<Clock::TimePoint> own = current.Parse(text);
    std::optional<Clock::TimePoint> best = own && *own <= latest ? own : std::nullopt;
    for (const DateTimeCulture& culture : kUsual) {
        const auto reading = culture.Parse(text);
        if (reading && *reading <= latest && (!best || *reading > *best)) best = reading;
    }
    if (best) return best;
    // Every reading lies after the limit, so the current culture's own comes before the usual
    // ones.
    if (own) return own;
    for (const DateTimeCulture& culture : kUsual) {
        if (auto reading = culture.Parse(text)) return reading;
    }
    return std::nullopt;
}

}  // namespace host
