// A clock that moves only when told to, for tests.
#pragma once

#include "host/platform/clock.h"

namespace host {

class ManualClock final : public Clock {
  public:
    explicit ManualClock(TimePoint start = {}) : now_(start) {}

    TimePoint Now() const override { return now_; }
    void SetNow(TimePoint now) { now_ = now; }
    void Advance(std::chrono::system_clock::duration step) { now_ += step; }

  private:
    TimePoint now_;
};

}  // namespace host
