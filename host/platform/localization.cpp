/*
 * Set, IsSet and Get share the one service slot for this type; Get also passes the message that
 * tells how to install a service.
 */
#include "host/platform/localization.h"

#include "host/core/service_slot.h"

namespace host {

void Localization::Set(Localization* localization) {
    ServiceSlot<Localization>::Set(localization);
}

bool Localization::IsSet() {
    return ServiceSlot<Localization>::IsSet();
}

Localization& Localization::Get() {
    return ServiceSlot<Localization>::Get(
        "host::Localization::Get(): no localization service installed. Call host::Localization::Set() at "
        "start-up (JsonLocalization in the game, MapLocalization in tests).\n");
}

}  // namespace host
