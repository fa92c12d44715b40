// The culture's date-and-time text: the short date followed by the long time, to the second, as the
// environment's locale writes them (LC_ALL, LC_TIME, LANG), and read back in the same form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/platform/clock.h"
#include "host/platform/local_time.h"

namespace host {

class DateTimeCulture {
  public:
    // `pattern` uses strftime's conversions %d %e %m %Y %y %H %I %M %S %p %T %R %r %D %F %% (other
    // characters stand for themselves); %y is widened to %Y so that no century is lost.
    DateTimeCulture(std::string name, std::string_view pattern, std::string am = "AM", std::string pm = "PM");

    // The culture of the environment's LC_TIME; the C culture ("%m/%d/%Y %H:%M:%S") when the locale is
    // not installed.
    static DateTimeCulture FromEnvironment();
    static DateTimeCulture Invariant();

    // The process-wide culture: the environment's, read at first use, unless one was set.
    static const DateTimeCulture& Current();
    // Replaces the current culture (tests; a null resets to the environment's at next use).
    static void SetCurrent(std::optional<DateTimeCulture> culture);

    std::string Format(const LocalDateTime& local) const;
    std::string Format(Clock::TimePoint time) const { return Format(ToLocalDateTime(time)); }
    // The exact form Format writes (numbers may lack their leading zeros); nothing for any other text or
    // an impossible date.
    std::optional<LocalDateTime> ParseLocal(std::string_view text) const;
    std::optional<Clock::TimePoint> Parse(std::string_view text) const;

    // A text an earlier version wrote in the culture of its day, which may not be today's: read in the
    // current culture and in the usual others (C, day first with "/", "." or "-", year first, 12-hour
    // US). Of the readings, the latest not after `latest` (the latest time the writer could have meant);
    // without one, the current culture's. Nothing when no culture reads it.
    static std::optional<Clock::TimePoint> ParseInLikeliestCulture(std::string_view text,
                                                                   const DateTimeCulture& current,
                                                                   Clock::TimePoint latest);

    const std::string& Name() const { return name_; }
    // The expanded pattern, only the basic conversions left.
    const std::string& Pattern() const { return pattern_; }

  private:
    std::string name_;
    std::string pattern_;
    std::string am_;
    std::string pm_;
};

}  // namespace host
