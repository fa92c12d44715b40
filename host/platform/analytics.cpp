/*
 * Forwards to one service slot keyed by the Analytics type, so callers share a single installed
 * instance; Get also supplies the message for an empty slot.
 */
#include "host/platform/analytics.h"

#include "host/core/service_slot.h"

namespace host {

void Analytics::Set(Analytics* analytics) {
    ServiceSlot<Analytics>::Set(analytics);
}

bool Analytics::IsSet() {
    return ServiceSlot<Analytics>::IsSet();
}

Analytics& Analytics::Get() {
    return ServiceSlot<Analytics>::Get(
        "host::Analytics::Get(): no analytics service installed. Call host::Analytics::Set() at start-up "
        "(JsonLinesAnalytics in the game, RecordingAnalytics in tests, NullAnalytics to drop events).\n");
}

}  // namespace host
