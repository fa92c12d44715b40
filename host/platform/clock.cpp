/*
 * Forwards installing, querying and fetching the clock to the shared ServiceSlot, supplying the
 * message for when no clock is installed.
 */
#include "host/platform/clock.h"

#include "host/core/service_slot.h"

namespace host {

void Clock::Set(Clock* clock) {
    ServiceSlot<Clock>::Set(clock);
}

bool Clock::IsSet() {
    return ServiceSlot<Clock>::IsSet();
}

Clock& Clock::Get() {
    return ServiceSlot<Clock>::Get(
        "host::Clock::Get(): no clock installed. Call host::Clock::Set() at start-up "
        "(a SystemClock in the game, a ManualClock in tests).\n");
}

}  // namespace host
