// The clock service: the current time, injectable so that tests and the host can control it.
#pragma once

#include <chrono>

namespace host {

class Clock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~Clock() = default;
    // The current instant; local_time.h turns it into local wall-clock time.
    virtual TimePoint Now() const = 0;

    // Installs the process-wide clock (not owned); nullptr uninstalls it.
    static void Set(Clock* clock);
    // The installed clock; aborts with a message when none is installed.
    static Clock& Get();
    static bool IsSet();
};

}  // namespace host
