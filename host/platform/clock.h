// The clock service: the current time, injectable so that tests and the host can control it.
#pragma once

#include <chrono>

#include "host/core/service_slot.h"

namespace host {

class Clock : public InstalledService<Clock> {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~Clock() = default;
    // The current instant; local_time.h turns it into local wall-clock time.
    virtual TimePoint Now() const = 0;

    // What Get says when no clock is installed.
    static constexpr const char* kNotInstalled =
        "host::Clock::Get(): no clock installed. Call host::Clock::Set() at start-up "
        "(a SystemClock in the game, a ManualClock in tests).\n";
};

}  // namespace host
