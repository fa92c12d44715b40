#include "host/platform/clock.h"

#include <cstdio>
#include <cstdlib>

namespace host {
namespace {

Clock*& Installed() {
    static Clock* clock = nullptr;
    return clock;
}

}  // namespace

void Clock::Set(Clock* clock) {
    Installed() = clock;
}

bool Clock::IsSet() {
    return Installed() != nullptr;
}

Clock& Clock::Get() {
    if (!Installed()) {
        std::fputs(
            "host::Clock::Get(): no clock installed. Call host::Clock::Set() at start-up "
            "(a SystemClock in the game, a ManualClock in tests).\n",
            stderr);
        std::abort();
    }
    return *Installed();
}

}  // namespace host
