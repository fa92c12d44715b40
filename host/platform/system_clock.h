// The desktop clock: the operating system's time.
#pragma once

#include "host/platform/clock.h"

namespace host {

class SystemClock final : public Clock {
  public:
    TimePoint Now() const override { return std::chrono::system_clock::now(); }
};

}  // namespace host
