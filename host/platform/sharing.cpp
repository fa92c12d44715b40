/*
 * Passes the static calls of Sharing on to one ServiceSlot, where Set has to install a service
 * before Get can return it.
 */
#include "host/platform/sharing.h"

#include "host/core/service_slot.h"

namespace host {

void Sharing::Set(Sharing* sharing) {
    ServiceSlot<Sharing>::Set(sharing);
}

bool Sharing::IsSet() {
    return ServiceSlot<Sharing>::IsSet();
}

Sharing& Sharing::Get() {
    return ServiceSlot<Sharing>::Get(
        "host::Sharing::Get(): no sharing service installed. Call host::Sharing::Set() at start-up "
        "(DesktopSharing in the game, RecordingSharing in tests).\n");
}

}  // namespace host
